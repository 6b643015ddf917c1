// The side panel of the words that wait for the user's word: each in reading
// order with the two answers, and, with more than one waiting, protecting
// them all or leaving them all in the clear. It shows what the Workbench
// holds and keeps nothing of its own but the rows it reuses: an answered
// word leaves the list when the next snapshot arrives. From the keyboard, Up
// and Down point at the next word, Enter protects it and Delete leaves it.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quillet::app {

class QButton;
class ReviewRow;
class Workbench;

class ReviewPanel : public QWidget {
  Q_OBJECT

 public:
  // `width`: the panel's width in logical pixels, as the workspace chooses.
  ReviewPanel(AppLocalizations sentences, Workbench& workbench, int width, QWidget* parent = nullptr);

  void setPanelWidth(int width);
  // The rows in the order shown.
  QList<ReviewRow*> rows() const { return shownRows_; }

  // What the two buttons at the foot do: every word the panel lists now,
  // in reading order, answered one after another; leaving them all asks
  // first.
  Task<> protectAll();
  Task<> skipAll();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class List;

  void reread();
  void showRows(const QList<Finding>& waiting);
  void step(int by);
  void answerTheFocused(FindingAnswer answer);
  QList<quint32> listedIds() const;

  AppLocalizations sentences_;
  Workbench& workbench_;
  QLabel* status_;
  List* list_;
  QWidget* rowHolder_;
  QVBoxLayout* rowColumn_;
  QLabel* empty_;
  QWidget* allRule_;
  QWidget* allOfThem_;
  QButton* protectAll_;
  QButton* skipAll_;
  QHash<quint32, ReviewRow*> rowsById_;
  QList<ReviewRow*> shownRows_;
  QList<Finding> waiting_;
};

}  // namespace quillet::app
