// The side panel of the words that wait for the user's word: each in reading
// order with the two answers, and, with more than one waiting, protecting
// them all or leaving them all in the clear. It shows what the Workbench
// holds and keeps nothing of its own but the model of its list and the rows
// in sight: an answered word leaves the list when the next snapshot arrives.
// From the keyboard, Up and Down point at the next word, Enter protects it
// and Delete leaves it.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quillet::app {

class QButton;
class ReviewList;
class ReviewListModel;
class ReviewRow;
class Workbench;

class ReviewPanel : public QWidget {
  Q_OBJECT

 public:
  // `width`: the panel's width in logical pixels, as the workspace chooses.
  ReviewPanel(AppLocalizations sentences, Workbench& workbench, int width, QWidget* parent = nullptr);
  ~ReviewPanel() override;

  void setPanelWidth(int width);
  // The rows in sight, in the order shown.
  QList<ReviewRow*> rows() const;
  // Every waiting word the list holds, in reading order.
  const ReviewListModel& model() const { return *model_; }

  // What the two buttons at the foot do: every word the panel lists now,
  // in reading order, answered one after another; leaving them all asks
  // first. The keys then stay with the words: on the document's text at the
  // word the review points at while the answers run and once none is left,
  // on the list when a word still waits.
  Task<> protectAll();
  Task<> skipAll();
  // Where the document's text stands, with its caret at a word (where it is
  // when none is given): it takes the keys once no word is left for them.
  void setTheText(std::function<QWidget*(std::optional<Span>)> text) { text_ = std::move(text); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void reread();
  void step(int by);
  void answerTheFocused(FindingAnswer answer);
  // The word of the row with the keys, else the word the review points at,
  // when it is listed.
  std::optional<Span> theWordOfTheKeys() const;
  // Keys in the list go to the word in the text before the list hides.
  void keysFromTheListToTheText();
  QList<quint32> listedIds() const;
  // Answers every word listed with `answer`, then places the keys.
  Task<> answerAll(QList<quint32> ids, FindingAnswer answer);

  AppLocalizations sentences_;
  Workbench& workbench_;
  QLabel* status_;
  ReviewListModel* model_;
  ReviewList* list_;
  QWidget* emptyBox_;
  QLabel* empty_;
  QWidget* allRule_;
  QWidget* allOfThem_;
  QButton* protectAll_;
  QButton* skipAll_;
  std::function<QWidget*(std::optional<Span>)> text_;
  // The findings and text the list was last made from: while answers run
  // the Workbench tells of counts far more often than of new snapshots.
  QList<Finding> readFindings_;
  QString readText_;
  bool read_ = false;
};

}  // namespace quillet::app
