// The small pieces the vault's forms and panels share: the label of an
// identity's sort, the chip that picks one of a few choices, the row that
// picks how a value is treated, and the look of the forms' text boxes.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/call_failure.h"

#include <QAbstractButton>
#include <QString>

class QLineEdit;

namespace quillet::app {

// "Client", "Person", "Company", "Project", "Something else".
QString entityKindLabel(const AppLocalizations& sentences, EntityKind kind);

// A rounded chip that is one choice among a few; selected, it is pale blue
// with a blue edge and blue text. A press asks for it: the owner decides
// what is selected and says so with setSelected.
class Pick : public QAbstractButton {
  Q_OBJECT

 public:
  Pick(const QString& key, const QString& label, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return isChecked(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}
};

// One way of treating a value: a radio mark, a bold title and what it means;
// selected, it is pale blue with a blue edge.
class PolicyRow : public QAbstractButton {
  Q_OBJECT

 public:
  PolicyRow(const QString& key, const QString& title, const QString& explanation, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return isChecked(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  QRect textBox(int width) const;
  QString explanation_;
};

// The sentence a form shows for a failed call; a failure that is not the
// core's own error is also written to standard error, as every defect is.
QString sentenceOf(const AppLocalizations& sentences, const char* during, const CallFailure& failure);

// A one-line text box of the vault's forms: white, rounded, the hint in
// light grey; `name` is what assistive technology reads for it.
QLineEdit* boxedField(const QString& key, const QString& hint, const QString& name, QWidget* parent = nullptr);

}  // namespace quillet::app
