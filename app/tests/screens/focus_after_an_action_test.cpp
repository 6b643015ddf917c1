// Where typing goes once an action is over, in the real window: on the
// control used, or on the one that takes its place when it goes, and never
// on a hidden control, one without a key, or the session chip nobody used;
// where the rows say so, straight there, by no other control on the way.
// A Pack choice leaves the keys on the Pack fact; "Protect all" on the
// review list while a word still waits, else on the Original text at the
// word the review pointed at; the last word answered by a review row's
// Protect, by Enter in the review list or by the Safe column's "leave" on the
// Original text at that word; Connect
// on the form's Disconnect, by no other form's control when its room is built
// again as it goes off; unlocking on the Add button of the empty
// workspace that appears, or, back at a document, on its Original text; a
// kept document opened from the settings, and a document added through Add
// and the language card, on its Original text; a word answered in the
// walk's bubble on the next bubble's Protect, the last one answered or a
// bubble put away by Escape on the Original text, its caret at that word;
// the review panel closed on what opened it (Review, the Safe column's band),
// or on the Original text once that is gone; Reveal in Tokens on that row's
// Hide, and on its Reveal again when the core ends the reveal; Names pressed
// while Tokens is open on Names; an identity made on the first control of the
// identity shown; a question asked with no document on "Choose who answers",
// or on the question when that is not there to press or a word of it waits;
// a question added or taken out beside a document, the Safe column folded,
// straight on the question;
// a refused Enter in the sessions room on that row's Enter; a document that
// finishes opening behind the settings leaves them where they are, and takes
// them once the settings close. Each action is taken by keys where a user
// takes it so, in English and in Arabic.
#include "keyboard_support.h"

#include "core/session_state/workbench.h"
#include "screens/settings/connect_form.h"
#include "screens/workspace/workspace_screen.h"
#include "support/changed_snapshot.h"
#include "support/held_import.h"
#include "support/held_reply.h"
#include "support/window_road.h"
#include "widgets/bits/choice_bubble.h"
#include "widgets/bits/selectable_text.h"
#include "widgets/document_text/original_text.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using testing::enterOn;
using testing::focusedKey;
using testing::press;
using testing::tabTo;
using testing::type;

const QString kPassphrase = u"a passphrase of some length"_s;
// Read in German, two words wait: "Anna" and "Schneider".
const QString kTwoWaiting = u"Anna Schneider\n"_s;
const QString kLetter = u"Dear Anna Schneider,\nplease pay the rent to DE89 3704 0044 0532 0130 00 by Friday.\n"_s;
// Two values the core protects by itself, so two rows in Tokens.
const QString kTwoProtected = kLetter + u"Write to anna.schneider@example.com\n"_s;

// Refuses the first answer to a finding, so that one word still waits
// after "Protect all".
class RefusesTheFirstAnswer : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable bool refused = false;

  Pending<CallResult<ScanReport>> qCoreApiAnswerFinding(quint32 session, quint32 finding,
                                                        FindingAnswer answer) const override {
    if (!refused) {
      refused = true;
      return failedAtOnce<ScanReport>(CallFailure(ApiError(ApiError_VaultLocked())));
    }
    return ForwardingBridgeApi::qCoreApiAnswerFinding(session, finding, answer);
  }
};

// Holds the core's answer to a connection until the test lets it through.
class HoldsTheConnection : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable testing::HeldReply<ProviderRow> connection;

  Pending<CallResult<ProviderRow>> qCoreApiConnectProvider(const ProviderId& provider, const QString& credential,
                                                           const std::optional<QString>& address,
                                                           const std::optional<QString>& model) const override {
    return connection.hold(ForwardingBridgeApi::qCoreApiConnectProvider(provider, credential, address, model));
  }
};

// The core protects every value of a question at once, so nothing of a
// question alone waits for the user's word; here its protected text counts
// one word waiting all the same, so that "Choose who answers" stands
// disabled as it does while one does.
void aWordOfTheQuestionWaits(testing::RealCore& core) {
  core.putInFront<testing::ChangesTheSnapshot>().change = [](const WorkspaceSnapshot& read) {
    if (!read.payload()) return read;
    const PayloadView& p = *read.payload();
    return testing::withPayload(read, PayloadView(p.text(), p.tokens(), 1, p.pageEdges(), p.kindTallies(),
                                                  p.session(), p.answerPageToken()));
  };
}

struct Road {
  testing::AWindow& shell;
  testing::RealCore& core;
  testing::FakeProvider& fake;
  // What the road noted on its way for the checks after the action: the
  // word a bubble was open for or an answer is for, the token a row showed,
  // the key of the row the action was taken in.
  std::optional<Span> word;
  QString token;
  QString row;
  // The import held back, when the road holds one.
  testing::HoldsTheImport* held = nullptr;
  // Every control that took the keys during the action, as the focus trace
  // tells them: their keys, and the controls themselves while they stand.
  QStringList trace;
  QList<QPointer<QWidget>> tookTheKeys;
};

// On the way, the keys never went by the session chip, which nobody used.
bool notByTheSessionChip(Road& road, QWidget*) { return !road.trace.contains(u"open-this-conversation"_s); }

// The keys went straight to where they are, by no other control (a control
// built again in place of the one they were on carries its key, and may be
// named too).
std::function<bool(Road&, QWidget*)> straightThere(QStringList alsoBy = {}) {
  return [alsoBy](Road& road, QWidget* focused) {
    const bool straight = std::ranges::all_of(road.trace, [&](const QString& key) {
      return key == focused->objectName() || alsoBy.contains(key);
    });
    if (!straight) qWarning("on the way: %s", qPrintable(road.trace.join(u", "_s)));
    return straight;
  };
}

bool within(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, testing::coreWaitMs); }

bool readAgain(Road& road) {
  auto read = road.shell.ground.refresh();
  return within([&] { return read.isDone(); });
}

// A vault made and the first run over: the empty workspace stands.
bool anEmptyWorkspace(Road& road) {
  const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
  const auto home = testing::awaited(api::homeSnapshot());
  if (!created || !*created || !home || !*home) return false;
  const auto saved =
      testing::awaited(api::saveSettings(withPreferences((*home)->settings(), {.firstRunCompleted = true})));
  return saved && *saved && readAgain(road) &&
         within([&] { return road.shell.view->shownScreen() == ShellScreen::workspace; }) &&
         within([&] { return road.shell.find(u"the-way-in-add"_s) != nullptr; });
}

// `text` opened through the way in, read with `language`.
bool aDocument(Road& road, const QString& text, const QString& language) {
  const QString path = road.core.folder() + u"/letter.txt"_s;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) <= 0) return false;
  file.close();
  road.shell.answers << path;
  return anEmptyWorkspace(road) && enterOn(road.shell, u"the-way-in-add"_s) &&
         enterOn(road.shell, u"new-session-language-"_s + language) &&
         within([&] { return road.shell.state.documentIsPresent() && road.shell.find(u"acts-review"_s); });
}

bool noWordWaitsNow(Road& road) {
  Workbench* open = road.shell.state.workbench();
  return open && within([&] { return open->suggested().size() < 2 && !open->answeringEach() && !open->busy(); });
}

// The review walk open at its bubble, then Enter on "Protect all".
bool protectAll(Road& road) {
  return enterOn(road.shell, u"acts-review"_s) &&
         within([&] { return road.shell.find(u"word-protect"_s) != nullptr; }) &&
         enterOn(road.shell, u"review-all-protect"_s) && noWordWaitsNow(road);
}

// Enter on the focused control, and nothing waits once it is read.
bool enterAndNothingWaits(Road& road) { return press(Qt::Key_Return) && noWordWaitsNow(road); }

// The first word that waits answered (not by keys: that is not the road's
// point), and the one left noted.
bool oneWordLeft(Road& road) {
  Workbench* open = road.shell.state.workbench();
  const QList<Finding> waiting = open ? open->suggested() : QList<Finding>();
  if (waiting.size() != 2) return false;
  auto answered = open->answer(waiting.first().id(), FindingAnswer::protect);
  if (!within([&] { return answered.isDone() && open->suggested().size() == 1 && !open->busy(); })) return false;
  road.word = open->suggested().first().span();
  return true;
}

// The review opened by the Safe column's band at the one word left, and Tab
// on to the control of key `key` in the panel.
bool inTheReviewOfTheLastWord(Road& road, const QString& key) {
  return oneWordLeft(road) && enterOn(road.shell, u"workspace-go-to-question"_s) &&
         within([&] { return road.shell.find(u"review-panel"_s) != nullptr; }) && tabTo(road.shell, key);
}

// The vault locked while a document is open; the workspace stays.
bool lockedBeneathADocument(Road& road) {
  const auto locked = testing::awaited(api::vaultLock());
  return locked && *locked && readAgain(road) && !road.shell.ground.vaultUnlocked() &&
         road.shell.view->shownScreen() == ShellScreen::workspace;
}

WorkspaceScreen* theWorkspace(Road& road) { return qobject_cast<WorkspaceScreen*>(road.shell.view->screen()); }

// The walk opened at the first waiting word; its bubble has the keys.
bool theWalkAtItsBubble(Road& road) {
  if (!enterOn(road.shell, u"acts-review"_s) || !within([&] { return focusedKey() == u"word-protect"_s; })) {
    return false;
  }
  WorkspaceScreen* screen = theWorkspace(road);
  const std::optional<Finding> word = screen ? screen->bubbleFinding() : std::nullopt;
  if (word) road.word = word->span();
  return word.has_value();
}

// Enter on the bubble's Protect, and the answer read.
bool protectInTheBubble(Road& road) {
  Workbench* open = road.shell.state.workbench();
  const qsizetype waiting = open->suggested().size();
  return focusedKey() == u"word-protect"_s && press(Qt::Key_Return) &&
         within([&] { return open->suggested().size() < waiting && !open->busy(); });
}

// The caret of the Original text stands in the word noted, and the keys
// came there without going by the session chip.
bool theCaretAtTheWord(Road& road, QWidget* focused) {
  auto* text = qobject_cast<OriginalText*>(focused);
  if (!text || !road.word) return false;
  const qsizetype at = text->cursorPosition();
  return text->selection().empty() && road.word->start() <= at && at <= road.word->end() &&
         notByTheSessionChip(road, focused);
}

bool theCaretAtTheWordStraight(Road& road, QWidget* focused) {
  return theCaretAtTheWord(road, focused) && straightThere()(road, focused);
}

bool noPanelOpen(Road& road) {
  Workbench* open = road.shell.state.workbench();
  return within([&] { return open->openPanel() == OpenPanel::none && !road.shell.find(u"review-panel"_s); });
}

// The token of the row a control stands in.
QString tokenOfTheRow(QWidget* control) {
  QWidget* row = control;
  while (row && row->objectName() != u"token-row"_s) row = row->parentWidget();
  auto* token = row ? row->findChild<SelectableText*>(u"token-text"_s) : nullptr;
  return token ? token->text() : QString();
}

// The Tokens panel open with rows of two tokens or more, and Tab on to the
// first Reveal; its token noted.
bool atTheFirstReveal(Road& road) {
  Workbench* open = road.shell.state.workbench();
  if (open->snapshot()->tokens().size() < 2) return false;
  if (!enterOn(road.shell, u"acts-tokens"_s) || !tabTo(road.shell, u"token-reveal"_s)) return false;
  road.token = tokenOfTheRow(QApplication::focusWidget());
  return !road.token.isEmpty();
}

bool revealFor(quint32 seconds) {
  const auto home = testing::awaited(api::homeSnapshot());
  if (!home || !*home) return false;
  const auto saved =
      testing::awaited(api::saveSettings(withPreferences((*home)->settings(), {.revealSeconds = seconds})));
  return saved && *saved;
}

// The vault screen of an unlocked vault, from the vault fact's menu.
bool theVaultScreen(Road& road) {
  if (!enterOn(road.shell, u"vault-fact"_s) || !within([] { return QApplication::activePopupWidget() != nullptr; })) {
    return false;
  }
  for (int step = 0; step < 5; ++step) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && menu->activeAction() && menu->activeAction()->data().toString() == u"open"_s) break;
    press(Qt::Key_Down);
  }
  if (!press(Qt::Key_Return)) return false;
  // The search takes the keys as the list opens. A closed menu leaves no
  // window active here, also when its activation comes late; a window
  // system gives it back to the window beneath, as this does.
  return within([&] {
    if (!QApplication::activePopupWidget() && QApplication::activeWindow() != &road.shell.window) {
      QApplication::setActiveWindow(&road.shell.window);
    }
    return focusedKey() == u"vault-search"_s;
  });
}

// `question` typed into the empty workspace's question box.
bool aQuestionTyped(Road& road, const QString& question) {
  if (!anEmptyWorkspace(road) || !tabTo(road.shell, u"workspace-question"_s)) return false;
  type(question);
  return true;
}

// The AI room of the settings over the empty workspace, the keys in the
// local form's address.
bool atTheLocalFormsAddress(Road& road) {
  if (!anEmptyWorkspace(road) || !enterOn(road.shell, u"settings-door"_s) ||
      !enterOn(road.shell, u"settings-room-ai"_s)) {
    return false;
  }
  QWidget* local = nullptr;
  if (!within([&] { return (local = road.shell.find(u"connect-form-local"_s)) != nullptr; })) return false;
  auto* address = local->findChild<QLineEdit*>(u"connect-address"_s);
  address->setFocus();
  return within([&] { return address->hasFocus(); });
}

// The Safe column folded, as the settings keep it.
bool theSafeColumnFolded(Road& road) {
  const auto home = testing::awaited(api::homeSnapshot());
  if (!home || !*home) return false;
  const auto saved = testing::awaited(api::saveSettings(withLayout((*home)->settings(), {.safeColumnOpen = false})));
  return saved && *saved && readAgain(road);
}

// A question typed beside a document whose Safe column is folded, and Tab
// on to its Add.
bool atTheAddOfAQuestionBesideAFoldedDocument(Road& road) {
  if (!aDocument(road, kLetter, u"en"_s) || !theSafeColumnFolded(road) || !tabTo(road.shell, u"workspace-question"_s)) {
    return false;
  }
  type(u"When is the rent due?"_s);
  return tabTo(road.shell, u"workspace-question-attach"_s);
}

// Enter on the focused control, and the question it leaves in what will
// leave read.
bool theQuestionNowSaved(Road& road, const QString& saved) {
  Workbench* open = road.shell.state.workbench();
  return press(Qt::Key_Return) && within([&] { return open->question() == saved && !open->busy(); });
}

// Its Add, read with `language`, and the workspace of the question alone,
// once the control of key `shown` stands in it.
bool askedAlone(Road& road, const QString& language, const QString& shown = u"safe-footer-choose"_s) {
  return enterOn(road.shell, u"workspace-question-attach"_s) &&
         enterOn(road.shell, u"new-session-language-"_s + language) && within([&] {
           Workbench* open = road.shell.state.workbench();
           return open && !open->question().isEmpty() && !open->busy() && !road.shell.state.opening() &&
                  road.shell.find(shown);
         });
}

// Two conversations of an empty workspace, "Lease" open and "Rent" whose
// file is damaged, as in the program's next run (entering one reads its
// file); the settings open at the sessions room, Tab on to Rent's Enter.
bool atTheEnterOfADamagedConversation(Road& road) {
  if (!anEmptyWorkspace(road)) return false;
  const auto lease = testing::awaited(api::conversationBegin(u"Lease"_s, std::nullopt));
  const auto rent = testing::awaited(api::conversationBegin(u"Rent"_s, std::nullopt));
  if (!lease || !*lease || !rent || !*rent) return false;
  const auto locked = testing::awaited(api::vaultLock());
  const auto moved = testing::awaited(api::setDataDir(road.core.dataDir()));
  const auto unlocked = testing::awaited(api::vaultUnlockWithPassphrase(kPassphrase));
  const auto entered = testing::awaited(api::conversationEnter((*lease)->id(), std::nullopt));
  if (!locked || !*locked || !moved || !*moved || !unlocked || !*unlocked || !entered || !*entered) return false;
  QFile file(road.core.dataDir() + u"/sessions/"_s + QString::number((*rent)->id()) + u".qs"_s);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("damaged") <= 0) return false;
  file.close();
  road.row = u"session-row-"_s + QString::number((*rent)->id());
  return readAgain(road) && within([&] { return road.shell.view->shownScreen() == ShellScreen::workspace; }) &&
         enterOn(road.shell, u"settings-door"_s) && within([&] { return road.shell.find(road.row) != nullptr; }) &&
         tabTo(road.shell, u"session-enter"_s) && road.shell.find(road.row)->isAncestorOf(QApplication::focusWidget());
}

// A document added through Add and the language card, its import held; the
// settings opened meanwhile, the keys on the name of a new session.
bool aDocumentOnItsWayBehindTheSettings(Road& road) {
  road.held = &road.core.putInFront<testing::HoldsTheImport>();
  const QString path = road.core.folder() + u"/letter.txt"_s;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(kLetter.toUtf8()) <= 0) return false;
  file.close();
  road.shell.answers << path;
  return anEmptyWorkspace(road) && enterOn(road.shell, u"the-way-in-add"_s) &&
         enterOn(road.shell, u"new-session-language-en"_s) && within([&] { return road.held->import.asked(); }) &&
         enterOn(road.shell, u"settings-door"_s) && tabTo(road.shell, u"session-name"_s);
}

// The import let go, and the document shown behind the settings.
bool theDocumentArrives(Road& road) {
  if (!within([&] { return road.held->import.answered(); })) return false;
  road.held->import.letThrough();
  return within([&] {
    return road.shell.state.documentIsPresent() && !road.shell.state.opening() &&
           theWorkspace(road) != nullptr && theWorkspace(road)->columns() != nullptr;
  });
}

bool unlockWithThePassphrase(Road& road) {
  if (!tabTo(road.shell, u"passphrase-first"_s)) return false;
  type(kPassphrase);
  return press(Qt::Key_Return) && within([&] { return road.shell.ground.vaultUnlocked(); });
}

// One action: the road to where it is taken, the action, and the key of
// the control that has the keys afterwards.
struct Case {
  const char* name;
  std::function<bool(Road&)> arrange;
  std::function<bool(Road&)> act;
  QString keys;
  // The control with the keys stands in the widget of this key, when given.
  QString within;
  // What else holds of the control with the keys, when given.
  std::function<bool(Road&, QWidget*)> check = {};
};

const std::vector<Case>& everyCase() {
  static const std::vector<Case> cases{
      {"a Pack choice",
       [](Road& road) { return aDocument(road, kLetter, u"en"_s) && tabTo(road.shell, u"pack-fact"_s); },
       [](Road& road) {
         Workbench* open = road.shell.state.workbench();
         const QString before = open->pack();
         // The menu is a window of its own: its keys come once it is open,
         // Down to the first pack other than the document's, then Return.
         QTimer::singleShot(0, [before] {
           for (int step = 0; step < 20; ++step) {
             press(Qt::Key_Down);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             if (!menu || !menu->activeAction() || menu->activeAction()->data().toString() != before) break;
           }
           press(Qt::Key_Return);
         });
         if (!press(Qt::Key_Return)) return false;
         // A closed menu leaves no window active here; a window system
         // gives the activation back to the window beneath, as this does.
         QApplication::setActiveWindow(&road.shell.window);
         return within([&] { return open->pack() != before && !open->busy(); });
       },
       u"pack-fact"_s, {}},
      {"Protect all, nothing left waiting",
       [](Road& road) {
         return aDocument(road, kTwoWaiting, u"de"_s) && theWalkAtItsBubble(road) &&
                tabTo(road.shell, u"review-all-protect"_s);
       },
       enterAndNothingWaits, u"workspace-original-text"_s, {}, theCaretAtTheWordStraight},
      {"the last word protected in its review row",
       [](Road& road) {
         return aDocument(road, kTwoWaiting, u"de"_s) && inTheReviewOfTheLastWord(road, u"review-protect"_s);
       },
       enterAndNothingWaits, u"workspace-original-text"_s, {}, theCaretAtTheWordStraight},
      {"the last word protected by Enter in the review list",
       [](Road& road) {
         return aDocument(road, kTwoWaiting, u"de"_s) && inTheReviewOfTheLastWord(road, u"review-list"_s);
       },
       enterAndNothingWaits, u"workspace-original-text"_s, {}, theCaretAtTheWordStraight},
      {"the last word left in the clear from the Safe column's band",
       [](Road& road) {
         return aDocument(road, kTwoWaiting, u"de"_s) && oneWordLeft(road) &&
                tabTo(road.shell, u"workspace-one-leave"_s);
       },
       enterAndNothingWaits, u"workspace-original-text"_s, {}, theCaretAtTheWordStraight},
      {"Protect all, one word refused",
       [](Road& road) {
         road.core.putInFront<RefusesTheFirstAnswer>();
         return aDocument(road, kTwoWaiting, u"de"_s);
       },
       protectAll, u"review-list"_s, {}},
      {"Connect in the local form", atTheLocalFormsAddress,
       [](Road& road) {
         press(Qt::Key_A, Qt::ControlModifier);
         type(road.fake.url());
         // On to the form's own Connect, which goes before anything past it.
         return enterOn(road.shell, u"connect-go"_s) &&
                within([&] { return road.shell.ground.home()->providers().front().connected(); });
       },
       u"connect-forget"_s, u"connect-form-local"_s},
      {"Connect in the local form, the room built again as it is pressed",
       [](Road& road) {
         if (!atTheLocalFormsAddress(road)) return false;
         press(Qt::Key_A, Qt::ControlModifier);
         type(road.fake.url());
         return tabTo(road.shell, u"connect-go"_s);
       },
       [](Road& road) {
         auto& held = road.core.putInFront<HoldsTheConnection>();
         // The app-wide state changes just as Connect goes off: the room is
         // built again with the keys on the button that its form disables
         // at once, as it connects.
         auto* go = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
         if (!go) return false;
         QObject whilePressed;
         QObject::connect(go, &QAbstractButton::released, &whilePressed,
                          [&road] { emit road.shell.ground.changed(); });
         if (!press(Qt::Key_Return) || !within([&] { return held.connection.answered(); })) return false;
         held.connection.letThrough();
         return within([&] { return road.shell.ground.home()->providers().front().connected(); });
       },
       u"connect-forget"_s, u"connect-form-local"_s,
       [](Road& road, QWidget*) {
         // Never in another provider's form on the way.
         QWidget* form = road.shell.find(u"connect-form-local"_s);
         return std::ranges::all_of(road.tookTheKeys, [form](const QPointer<QWidget>& control) {
           if (control && form->isAncestorOf(control)) return true;
           QString where = control ? control->objectName() : u"a control gone since"_s;
           for (QWidget* w = control; w; w = w->parentWidget()) {
             if (w->objectName().startsWith(u"connect-form-"_s)) where += u" of "_s + w->objectName();
           }
           qWarning("on the way: %s", qPrintable(where));
           return false;
         });
       }},
      {"unlocking with no document",
       [](Road& road) {
         if (!anEmptyWorkspace(road)) return false;
         const auto locked = testing::awaited(api::vaultLock());
         return locked && *locked && readAgain(road) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::vault; });
       },
       [](Road& road) {
         return unlockWithThePassphrase(road) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::workspace; });
       },
       u"the-way-in-add"_s, {}},
      {"unlocking from a document, and back to it",
       [](Road& road) {
         return aDocument(road, kLetter, u"en"_s) && lockedBeneathADocument(road) &&
                enterOn(road.shell, u"vault-fact"_s) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::vault; });
       },
       [](Road& road) {
         return unlockWithThePassphrase(road) &&
                within([&] { return road.shell.find(u"vault-search"_s) != nullptr; }) &&
                enterOn(road.shell, u"vault-back"_s) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::workspace; });
       },
       u"workspace-original-text"_s, {}},
      {"a kept document opened",
       [](Road& road) {
         if (!anEmptyWorkspace(road)) return false;
         const auto session = testing::awaited(api::openSession(std::nullopt, u"en"_s));
         if (!session || !*session) return false;
         const auto row = testing::awaited(api::conversationBegin(u"Rent"_s, **session));
         const auto read =
             testing::awaited(api::importDocument(**session, u"letter.txt"_s, kLetter.toUtf8(), DocumentKind::txt));
         if (!row || !*row || !read || !*read) return false;
         const auto kept = testing::awaited(api::keptDocuments((*row)->id()));
         if (!kept || !*kept || (*kept)->isEmpty() || !readAgain(road)) return false;
         const QString link = u"kept-%1-%2"_s.arg((*row)->id()).arg((*kept)->front().label());
         return enterOn(road.shell, u"settings-door"_s) && tabTo(road.shell, link);
       },
       [](Road& road) {
         return press(Qt::Key_Return) && within([&] {
                  return road.shell.state.documentIsPresent() && !road.shell.state.settingsOpen();
                });
       },
       u"workspace-original-text"_s, {}},
      {"a document added",
       [](Road& road) {
         const QString path = road.core.folder() + u"/letter.txt"_s;
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly) || file.write(kLetter.toUtf8()) <= 0) return false;
         road.shell.answers << path;
         road.shell.askedInAWindowOfItsOwn = true;
         return anEmptyWorkspace(road);
       },
       [](Road& road) {
         return enterOn(road.shell, u"the-way-in-add"_s) && enterOn(road.shell, u"new-session-language-en"_s) &&
                within([&] { return road.shell.state.documentIsPresent() && road.shell.find(u"acts-review"_s); });
       },
       u"workspace-original-text"_s, {}},
      {"a word answered in the walk's bubble",
       [](Road& road) { return aDocument(road, kTwoWaiting, u"de"_s) && theWalkAtItsBubble(road); },
       protectInTheBubble, u"word-protect"_s, {},
       [](Road& road, QWidget* focused) {
         // The bubble of the word after the one answered.
         const std::optional<Finding> shown = theWorkspace(road)->bubbleFinding();
         return shown && shown->span().start() != road.word->start() && notByTheSessionChip(road, focused);
       }},
      {"the last word answered in the walk's bubble",
       [](Road& road) {
         if (!aDocument(road, kTwoWaiting, u"de"_s) || !theWalkAtItsBubble(road) || !protectInTheBubble(road)) {
           return false;
         }
         std::optional<Finding> last;
         const bool atTheNext = within([&] {
           last = theWorkspace(road)->bubbleFinding();
           return last && focusedKey() == u"word-protect"_s;
         });
         if (!atTheNext) return false;
         road.word = last->span();
         return true;
       },
       [](Road& road) { return protectInTheBubble(road) && noWordWaitsNow(road); }, u"workspace-original-text"_s, {},
       theCaretAtTheWord},
      {"Escape on the walk's bubble",
       [](Road& road) { return aDocument(road, kTwoWaiting, u"de"_s) && theWalkAtItsBubble(road); },
       [](Road& road) {
         return press(Qt::Key_Escape) && within([&] { return theWorkspace(road)->bubble() == nullptr; });
       },
       u"workspace-original-text"_s, {}, theCaretAtTheWord},
      {"the review closed, opened by Review",
       [](Road& road) {
         return aDocument(road, kTwoWaiting, u"de"_s) && theWalkAtItsBubble(road) &&
                tabTo(road.shell, u"review-close"_s);
       },
       [](Road& road) { return press(Qt::Key_Return) && noPanelOpen(road); }, u"acts-review"_s, {}},
      {"the review closed, opened by the Safe column's band",
       [](Road& road) {
         return aDocument(road, kTwoWaiting, u"de"_s) && enterOn(road.shell, u"workspace-go-to-question"_s) &&
                within([&] { return road.shell.find(u"review-panel"_s) != nullptr; }) &&
                tabTo(road.shell, u"review-close"_s);
       },
       [](Road& road) { return press(Qt::Key_Return) && noPanelOpen(road); }, u"workspace-go-to-question"_s, {}},
      {"the review closed once what opened it went",
       [](Road& road) {
         return aDocument(road, kTwoWaiting, u"de"_s) && enterOn(road.shell, u"workspace-go-to-question"_s) &&
                enterOn(road.shell, u"review-all-protect"_s) && noWordWaitsNow(road) &&
                within([&] { return road.shell.find(u"workspace-go-to-question"_s) == nullptr; }) &&
                tabTo(road.shell, u"review-close"_s);
       },
       [](Road& road) { return press(Qt::Key_Return) && noPanelOpen(road); }, u"workspace-original-text"_s, {}},
      {"Reveal in Tokens",
       [](Road& road) { return aDocument(road, kTwoProtected, u"en"_s) && atTheFirstReveal(road); },
       [](Road& road) {
         Workbench* open = road.shell.state.workbench();
         return press(Qt::Key_Return) && within([&] { return open->revealed().contains(road.token); });
       },
       u"token-hide"_s, u"tokens-panel"_s,
       [](Road& road, QWidget* focused) {
         return tokenOfTheRow(focused) == road.token && straightThere()(road, focused);
       }},
      {"the core ending a reveal in Tokens",
       [](Road& road) {
         // The shortest reveal the core keeps, so that its own clock ends it.
         if (!aDocument(road, kTwoProtected, u"en"_s) || !revealFor(3) || !atTheFirstReveal(road)) return false;
         Workbench* open = road.shell.state.workbench();
         return press(Qt::Key_Return) && within([&] { return open->revealed().contains(road.token); }) &&
                tabTo(road.shell, u"token-hide"_s);
       },
       [](Road& road) {
         Workbench* open = road.shell.state.workbench();
         return within([&] { return open->revealed().isEmpty(); });
       },
       u"token-reveal"_s, u"tokens-panel"_s,
       [](Road& road, QWidget* focused) {
         return tokenOfTheRow(focused) == road.token && straightThere()(road, focused);
       }},
      {"Names pressed while Tokens is open",
       [](Road& road) {
         return aDocument(road, kTwoProtected, u"en"_s) && enterOn(road.shell, u"acts-tokens"_s) &&
                within([&] { return road.shell.find(u"tokens-panel"_s) != nullptr; }) &&
                tabTo(road.shell, u"acts-names"_s);
       },
       [](Road& road) {
         Workbench* open = road.shell.state.workbench();
         return press(Qt::Key_Return) && within([&] {
                  return open->openPanel() == OpenPanel::names && !road.shell.find(u"tokens-panel"_s) &&
                         theWorkspace(road)->sidePanel() && theWorkspace(road)->sidePanel()->isVisible();
                });
       },
       u"acts-names"_s, {}, straightThere()},
      {"an identity made",
       [](Road& road) {
         return anEmptyWorkspace(road) && theVaultScreen(road) && tabTo(road.shell, u"new-identity"_s);
       },
       [](Road& road) {
         if (!press(Qt::Key_Return) || !within([&] { return focusedKey() == u"identity-name"_s; })) return false;
         type(u"Nordstern"_s);
         return enterOn(road.shell, u"create-it"_s) &&
                within([&] { return road.shell.find(u"entity-detail"_s) != nullptr; });
       },
       u"rename-identity"_s, u"entity-detail"_s},
      {"a question asked with no document",
       [](Road& road) { return aQuestionTyped(road, u"When is the rent due?"_s); },
       [](Road& road) { return askedAlone(road, u"en"_s); }, u"safe-footer-choose"_s, {}},
      {"a question asked with no document, the Safe column folded",
       [](Road& road) { return aQuestionTyped(road, u"When is the rent due?"_s) && theSafeColumnFolded(road); },
       [](Road& road) { return askedAlone(road, u"en"_s, u"workspace-safe-rail"_s); }, u"workspace-question"_s, {}},
      {"a question asked with no document, a word of it waiting",
       [](Road& road) {
         aWordOfTheQuestionWaits(road.core);
         return aQuestionTyped(road, u"When is the rent due?"_s);
       },
       [](Road& road) {
         return askedAlone(road, u"en"_s) &&
                within([&] { return !road.shell.find(u"safe-footer-choose"_s)->isEnabled(); });
       },
       u"workspace-question"_s, {}},
      {"a question added beside a document, the Safe column folded", atTheAddOfAQuestionBesideAFoldedDocument,
       [](Road& road) { return theQuestionNowSaved(road, u"When is the rent due?"_s); }, u"workspace-question"_s, {},
       straightThere()},
      {"a question taken out beside a document, the Safe column folded",
       [](Road& road) {
         return atTheAddOfAQuestionBesideAFoldedDocument(road) &&
                theQuestionNowSaved(road, u"When is the rent due?"_s) &&
                tabTo(road.shell, u"workspace-question-take-out"_s);
       },
       [](Road& road) { return theQuestionNowSaved(road, QString()); }, u"workspace-question"_s, {}, straightThere()},
      {"a refused Enter in the sessions room", atTheEnterOfADamagedConversation,
       [](Road& road) {
         return press(Qt::Key_Return) &&
                within([&] { return road.shell.ground.trouble() && road.shell.find(u"sessions-trouble"_s); });
       },
       u"session-enter"_s, u"settings-panel"_s,
       [](Road& road, QWidget* focused) {
         return road.shell.find(road.row)->isAncestorOf(focused) && straightThere()(road, focused);
       }},
      {"a document that finishes opening behind the settings", aDocumentOnItsWayBehindTheSettings,
       theDocumentArrives, u"session-name"_s, u"settings-panel"_s, straightThere()},
      {"the settings closed over a document that came behind them", aDocumentOnItsWayBehindTheSettings,
       [](Road& road) {
         return theDocumentArrives(road) && within([] { return focusedKey() == u"session-name"_s; }) &&
                press(Qt::Key_Escape) &&
                within([&] { return !road.shell.state.settingsOpen() && !road.shell.find(u"settings-panel"_s); });
       },
       u"workspace-original-text"_s, {}, straightThere({u"session-name"_s})},
  };
  return cases;
}

}  // namespace

class FocusAfterAnActionTest : public testing::WindowRoadTestCase {
  Q_OBJECT

 private slots:
  void theKeysStayWhereTheUserIs_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("language");
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      for (std::size_t i = 0; i < everyCase().size(); ++i) {
        QTest::addRow("%s, %s", everyCase()[i].name, qPrintable(language)) << static_cast<int>(i) << language;
      }
    }
  }

  void theKeysStayWhereTheUserIs() {
    QFETCH(int, index);
    QFETCH(QString, language);
    const Case& c = everyCase()[static_cast<std::size_t>(index)];
    testing::speak(language);
    testing::TheWholeWindow whole;
    QVERIFY(whole.ready());
    Road road{whole.shell, core_, whole.fake};
    QVERIFY2(c.arrange(road), "the road to the action");
    // Heard as long as the road stands, however the test function ends.
    QObject tracing;
    connect(qApp, &QApplication::focusChanged, &tracing, [&road](QWidget*, QWidget* now) {
      if (!now) return;
      road.trace << now->objectName();
      road.tookTheKeys << now;
    });
    QVERIFY2(c.act(road), "the action");
    // The keys settle once the screens the action changed are shown.
    QTRY_COMPARE(focusedKey(), c.keys);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused->isVisible());
    QVERIFY(focused->isEnabled());
    if (!c.within.isEmpty()) QVERIFY(whole.shell.find(c.within)->isAncestorOf(focused));
    if (c.check) QVERIFY2(c.check(road, focused), "what else holds of the control with the keys");
    // And they stay there.
    QCoreApplication::processEvents();
    QCOMPARE(focusedKey(), c.keys);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::FocusAfterAnActionTest)
#include "focus_after_an_action_test.moc"
