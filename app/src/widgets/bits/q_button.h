// The one button of the app. Rounded, with an optional icon, a label that
// wraps when the row is narrow, and an optional count in a chip after the
// label. Filled is the primary look; plain is the others'. A button with
// nothing to do is disabled: it is drawn at 75 % opacity, takes no click, key
// or focus, and shows its hint (why it cannot act) after it, in the rest of
// the row. Space and Enter press it when it has focus.
#pragma once

#include "widgets/bits/glyph.h"

#include <QAbstractButton>
#include <QColor>
#include <QStringList>

#include <optional>

namespace quillet::app {

class QButton : public QAbstractButton {
  Q_OBJECT

 public:
  QButton(const QString& key, const QString& label, QWidget* parent = nullptr);

  // An empty label leaves the icon alone; then the tooltip names the button.
  void setLabel(const QString& label);
  QString label() const { return text(); }
  // Every label it takes in turn: it is as wide as the widest of them, so
  // that a change of label moves nothing beside it.
  void setLabelsItTakes(const QStringList& labels);
  void setFilled(bool filled);
  bool isFilled() const { return filled_; }
  // The accent when none is given.
  void setColour(std::optional<QColor> colour);
  QColor colour() const;
  // Lower than the others: for rows of controls beside a document's text.
  void setCompact(bool compact);
  bool isCompact() const { return compact_; }
  void setBadge(std::optional<quint64> count);
  std::optional<quint64> badge() const { return badge_; }
  void setGlyph(std::optional<Glyph> glyph);
  std::optional<Glyph> glyph() const { return glyph_; }
  void setHint(const QString& hint);
  QString hint() const { return hint_; }
  // The hint shows only while the button is disabled.
  bool showsHint() const { return !isEnabled() && !hint_.isEmpty(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  struct Shape;
  Shape shapeFor(int width) const;
  // The body less its label: the padding, the icon and the badge.
  int fixedWidth() const;
  // Room for the widest label it takes, and for its widest word.
  int labelRoom() const;
  int labelWordRoom() const;
  int bodyNaturalWidth() const;
  // The room the hint keeps beside the body at the least: a short hint
  // needs no more than its own line.
  int leastHintWidth() const;
  void reshape();
  void renameForAssistiveTechnology();

  bool filled_ = false;
  bool compact_ = false;
  std::optional<QColor> colour_;
  std::optional<quint64> badge_;
  std::optional<Glyph> glyph_;
  QString hint_;
  QStringList labelsItTakes_;
};

}  // namespace quillet::app
