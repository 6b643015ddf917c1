// The workspace: the main screen, with or without an open document. Top to
// bottom: the top bar, the way-in strip, with a document the scan and
// came-back bands and the document's trouble strip, and a body that fills the
// rest: the three empty parts without a document, else the two columns
// beside the side panel the Workbench has open. Over it all, the bubble for
// one waiting word.
//
// It holds no document state of its own: what it shows comes from the
// Workbench and Ground, and what it does goes through them or the shell's
// actions. It runs the review walk over the waiting words, takes the user to
// a page or a span of the Original text, and keeps the side panel's width.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "screens/workspace/workspace_parts.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quillet::app {

class ChoiceBubble;
class Columns;
class Ground;
class OriginalText;
class PanelArrow;
class Trouble;
class Workbench;
class WorkspaceBody;

// What the shell lets the workspace do.
struct WorkspaceActions {
  std::function<void()> onBegin;                // add a document
  std::function<void(QString)> onAskAlone;      // write to the AI with no document
  std::function<void()> onOpenVault;
  std::function<void()> onReadBack;             // read a protected PDF back
  std::function<void()> onSettings;             // open the settings at their default room
  std::function<void()> onSettingsAtTheKeys;    // open them where providers are connected
  std::function<void()> onFromZero;             // drop the document, start from nothing
  std::function<void()> onRemoveDocument;       // empty unless the document has text
  bool settingsOpen = false;
};

class WorkspaceScreen : public QWidget {
  Q_OBJECT

 public:
  // `workbench`: the open document, or none. The screen never keeps it
  // beyond its own life.
  WorkspaceScreen(AppLocalizations sentences, Ground& ground, Workbench* workbench, WorkspaceActions actions,
                  WorkspaceParts parts = standInParts(), QWidget* parent = nullptr);
  ~WorkspaceScreen() override;

  const AppLocalizations& sentences() const { return sentences_; }
  Ground& ground() const { return ground_; }
  Workbench* workbench() const { return workbench_; }
  const WorkspaceActions& actions() const { return actions_; }

  // What the parts hand on -----------------------------------------------------

  // One step of the review walk (the acts bar's).
  void walk();
  // To a span of the Original text, without a bubble (the find box's);
  // the Task ends once the text has scrolled there.
  void goToSpan(Span span);
  Task<> goToSpanAndScroll(Span span);
  // To the first marked place on the page (the top bar's page menu).
  void goToPage(quint32 page);
  // Replaces the sentence of the said band.
  void say(std::optional<QString> said);
  void lockTheVault();
  // The Original text with its caret at the word, where the keys go once
  // what held them goes: a caret already in the word, or with no word given,
  // stays where it is. Null when the text is not shown.
  OriginalText* theTextAt(std::optional<Span> word);
  // None while the settings are open.
  std::function<void()> toTheSettings() const;
  std::function<void()> toTheKeys() const;

  // What it shows ------------------------------------------------------------

  const std::optional<QString>& said() const { return said_; }
  const std::optional<Span>& lookedAt() const { return lookedAt_; }
  // The bubble drawn now, and the finding it is for.
  ChoiceBubble* bubble() const { return bubbleWidget_; }
  std::optional<Finding> bubbleFinding() const;
  bool bubbleFromWalk() const { return bubbleFromWalk_; }
  Columns* columns() const;
  PanelArrow* panelArrow() const;
  QWidget* sidePanel() const;
  Trouble* troubleStrip() const { return trouble_; }
  QWidget* body() const;
  // Where a keyboard user starts on this screen: the bubble's Protect while
  // one is open; the Original text of a document; with a question alone,
  // "Choose who answers" once it may be pressed, else the question; else the
  // plus of the way in.
  QWidget* firstControl() const;

 signals:
  void saidChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Tab runs through the top bar and the bands, the Original column, the
  // Safe column and the side panel, in that order, whenever each was made.
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void jumpIfMoved();
  void showTheBubble();
  void closeBubble();
  std::optional<Finding> stillWaiting(const std::optional<Finding>& finding) const;
  void onWaitingMark(const Mark& mark, QPointF globalAt);
  // When the bubble holds the keys, the Original text takes them at its
  // word; says whether it did.
  bool keysFromTheBubbleToItsWord();
  void rememberPanelWidth(bool wide);
  Pending<std::optional<QPoint>> goToTheWord(std::optional<quint32> finding);
  Pending<std::optional<QPoint>> scrollToTheAnchor(std::optional<quint32> finding);

  // Focuses the Workbench on the finding and looks at its word, without
  // going there.
  void lookAt(const Finding& finding);
  Task<> walkOn();
  Task<> answer(Finding finding, FindingAnswer answer);
  Task<> goTo(Finding finding);

  AppLocalizations sentences_;
  Ground& ground_;
  QPointer<Workbench> workbench_;
  WorkspaceActions actions_;
  WorkspaceParts parts_;

  std::optional<QString> said_;
  std::optional<quint32> lastFocused_;
  std::optional<Span> lookedAt_;
  std::optional<Finding> bubble_;
  QPoint bubbleAt_;  // global
  bool bubbleFromWalk_ = false;
  bool walkGoesOn_ = false;  // a step of the walk is on its way to its word

  QList<QWidget*> inTabOrder() const;

  QWidget* topBar_ = nullptr;
  QWidget* wayIn_ = nullptr;
  QWidget* scanBand_ = nullptr;
  QWidget* cameBack_ = nullptr;
  Trouble* trouble_ = nullptr;
  WorkspaceBody* body_ = nullptr;
  QWidget* empty_ = nullptr;
  ChoiceBubble* bubbleWidget_ = nullptr;
  std::optional<quint32> bubbleShownFor_;
  bool watchingTaps_ = false;
};

}  // namespace quillet::app
