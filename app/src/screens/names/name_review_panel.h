// The names panel: the words of the open document that may be names the
// vault does not know yet, each to teach as a given or family name or to set
// aside for this run, and under them the user's own names and lists. The
// candidates' rows follow a model that changes only the rows that changed.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "widgets/file_selector/file_selector.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quillet::app {

class Ground;
class ModelRows;
class NameCandidateModel;
class Workbench;

class NameReviewPanel : public QWidget {
  Q_OBJECT

 public:
  NameReviewPanel(AppLocalizations sentences, Workbench& workbench, const Ground& ground, int width,
                  std::function<void()> openTheVault, FileSelector files = FileSelector(), QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void reread();
  QWidget* candidateRow(const NameCandidate& candidate);

  AppLocalizations sentences_;
  Workbench& workbench_;
  QLabel* headCount_ = nullptr;
  QLabel* headSentence_ = nullptr;
  NameCandidateModel* model_ = nullptr;
  ModelRows* rows_ = nullptr;
  // The candidates' buttons were last enabled for this.
  bool busy_ = false;
};

}  // namespace quillet::app
