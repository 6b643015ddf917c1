// The tokens panel: every token that stands for a protected value of the
// open document, with its kind, where it came from, whether the user decided
// it and how far it is remembered; a token can be copied and its value shown
// for a moment. The core hides a value again when the reveal time is over:
// the panel has the open-document state compare its values with the core's
// once a second, and hides every value when it goes.
//
// The rows follow a model that changes only the rows a new snapshot or a
// reveal changed, and only the rows in sight have widgets: a long document
// stands behind tens of thousands of tokens.
#pragma once

#include "app_localizations.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace quillet::app {

class RowsInSight;
class TokenListModel;
class Workbench;

class TokensPanel : public QWidget {
  Q_OBJECT

 public:
  TokensPanel(AppLocalizations sentences, Workbench& workbench, int width, QWidget* parent = nullptr);
  // Hides every revealed value, in the core and here.
  ~TokensPanel() override;

  const TokenListModel& model() const { return *model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void reread();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  QTimer* sync_ = nullptr;
  TokenListModel* model_ = nullptr;
  QLabel* headSentence_ = nullptr;
  RowsInSight* list_ = nullptr;
  QWidget* empty_ = nullptr;
};

}  // namespace quillet::app
