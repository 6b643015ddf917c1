// Every language the core knows, as a list to pick one from: first those it
// has a dictionary for, then, under a line and a caption, those it reads
// with general rules only. The chosen one carries a tick. Choosing runs the
// owner's action; the owner says which one is chosen now.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"

#include <QAbstractButton>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace quillet::app {

class Ground;

// One language: a tick when it is the chosen one, its name, cut when too
// long, and its code in small capitals. Space and Enter choose it.
class LanguageChoice : public QAbstractButton {
  Q_OBJECT

 public:
  LanguageChoice(const LanguageRow& row, bool chosen, QWidget* parent = nullptr);

  const QString& code() const { return code_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void nextCheckState() override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString code_;
  // Made once: a list of languages paints many rows on every hover.
  QString shownCode_;
  QFont nameFont_;
  QFont codeFont_;
};

class LanguageChoices : public QWidget {
  Q_OBJECT

 public:
  LanguageChoices(const AppLocalizations& sentences, const Ground& ground, const QString& chosen,
                  std::function<void(const QString& code)> choose, QWidget* parent = nullptr);

  // Ticks the language of that code, and no other.
  void setChosen(const QString& code);
  QList<LanguageChoice*> choices() const;
};

}  // namespace quillet::app
