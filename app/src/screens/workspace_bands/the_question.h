// The question box: where the user writes what the AI should do with the
// document, or, with nothing open, what to ask it. Nothing is sent from
// here: the box hands the question to the core, which protects it and adds
// it to what will leave. The field is filled once, with the question saved
// when the box was made, and never again: a question changed elsewhere (the
// chat's compose box) leaves what the user is typing alone, and a refused
// add loses nothing typed.
#pragma once

#include "app_localizations.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTextEdit;

namespace quillet::app {

class QButton;
class Workbench;

class TheQuestion : public QWidget {
  Q_OBJECT

 public:
  // In the workspace with a document `workbench` is given and `onAskAlone`
  // is not; in the empty screen the reverse: the add hands the trimmed text
  // to the shell, which begins a conversation with no document.
  TheQuestion(AppLocalizations sentences, Workbench* workbench, std::function<void(QString)> onAskAlone,
              QWidget* parent = nullptr);

  QTextEdit* field() const { return field_; }

 private:
  // Brings the caption, the buttons and the lines under them in line with
  // the text typed and the Workbench.
  void reread();
  // Two lines high at least, five at most, else as high as the text.
  void fitTheField();
  QString typed() const;
  QString saved() const;
  bool busy() const;
  void add();
  void takeOut();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  std::function<void(QString)> onAskAlone_;
  QLabel* caption_ = nullptr;
  QTextEdit* field_ = nullptr;
  QButton* add_ = nullptr;
  QButton* takeOut_ = nullptr;
  QLabel* replaced_ = nullptr;
  QLabel* oneAtATime_ = nullptr;
};

}  // namespace quillet::app
