// The foot of the Safe column: exactly what would leave, or how many
// suggestions still stand in it as written, the way to the send sheet, the
// way back to the chat, and, while questions are open, the way through them.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "widgets/bits/band_frame.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace quillet::app {

class Ground;
class QButton;
class Workbench;

// The way to the questions still open: go to the first, or, when one is
// left, protect it or leave it in the clear from here.
class TheWayThrough : public QWidget {
  Q_OBJECT

 public:
  TheWayThrough(AppLocalizations sentences, Workbench& workbench, Ground& ground, QWidget* parent = nullptr);

  // The open suggestions as the payload counts them.
  void setCount(quint32 open);
  // Where the document's text stands, with its caret at a word: it takes
  // the keys from the answers to the one word left once it is answered.
  void setTheText(std::function<QWidget*(std::optional<Span>)> text) { text_ = std::move(text); }

 private:
  void reread();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  QPointer<Ground> ground_;
  quint32 count_ = 0;
  QButton* goTo_ = nullptr;
  QWidget* oneLeft_ = nullptr;
  QLabel* kind_ = nullptr;
  std::function<QWidget*(std::optional<Span>)> text_;
  // The word the answers to the one left stand for.
  std::optional<Span> oneWord_;
};

class SafeFooter : public BandStrip {
  Q_OBJECT

 public:
  // `chooseWhoAnswers` opens the send sheet. The footer reads the payload of
  // the Workbench's snapshot; while there is none it stands empty (the
  // Safe column shows it only under a payload).
  SafeFooter(AppLocalizations sentences, Workbench& workbench, Ground& ground, std::function<void()> chooseWhoAnswers,
             QWidget* parent = nullptr);

  void setTheText(std::function<QWidget*(std::optional<Span>)> text) { wayThrough_->setTheText(std::move(text)); }

 private:
  void reread();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  QLabel* text_ = nullptr;
  QWidget* buttons_ = nullptr;
  QButton* choose_ = nullptr;
  QButton* showChat_ = nullptr;
  TheWayThrough* wayThrough_ = nullptr;
};

}  // namespace quillet::app
