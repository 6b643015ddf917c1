/*
 * Wires the workspace screen to its bars, bands, side panels and sheets through a table of
 * functions. realWorkspaceParts() builds no widget itself: each maker does so when called, taking
 * what it needs from the screen it is given. Callbacks handed to the widgets lead back to that
 * screen or to the shell's actions. Several hold the screen, the Ground or the ShellState by plain
 * reference or pointer, so these must outlive whatever may still call them. theProfileForms() also
 * serves the profile door QShell gives the vault screen.
 */
#include "screens/shell/real_workspace_parts.h"

#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "screens/chat/the_chat.h"
#include "screens/find/find_in_document.h"
#include "screens/names/name_review_panel.h"
#include "screens/review/review_panel.h"
#include "screens/review/why_sheet.h"
#include "screens/send/send_sheet.h"
#include "screens/shell/shell_state.h"
#include "screens/tokens/tokens_panel.h"
#include "screens/top_bar/top_bar.h"
#include "screens/vault/profile_form.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/workspace_geometry.h"
#include "screens/workspace/workspace_screen.h"
#include "screens/workspace_bands/acts_bar.h"
#include "screens/workspace_bands/came_back_band.h"
#include "screens/workspace_bands/line_band.h"
#include "screens/workspace_bands/safe_footer.h"
#include "screens/workspace_bands/scan_band.h"
#include "screens/workspace_bands/the_question.h"
#include "screens/workspace_bands/the_way_in.h"
#include "screens/workspace_bands/three_parts_empty.h"
#include "widgets/document_text/original_text.h"
#include "widgets/document_text/word_on_the_glass.h"

#include <QCoreApplication>
#include <QPointer>

namespace quillet::app {

namespace {

// A profile made or renamed from the profile switcher.
Task<std::optional<ProfileRow>> openTheProfileForm(QWidget* over, AppLocalizations sentences, const Ground* ground,
                                                   std::optional<ProfileRow> row, std::optional<quint32> session) {
  // The sentences, row and session are the coroutine's own copies and last while it waits for the
  // form. The Ground is a plain pointer and must outlive that wait.
  const std::optional<ProfileRow> saved = co_await ProfileForm::open(over, sentences, row, *ground, session);
  co_return saved;
}

// The columns protect down the held lines on their own and say the outcome;
// the sheet only starts it.
Task<> startNow(std::function<void()> protect) {
  // An empty function is skipped, as calling it would throw. The task ends as soon as protect
  // returns, whatever work that has set going.
  if (protect) protect();
  co_return;
}

// The side panel's width as the body will give it, so that it is built at
// that width.
int panelWidthIn(const QWidget* body, const Ground& ground) {
  const auto& home = ground.home();
  // With no home snapshot the panel counts as not wide.
  return qRound(workspace::panelWidth(body->width(), home && home->settings().reviewPanelWide()));
}

// The send sheet over the screen; its way to the settings opens them where
// providers are connected.
std::function<void()> theSendSheetOver(WorkspaceScreen& screen) {
  // The workbench and the action are read from the screen at each call, not when the function is
  // made.
  return [&screen] {
    send_sheet::theWayToTheDoors(&screen, screen.sentences(), &screen.ground(), screen.workbench(),
                                 screen.actions().onSettingsAtTheKeys)
        .detach();
  };
}

TopBar* aTopBar(WorkspaceScreen& screen, QWidget* parent) {
  const WorkspaceActions& shell = screen.actions();
  TopBarActions actions;
  actions.goToPage = [&screen](quint32 page) { screen.goToPage(page); };
  actions.onOpenVault = shell.onOpenVault;
  actions.lockTheVault = [&screen] { screen.lockTheVault(); };
  actions.toTheSettings = screen.toTheSettings();
  actions.onReadBack = shell.onReadBack;
  actions.chooseTheAi = theSendSheetOver(screen);
  actions.profileForms = theProfileForms(screen.sentences(), screen.ground());
  // Fixed at the moment of building: QShell builds the workspace again once settings that stood
  // open at its making have closed, which brings this up to date.
  actions.settingsOpen = shell.settingsOpen;
  return new TopBar(screen.sentences(), screen.workbench(), screen.ground(), std::move(actions), parent);
}

TheWayIn* theWayIn(WorkspaceScreen& screen, ShellState& shell, QWidget* parent) {
  auto* wayIn = new TheWayIn(screen.sentences(), screen.actions().onBegin, screen.workbench(), parent);
  const QPointer<ShellState> state(&shell);
  const auto follow = [wayIn, state] {
    if (state) wayIn->setOpening(state->opening());
  };
  // Once by hand, as the signal tells only of later changes and an opening may already be under
  // way.
  follow();
  // The way in is the context object, so the connection ends with it and its plain pointer in
  // follow isn't used after that.
  QObject::connect(&shell, &ShellState::changed, wayIn, follow);
  return wayIn;
}

FindInDocument* findBox(WorkspaceScreen& screen, QWidget* parent) {
  return new FindInDocument(
      screen.sentences(), *screen.workbench(), [&screen](Span span) { return screen.goToSpanAndScroll(span); },
      [&screen](const QString& said) { screen.say(said); }, parent);
}

// Brings the word into sight by a glide and gives where the bubble is to
// stand by it on screen: under the middle of its first box, so that the
// bubble never covers the word it asks about.
Pending<std::optional<QPoint>> glideToTheWord(WorkspaceScreen& screen, std::optional<quint32> finding) {
  Workbench* workbench = screen.workbench();
  Columns* columns = screen.columns();
  OriginalText* view = columns ? columns->originalText() : nullptr;
  const std::optional<Span> word = screen.lookedAt();
  // With no document, no original text or no word looked at, the answer is there at once and
  // empty, so the caller isn't left waiting.
  if (!workbench || !view || !word) return Pending<std::optional<QPoint>>::done(std::nullopt);
  // Copies share one answer: the callback completes its own, and the caller sees it in the one
  // returned.
  Pending<std::optional<QPoint>> onScreen;
  going_to_a_word::goToTheWord(*workbench, view, *word, finding)
      .then(QCoreApplication::instance(),
            [onScreen, guarded = QPointer<OriginalText>(view), columns = QPointer<Columns>(columns),
             word = *word](const std::optional<QPoint>& corner) {
              // The view may be gone by the end of the glide. Both ways out of this callback
              // complete the answer, or the caller would go on waiting.
              if (!corner || !guarded) return onScreen.complete(std::nullopt);
              // The Safe column shows the word too, where its own heights put it.
              if (columns) {
                // The two texts can differ in length, so the word's offsets don't carry over: its
                // place is looked up from both texts, and no aim is set when none is found.
                columns->bringTheSafeTextAlong([&](DocumentTextView& safe) {
                  const std::optional<qsizetype> there = going_to_a_word::theSamePlaceIn(safe.text(), guarded->text(), word);
                  if (there) going_to_a_word::setWhereAimed(safe, *there);
                });
              }
              const std::vector<QRectF> boxes = guarded->boxesOf(word.start(), word.end());
              QPoint under = *corner;
              // Half the first box's width across and its full height down: a corner at (100, 200)
              // with a box 60 wide and 18 high gives (130, 218). With no boxes the corner itself
              // is used.
              if (!boxes.empty()) under += QPoint(qRound(boxes.front().width() / 2), qRound(boxes.front().height()));
              onScreen.complete(guarded->window()->mapToGlobal(under));
            });
  return onScreen;
}

}  // namespace

ProfileForms theProfileForms(const AppLocalizations& sentences, const Ground& ground) {
  return [sentences, ground = &ground](QWidget* over, std::optional<ProfileRow> row, std::optional<quint32> session) {
    return openTheProfileForm(over, sentences, ground, std::move(row), session);
  };
}

WorkspaceParts realWorkspaceParts(const AppLocalizations& sentences, ShellState& shell) {
  WorkspaceParts parts;
  parts.topBar = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* { return aTopBar(screen, parent); };
  parts.wayIn = [&shell](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    return theWayIn(screen, shell, parent);
  };
  // The workbench is dereferenced here, so this part may be asked for only while the screen has
  // one. The top bar, the way in and the question take the pointer instead, null or not.
  parts.scanBand = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    return new Band(screen.sentences(), screen.ground(), *screen.workbench(), screen.actions().onOpenVault, parent);
  };
  parts.cameBack = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    return new CameBack(screen.sentences(), *screen.workbench(), parent);
  };
  parts.threePartsEmpty = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    return new TheThreePartsEmpty(screen.sentences(), screen.actions().onAskAlone, parent);
  };
  parts.findBox = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* { return findBox(screen, parent); };
  parts.lineBand = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    return new LineBand(screen.sentences(), *screen.workbench(), parent);
  };
  parts.actsBar = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    return new ActsBar(
        screen.sentences(), *screen.workbench(), [&screen] { screen.walk(); },
        [&screen](std::optional<QString> said) { screen.say(std::move(said)); }, parent);
  };
  parts.question = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    return new TheQuestion(screen.sentences(), screen.workbench(), {}, parent);
  };
  parts.safeFooter = [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
    auto* footer =
        new SafeFooter(screen.sentences(), *screen.workbench(), screen.ground(), theSendSheetOver(screen), parent);
    footer->setTheText([&screen](std::optional<Span> word) -> QWidget* { return screen.theTextAt(word); });
    return footer;
  };
  parts.saidBand = [](WorkspaceScreen&, const QString& said, QWidget* parent) -> QWidget* {
    return new Said(said, parent);
  };
  parts.panels = {
      {OpenPanel::review,
       [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
         // The parent is measured as the body, so it must have its real width by now: the panel's
         // own is worked out from it once, here.
         auto* panel = new ReviewPanel(screen.sentences(), *screen.workbench(),
                                       panelWidthIn(parent, screen.ground()), parent);
         panel->setTheText([&screen](std::optional<Span> word) -> QWidget* { return screen.theTextAt(word); });
         return panel;
       }},
      {OpenPanel::tokens,
       [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
         return new TokensPanel(screen.sentences(), *screen.workbench(), panelWidthIn(parent, screen.ground()),
                                parent);
       }},
      {OpenPanel::names,
       [&shell](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
         return new NameReviewPanel(screen.sentences(), *screen.workbench(), screen.ground(),
                                    panelWidthIn(parent, screen.ground()), screen.actions().onOpenVault,
                                    shell.files(), parent);
       }},
      {OpenPanel::chat,
       [](WorkspaceScreen& screen, QWidget* parent) -> QWidget* {
         return new TheChat(screen.sentences(), *screen.workbench(), screen.ground(), screen.actions().onFromZero,
                            parent);
       }},
  };
  parts.whySheet = [sentences](QWidget* over, Workbench& workbench, workspace::WhyAsked asked) {
    std::optional<ColumnOffer> offer;
    // The sheet's offer wants a task where the one asked with holds a plain function, so protect
    // is wrapped in startNow(). With no offer asked, the sheet gets an empty one.
    if (asked.offer) {
      offer = ColumnOffer{asked.offer->lines, [protect = asked.offer->protect] { return startNow(protect); }};
    }
    // Every action runs in the sheet: how it closed changes nothing here.
    showWhyOn(over, sentences, workbench, asked.explanation, asked.words, asked.span, offer);
  };
  parts.goToTheWord = glideToTheWord;
  return parts;
}

}  // namespace quillet::app
