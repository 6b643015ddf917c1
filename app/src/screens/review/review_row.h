// One word that waits for the user's word, as the review lists it: the word
// in the colour of why it waits, its kind, why it was found and by whom,
// where it stands, and the two answers. A click on the row elsewhere points
// the workspace at the word, or away from it when it is pointed at already.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"

#include <QColor>
#include <QHash>
#include <QWidget>

#include <optional>
#include <utility>

class QHBoxLayout;
class QVBoxLayout;
class QLabel;

namespace quillet::app {

class ElidingLabel;
class FlowLayout;
class QButton;
class Workbench;

// A short caption on a faint ground of its own colour.
class ReviewTag : public QWidget {
  Q_OBJECT

 public:
  ReviewTag(const QString& text, const QColor& colour, QWidget* parent = nullptr);

  QString text() const { return text_; }
  // The size a tag of that text takes.
  static QSize sizeFor(const QString& text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor colour_;
};

// The colour a finding is drawn in: what waits in brown, what the vault
// found in blue, the rest in the accent.
QColor findingColour(const Finding& finding);

class ReviewRow : public QWidget {
  Q_OBJECT

 public:
  ReviewRow(AppLocalizations sentences, Workbench& workbench, QWidget* parent = nullptr);
  ~ReviewRow() override;

  // Shows the finding; `word` is its text in the document.
  void setFinding(const Finding& finding, const QString& word, bool focused);
  const std::optional<Finding>& finding() const { return finding_; }
  bool isFocused() const { return focused_; }
  // The answers start nothing while the panel runs answers of its own.
  void setAnswersEnabled(bool enabled);
  // The two answers, in the order Tab reaches them.
  QList<QWidget*> answers() const;
  QStringList tags() const;
  // The height this row would take at `width` showing `finding`, worked
  // out from the texts without building anything, so that a long list
  // knows where each of its rows stands.
  int heightFor(const Finding& finding, int width) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void answer(FindingAnswer answer);
  QList<std::pair<QString, QColor>> tagsOf(const Finding& finding) const;

  AppLocalizations sentences_;
  Workbench& workbench_;
  std::optional<Finding> finding_;
  QString word_;
  bool focused_ = false;
  QVBoxLayout* column_;
  QHBoxLayout* answers_;
  // What heightFor worked out, for the width it was last asked at.
  mutable int heightsAt_ = -1;
  mutable int fixedHeight_ = 0;
  mutable QHash<QString, int> reasonHeights_;
  mutable QHash<quint64, int> tagHeights_;
  QHBoxLayout* firstLine_;
  ElidingLabel* wordLabel_;
  ReviewTag* kind_ = nullptr;
  QLabel* reason_;
  QWidget* tagHolder_;
  FlowLayout* tagRow_;
  QButton* protect_;
  QButton* leave_;
};

}  // namespace quillet::app
