// The screenshot tour: the program's window as a user meets it, in English
// and in Arabic, each view saved as a PNG of the whole window:
//
//   app_screenshot_tour OUT_DIR   writes OUT_DIR/{en,ar}/NN-name.png
//
// It starts the real core library in a temporary home of its own, dresses
// the application and builds the window as the program does, and ends with
// 1 when Qt warned of anything on the way. scripts/screenshots runs it on a
// virtual display; the test run runs it offscreen.
#include "application_dress.h"
#include "came_back_support.h"
#include "host_window.h"
#include "refused_documents_support.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"
#include "core/data_directory.h"
#include "core/going_to_a_word.h"
#include "core/kind_labels.h"
#include "core/marked_places.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "screens/chat/the_chat.h"
#include "screens/find/find_in_document.h"
#include "screens/first_run/first_run_screen.h"
#include "screens/names/name_review_panel.h"
#include "screens/review/review_panel.h"
#include "screens/review/why_sheet.h"
#include "screens/root/quillet_app.h"
#include "screens/send/send_sheet.h"
#include "screens/send/the_name_for_the_file.h"
#include "screens/shell/shell_state.h"
#include "screens/tokens/tokens_panel.h"
#include "screens/top_bar/profile_switcher.h"
#include "screens/top_bar/top_bar.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/workspace_screen.h"
#include "screens/workspace_bands/acts_bar.h"
#include "screens/workspace_bands/came_back_band.h"
#include "screens/workspace_bands/line_band.h"
#include "screens/workspace_bands/safe_footer.h"
#include "screens/workspace_bands/scan_band.h"
#include "screens/workspace_bands/the_question.h"
#include "screens/workspace_bands/the_way_in.h"
#include "screens/workspace_bands/three_parts_empty.h"
#include "support/core_replies.h"
#include "support/every_finding.h"
#include "support/real_core.h"
#include "widgets/bits/choice_bubble.h"
#include "widgets/conversation_view/conversation_view.h"
#include "widgets/document_text/original_text.h"
#include "widgets/file_selector/file_selector.h"
#include "widgets/language_list/the_language_of_a_new_session.h"
#include "widgets/overlay/overlay.h"
#include "widgets/the_way_back/the_reading.h"
#include "widgets/vault_forms/vault_key_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace quillet::app;

int warnings = 0;

// Offscreen, Qt's platform says for every window whose least size changes
// that it keeps no size hints: nothing of the app to mend, and no window
// manager there to read them.
bool offscreenSaysItKeepsNoSizeHints(const QString& message) {
  return QGuiApplication::platformName() == QLatin1StringView("offscreen") &&
         message == QLatin1StringView("This plugin does not support propagateSizeHints()");
}

void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (offscreenSaysItKeepsNoSizeHints(message)) return;
  if (type != QtDebugMsg && type != QtInfoMsg) ++warnings;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Everything the core or Qt would keep per user goes inside `home`; Qt's
// runtime folder too, which it wants private.
void liveIn(const QString& home) {
  testing::pointFoldersAt(home);
  const QString runtime = home + QStringLiteral("/runtime");
  QDir(home).mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

template <class T>
T finished(Task<T> task) {
  if (!QTest::qWaitFor([&] { return task.isDone(); }, testing::coreWaitMs)) qFatal("the core did not answer in time");
  if constexpr (!std::is_void_v<T>) return task.result();
}

template <class T>
T answered(const Pending<CallResult<T>>& pending) {
  const auto reply = testing::awaited(pending);
  if (!reply) qFatal("the core did not answer in time");
  if (!*reply) qFatal("%s", qPrintable(testing::describe(reply->error())));
  if constexpr (!std::is_void_v<T>) return **reply;
}

// The sentence the window shows when the core cannot make its data
// directory: here LOCALAPPDATA names a file.
QString theStartUpSentence(const QString& home) {
  const QString local = qEnvironmentVariable("LOCALAPPDATA");
  const QString file = home + QStringLiteral("/not-a-folder");
  QFile(file).open(QIODevice::WriteOnly);
  qputenv("LOCALAPPDATA", file.toLocal8Bit());
  const std::optional<QString> sentence = finished(setDefaultDataDirectory());
  qputenv("LOCALAPPDATA", local.toLocal8Bit());
  if (!sentence) qFatal("a data directory inside a file was taken");
  if (const auto again = finished(setDefaultDataDirectory())) qFatal("%s", qPrintable(*again));
  return *sentence;
}

void speak(const QString& language) {
  const HomeSnapshot home = answered(api::homeSnapshot());
  answered(api::saveSettings(withPreferences(home.settings(), {.language = language, .firstRunCompleted = false})));
}

struct View {
  QString name;
  std::function<QuilletApp*()> root;
  // What the view opens over the root's screens once they stand.
  std::function<void(QuilletApp&)> then = {};
};

QuilletApp* aRoot() { return new QuilletApp(std::nullopt); }

// The passphrase form where the vault screen will show it, typed into as
// the lists say; a null text leaves a field empty.
void aPassphraseForm(QuilletApp& root, VaultKeyForm::Mode mode, const QStringList& typed) {
  auto* form = new VaultKeyForm(sentences::current(), root.ground(), mode, {});
  form->setFixedWidth(440);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(form);
  row->addStretch(1);
  static_cast<QBoxLayout*>(root.screens()->layout())->insertLayout(0, row);
  const QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
  for (qsizetype i = 0; i < typed.size() && i < fields.size(); ++i) fields[i]->setText(typed[i]);
}

// The window with that root once its first refresh has come back (and the
// screens followed the language of the settings), saved whole.
bool shoot(const View& view, const QString& language, const QDir& folder) {
  runner::HostWindow window;
  QuilletApp* root = view.root();
  QSignalSpy refreshed(&root->ground(), &Ground::changed);
  window.embed(root);
  if (!QTest::qWaitFor([&] { return !refreshed.isEmpty(); }, testing::coreWaitMs))
    qFatal("the first refresh did not end");
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  if (view.then) {
    view.then(*root);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  if (QLocale::languageToCode(root->uiLocale().language()) != language) {
    std::fprintf(stderr, "%s: the window speaks %s, not %s\n", qPrintable(view.name),
                 qPrintable(root->uiLocale().name()), qPrintable(language));
    return false;
  }
  const QString path = folder.filePath(view.name + QStringLiteral(".png"));
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "%s could not be written\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

// The shell and the first run (10-…) ------------------------------------------

// Where the shell's files are written; set by main.
QString shellFiles;

QString aShellFile(const QString& name, const QByteArray& contents) {
  const QString path = shellFiles + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) qFatal("%s could not be written", qPrintable(path));
  return path;
}

void chooseOnTheFirstRun(QuilletApp& root, bool start) {
  auto* screen = root.findChild<FirstRunScreen*>();
  if (screen == nullptr) qFatal("no first run shown");
  screen->choose(QLocale::languageToCode(root.uiLocale().language()));
  if (start) screen->start();
}

// Past the first run, a file chosen for the way in and its language answered
// with English; the opening is left running.
Task<> aDocumentBegun(QuilletApp& root, const QString& path) {
  ShellState& shell = root.shell();
  finished(shell.finishFirstRun(QLocale::languageToCode(root.uiLocale().language()), false));
  shell.setFileSelector(FileSelector([path](QWidget*, const FileQuestion&) { return Pending<FileChoice>::done(FileChoice(path)); }));
  Task<> begun = shell.begin();
  // Asked only when no conversation gives the language.
  QWidget* english = nullptr;
  const auto askedOrGoing = [&] {
    english = root.window()->findChild<QWidget*>(QStringLiteral("new-session-language-en"));
    return english != nullptr || shell.opening() || begun.isDone();
  };
  if (!QTest::qWaitFor(askedOrGoing, testing::coreWaitMs)) qFatal("the document was not begun");
  if (english != nullptr) QTest::mouseClick(english, Qt::LeftButton);
  return begun;
}

// A long text, long enough to be read while the window is taken.
QByteArray aLongLetter() {
  QByteArray letter;
  for (int line = 0; line < 4000; ++line)
    letter += "Customer " + QByteArray::number(10000 + line) + " Anna Schneider paid DE89 3704 0044 0532 0130 00 on Friday.\n";
  return letter;
}

// --- The workspace -----------------------------------------------------------

// The workspace screen where the shell will show it, filling the window.
WorkspaceScreen* aWorkspace(QuilletApp& root, Workbench* workbench) {
  QWidget* screens = root.screens();
  auto* column = static_cast<QBoxLayout*>(screens->layout());
  column->setContentsMargins(0, 0, 0, 0);
  auto* screen = new WorkspaceScreen(sentences::current(), root.ground(), workbench, {}, standInParts(), screens);
  column->insertWidget(0, screen, 1);
  // The room below the start-up strip is the screen's now.
  column->setStretch(column->count() - 1, 0);
  return screen;
}

// A letter of two pages with names that wait, an IBAN and an address the
// core protects at once, read as the shell reads a new document.
Workbench* aTwoPageLetter(QuilletApp& root) {
  const QString letter = QStringLiteral(
      "Sehr geehrte Frau Anna Schneider,\n\n"
      "Ihre Zahlung ist bei der Bank eingegangen. Bitte bestätigen Sie die Angaben bis Freitag.\n"
      "IBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"
      "Rückfragen an anna.schneider@example.com\n"
      "\f"
      "Seite zwei: Anlage zur Zahlung\n\n"
      "Die Summe wurde von Peter Braun am Montag überwiesen.\n"
      "Mit freundlichen Grüßen\n");
  const QString pack = QStringLiteral("de");
  const quint32 session = answered(api::openSession(std::nullopt, pack));
  answered(api::importDocument(session, QStringLiteral("letter.txt"), letter.toUtf8(), DocumentKind::txt));
  auto* workbench = new Workbench(pack, std::nullopt, session, &root);
  finished(workbench->readTheScanThatArrivedWithIt());
  return workbench;
}

void untilThereIsABubble(const WorkspaceScreen& screen) {
  if (!QTest::qWaitFor([&] { return screen.bubble() != nullptr; }, testing::coreWaitMs)) qFatal("no bubble opened");
}

// The first waiting word tapped, its bubble open beside it.
void aTappedWord(QuilletApp& root) {
  WorkspaceScreen* screen = aWorkspace(root, aTwoPageLetter(root));
  QCoreApplication::processEvents();
  const QList<Finding> waiting = screen->workbench()->suggested();
  if (waiting.isEmpty()) qFatal("no word waits in the letter");
  OriginalText* text = screen->columns()->originalText();
  const std::vector<QRectF> boxes = text->boxesOf(waiting.front().span().start(), waiting.front().span().end());
  if (boxes.empty()) qFatal("the waiting word is not laid out");
  QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, boxes.front().center().toPoint());
  untilThereIsABubble(*screen);
}

// The review walk at its first word, the review panel beside the columns.
void theWalk(QuilletApp& root) {
  WorkspaceScreen* screen = aWorkspace(root, aTwoPageLetter(root));
  QCoreApplication::processEvents();
  screen->walk();
  untilThereIsABubble(*screen);
}

// The workspace's bands, acts bar and question box -----------------------

// A letter whose IBAN and address are protected at once and two of whose
// names wait, open in a Workbench that the root owns, its IBAN selected.
Workbench* aLetterOpenIn(QuilletApp& root) {
  const QString letter = QStringLiteral(
      "Dear Peter Braun,\nIBAN DE89 3704 0044 0532 0130 00\nanna.schneider@example.com\n");
  const quint32 session = answered(api::openSession(std::nullopt, QStringLiteral("de")));
  answered(api::importDocument(session, QStringLiteral("letter.txt"), letter.toUtf8(), DocumentKind::txt));
  auto* workbench = new Workbench(QStringLiteral("de"), std::nullopt, session, &root);
  finished(workbench->readTheScanThatArrivedWithIt());
  finished(workbench->setQuestion(QStringLiteral("Who pays to anna.schneider@example.com?")));
  const QString iban = QStringLiteral("DE89 3704 0044 0532 0130 00");
  const auto start = static_cast<quint32>(letter.indexOf(iban));
  finished(workbench->select(Span(start, start + static_cast<quint32>(iban.size()))));
  return workbench;
}

// `widget` over the whole page of the root's screens.
void coverTheScreens(QuilletApp& root, QWidget* widget) {
  auto* column = static_cast<QBoxLayout*>(root.screens()->layout());
  for (int i = 0; i < column->count(); ++i) column->setStretch(i, 0);
  column->insertWidget(0, widget, 1);
}

void theBandsAndTheActsBar(QuilletApp& root) {
  Workbench* workbench = aLetterOpenIn(root);
  const quillet::AppLocalizations& l = sentences::current();
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TheWayIn(l, {}, workbench));
  column->addWidget(new Band(l, *workbench, {}));
  column->addWidget(new CameBack(l, *workbench));
  column->addStretch(1);
  column->addWidget(new Said(l.tookBackTokens(QStringLiteral("__Q_7F3A_PERSON_1__"))));
  column->addWidget(new ActsBar(l, *workbench, {}, {}));
  column->addWidget(new TheQuestion(l, workbench, {}));
  column->addWidget(new SafeFooter(l, *workbench, root.ground(), {}));
  coverTheScreens(root, page);
}

void theThreePartsEmpty(QuilletApp& root) {
  coverTheScreens(root, new TheThreePartsEmpty(sentences::current(), [](const QString&) {}));
}

// A three-page document read in a profile of the unlocked vault, whose top
// bar stands over the page; the profile switcher opens over it when asked.
TopBar* aTopBarOverThreePages(QuilletApp& root) {
  const QString pages = QStringLiteral(
      "First page, for Peter Braun.\n\fSecond page, IBAN DE89 3704 0044 0532 0130 00.\n\fThird page.\n");
  // Made once for the whole tour, which keeps one vault.
  static const QString profile = [] {
    const QString made = answered(api::createProfile(QStringLiteral("Müller GmbH"), std::nullopt));
    answered(api::createProfile(QStringLiteral("Berg AG"), std::nullopt));
    return made;
  }();
  const quint32 session = answered(api::openSession(profile, QStringLiteral("de")));
  answered(api::importDocument(session, QStringLiteral("Lease of the garden house.txt"), pages.toUtf8(),
                               DocumentKind::txt));
  auto* workbench = new Workbench(QStringLiteral("de"), profile, session, &root);
  finished(workbench->readTheScanThatArrivedWithIt());
  finished(root.ground().refresh());
  TopBarActions actions;
  actions.toTheSettings = [] {};
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new TopBar(sentences::current(), workbench, root.ground(), std::move(actions));
  column->addWidget(bar);
  column->addStretch(1);
  coverTheScreens(root, page);
  return bar;
}

void theTopBar(QuilletApp& root) { aTopBarOverThreePages(root); }

void theProfileSwitcher(QuilletApp& root) {
  TopBar* bar = aTopBarOverThreePages(root);
  QCoreApplication::processEvents();
  bar->findChild<QWidget*>(QStringLiteral("profile-door"))->setFocus();
  QTest::keyClick(bar->findChild<QWidget*>(QStringLiteral("profile-door")), Qt::Key_Space);
}

// --- The chat and the conversation view ----------------------------------

// A bill in a conversation of its own with one exchange: a question that
// names the address, asked alone, and an answer that carries its token back.
struct AChat {
  quint32 session = 0;
  ConversationRow row;
};

AChat aChatAboutABill() {
  const QString email = QStringLiteral("faktura@example.se");
  const QString bill = QStringLiteral("Betala till IBAN SE45 5000 0000 0583 9825 7466 senast fredag.\nSvara till ") +
                       email + QStringLiteral("\n");
  const quint32 session = answered(api::openSession(std::nullopt, QStringLiteral("sv")));
  const ConversationRow begun = answered(api::conversationBegin(QStringLiteral("Hyra"), session));
  answered(api::importDocument(session, QStringLiteral("bill.txt"), bill.toUtf8(), DocumentKind::txt));
  if (!testing::answerEveryWaitingFinding(session, FindingAnswer::protect)) qFatal("the bill's words still wait");
  answered(api::setQuestion(session, QStringLiteral("Whom do I write to, ") + email + QStringLiteral("?")));
  const PayloadHandle handle = answered(api::buildTheQuestionAlone(session));
  const WorkspaceSnapshot read = answered(api::workspaceSnapshot(session));
  QString token;
  for (const TokenRow& row : read.tokens()) {
    if (row.kind() == Kind::email) token = row.token();
  }
  answered(api::ingestAnswer(handle, QStringLiteral("Write to ") + token + QStringLiteral(" by Friday.")));
  return {session, begun};
}

// The chat beside the start screen, its one exchange unfolded.
void theChatBeside(QuilletApp& root, Workbench& workbench) {
  auto* chat = new TheChat(sentences::current(), workbench, root.ground(), [] {});
  chat->setFixedWidth(440);
  chat->setMinimumHeight(700);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(chat);
  static_cast<QBoxLayout*>(root.screens()->layout())->insertLayout(0, row, 1);
  if (auto* show = chat->findChild<QAbstractButton*>(TheChat::showTheText(0))) show->click();
}


// ---- The review (views 50-…) --------------------------------------------------

const QString kLeaseUnderReview = QStringLiteral(
    "Mietvertrag\n\n"
    "Zwischen Anna Schneider, Lindenallee 4, 50667 Köln, und Peter Braun wird folgender Vertrag geschlossen.\n"
    "Die Miete geht auf das Konto IBAN DE89 3704 0044 0532 0130 00 bei der Sparkasse.\n"
    "Rückfragen an Maria Becker oder an anna.schneider@example.com.\n");

// The screens' own content put aside for a row of the view's own.
QHBoxLayout* aRowInPlaceOfTheScreens(QuilletApp& root) {
  for (QWidget* child : root.screens()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  static_cast<QBoxLayout*>(root.screens()->layout())->insertLayout(0, row, 1);
  return row;
}

// The lease opened as the shell opens a document, read with "de", the walk
// begun at its first waiting word; the Original column beside the review
// panel, and the walk's bubble by the word.
void theReviewWithItsWalk(QuilletApp& root) {
  const quint32 session = answered(api::openSession(std::nullopt, QStringLiteral("de")));
  answered(api::importDocument(session, QStringLiteral("lease.txt"), kLeaseUnderReview.toUtf8(), DocumentKind::txt));
  auto* workbench = new Workbench(QStringLiteral("de"), std::nullopt, session, &root);
  finished(workbench->readTheScanThatArrivedWithIt());
  workbench->openReview();
  const std::optional<Finding> focused = workbench->focusedFinding();
  if (!focused) qFatal("nothing waits in the lease");

  QHBoxLayout* row = aRowInPlaceOfTheScreens(root);
  auto* original = new OriginalText(sentences::current());
  original->setText(workbench->snapshot()->document().text());
  original->setMarks(textMarksOf(workbench->snapshot()->document().marks()));
  original->setFocusSpan(TextRange{focused->span().start(), focused->span().end()});
  row->addWidget(original, 1);
  row->addWidget(new ReviewPanel(sentences::current(), *workbench, 360));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();

  auto* bubble = new ChoiceBubble(sentences::current(), kindName(focused->kind()), focused->placeCount(),
                                  focused->reason(), &root);
  bubble->placeBy(original->anchor()->mapTo(&root, QPoint(0, 0)));
  bubble->show();
}

// The why sheet of a value the vault learned for this profile, as the core
// explains one, its other spelling unfolded.
void theWhySheetOfATaughtValue(QuilletApp& root) {
  const Explanation taught(QStringLiteral("You taught Quillet this value"),
                           {QStringLiteral("your vault knows this value"),
                            QStringLiteral("Kept in your vault since 15 Dec 2026")},
                           Kind::person, Scope::profile, QStringLiteral("This profile"), true,
                           QStringLiteral("__Q_A747_PERSON_027FCD1A__"), 1797349548, 1u, 1u,
                           {QStringLiteral("G. Lindqvist")}, 2, TaughtReach::thisProfile);
  showWhy(&root, sentences::current(), taught, QStringLiteral("Greta Lindqvist"), Span(0, 15), WhyActions{},
          std::nullopt);
  QCoreApplication::processEvents();
  if (Overlay* overlay = Overlay::topmostIn(root.window())) {
    if (auto* sheet = qobject_cast<WhySheet*>(overlay->card())) sheet->setSpellingsUnfolded(true);
  }
}

// The find box and the tokens panel ------------------------------------------

const QString kFindNote = QStringLiteral(
    "Die Firma Berg GmbH in Berlin.\nBerg ist ein H\u00FCgel. Am Berg wohnt niemand.\n"
    "IBAN DE89 3704 0044 0532 0130 00, Frau Anna Schneider.");

// The note opened as the shell opens a document, its second "Berg"
// protected for that place alone; the Workbench lives as long as the root.
Workbench* theFindNote(QuilletApp& root) {
  const quint32 session = answered(api::openSession(std::nullopt, QStringLiteral("de")));
  answered(api::importDocument(session, QStringLiteral("note.txt"), kFindNote.toUtf8(), DocumentKind::txt));
  const auto second = quint32(kFindNote.indexOf(QStringLiteral("Berg"), 20));
  answered(api::protect(session, Span(second, second + 4), Scope::once, Kind::person));
  auto* workbench = new Workbench(QStringLiteral("de"), std::nullopt, session, &root);
  finished(workbench->readTheScanThatArrivedWithIt());
  return workbench;
}

Task<> shownIn(OriginalText* view, Span span) {
  view->showOffset(span.start());
  co_return;
}

// The Original column as the workspace will hold it: the find box above the
// text, with "Berg" searched and the first place gone to.
QWidget* anOriginalColumn(Workbench& workbench) {
  auto* column = new QWidget();
  auto* lines = new QVBoxLayout(column);
  lines->setContentsMargins(24, 16, 24, 16);
  auto* text = new OriginalText(sentences::current());
  text->setText(workbench.snapshot()->document().text());
  text->setMarks(textMarksOf(workbench.snapshot()->document().marks()));
  auto* find = new FindInDocument(
      sentences::current(), workbench, [text](Span span) { return shownIn(text, span); }, [](const QString&) {});
  lines->addWidget(find);
  lines->addWidget(text, 1);
  QLineEdit* field = find->findChild<QLineEdit*>(QStringLiteral("find-field"));
  field->setText(QStringLiteral("Berg"));
  finished(find->search());
  QTest::mouseClick(find->findChild<QWidget*>(QStringLiteral("find-go")), Qt::LeftButton);
  return column;
}

void theFindBox(QuilletApp& root) {
  Workbench* workbench = theFindNote(root);
  static_cast<QBoxLayout*>(root.screens()->layout())->insertWidget(0, anOriginalColumn(*workbench), 1);
}

void theTokensPanel(QuilletApp& root) {
  Workbench* workbench = theFindNote(root);
  auto* row = new QHBoxLayout();
  row->addWidget(anOriginalColumn(*workbench), 1);
  auto* panel = new TokensPanel(sentences::current(), *workbench, 360);
  row->addWidget(panel);
  static_cast<QBoxLayout*>(root.screens()->layout())->insertLayout(0, row, 1);
  for (const TokenRow& token : workbench->snapshot()->tokens()) {
    if (token.token().contains(QStringLiteral("IBAN"))) finished(workbench->reveal(token.token()));
  }
}

// The names panel wants an unlocked vault with a list in it: it is made in a
// data directory of the view's own, so that the views after it meet the
// core as they would have; when the window goes, the core goes back.
void theNamesPanel(QuilletApp& root) {
  const QString language = QLocale::languageToCode(root.uiLocale().language());
  const QString before = answered(api::defaultDataDir());
  const QString own = QDir::homePath() + QStringLiteral("/names-tour-") + language;
  QDir().mkpath(own);
  answered(api::setDataDir(own));
  const QString passphrase = QStringLiteral("a passphrase of some length");
  answered(api::vaultCreateWithPassphrase(passphrase));
  speak(language);
  answered(api::addUserName(QStringLiteral("Lindqvist"), UserNameKind::family, false, QStringLiteral("en")));
  answered(api::addUserName(QStringLiteral("Nordstern"), UserNameKind::company, true, QStringLiteral("en")));
  const quint32 session = answered(api::openSession(std::nullopt, QStringLiteral("en")));
  const QString note = QStringLiteral("Meeting with Anna Brakvelt on Monday.\nBrakvelt pays the invoice.");
  answered(api::importDocument(session, QStringLiteral("meeting.txt"), note.toUtf8(), DocumentKind::txt));
  auto* workbench = new Workbench(QStringLiteral("en"), std::nullopt, session, &root);
  finished(workbench->readTheScanThatArrivedWithIt());
  finished(workbench->refreshUserNames());
  auto* panel = new NameReviewPanel(sentences::current(), *workbench, root.ground(), 380, [] {});
  panel->setMinimumHeight(690);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(panel);
  static_cast<QBoxLayout*>(root.screens()->layout())->insertLayout(0, row, 1);
  QObject::connect(panel, &QObject::destroyed, [before] {
    api::vaultLock();
    api::setDataDir(before);
  });
}

}  // namespace

// ---- The send sheet (views 90-…) ---------------------------------------------

// The send sheet over the start screen, for a letter two of whose names
// still wait.
void theSendSheet(QuilletApp& root) {
  Workbench* workbench = aLetterOpenIn(root);
  send_sheet::openTheSendSheet(&root, sentences::current(), root.ground(), *workbench, [] {});
  if (!QTest::qWaitFor([&] { return root.window()->findChild<SendSheet*>() != nullptr; }, testing::coreWaitMs))
    qFatal("the send sheet did not open");
}

// The name of a protected PDF asked for, a name typed in.
void theNameForTheFile(QuilletApp& root) {
  askForTheNameOfTheDocument(&root, sentences::current(), [](const QString& typed) {
    return send_sheet::protectedFileName(QString(), typed, QStringLiteral("Session 3"));
  });
  auto* field = root.window()->findChild<QLineEdit*>(QStringLiteral("the-name-for-the-file"));
  if (field == nullptr) qFatal("the name was not asked for");
  QTest::keyClicks(field, QStringLiteral("Lease 2026"));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: app_screenshot_tour OUT_DIR\n", stderr);
    return 2;
  }
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  liveIn(home.path());
  qInstallMessageHandler(countWarnings);
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication application(argc, argv);
  runner::dressTheApplication(application);

  if (const QString trouble = testing::startBridge(); !trouble.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(trouble));
    return 1;
  }
  const QString startUpSentence = theStartUpSentence(home.path());

  const auto back = testing::aLetterThatCameBack(QStringLiteral("Lease"), QStringLiteral("a passphrase of some length"));
  if (!back) return 1;
  const QString typed = QStringLiteral("correct horse");
  shellFiles = home.path();
  const AChat chat = aChatAboutABill();
  Workbench chatBench(QStringLiteral("sv"), std::nullopt, chat.session);
  finished(chatBench.readTheChat());
  const std::vector<View> views{
      {QStringLiteral("01-start"), aRoot},
      {QStringLiteral("02-start-up-trouble"), [&] { return new QuilletApp(startUpSentence); }},
      {QStringLiteral("03-new-session-language"), aRoot,
       [](QuilletApp& root) {
         askTheLanguageOfANewSession(&root, sentences::current(), root.ground());
       }},
      {QStringLiteral("04-passphrase-creating"), aRoot,
       [&](QuilletApp& root) {
         aPassphraseForm(root, VaultKeyForm::Mode::creating, {typed, typed.left(7)});
       }},
      {QStringLiteral("05-passphrase-unlocking"), aRoot,
       [&](QuilletApp& root) { aPassphraseForm(root, VaultKeyForm::Mode::unlocking, {typed}); }},
      {QStringLiteral("06-the-reading"), aRoot,
       [&](QuilletApp& root) {
         showTheReading(&root, sentences::current(), FileSelector(), back->document, QStringLiteral("letter.pdf"));
       }},
      {QStringLiteral("10-first-run"), aRoot},
      {QStringLiteral("11-first-run-chosen"), aRoot, [](QuilletApp& root) { chooseOnTheFirstRun(root, false); }},
      {QStringLiteral("12-first-run-vault-step"), aRoot, [](QuilletApp& root) { chooseOnTheFirstRun(root, true); }},
      {QStringLiteral("13-opening-progress"), aRoot,
       [](QuilletApp& root) { aDocumentBegun(root, aShellFile(QStringLiteral("long.txt"), aLongLetter())).detach(); }},
      {QStringLiteral("14-refusal-strip"), aRoot,
       [](QuilletApp& root) { finished(aDocumentBegun(root, aShellFile(QStringLiteral("scan.pdf"), testing::anImageOnlyPdf()))); }},
      {QStringLiteral("20-workspace-empty"), aRoot, [](QuilletApp& root) { aWorkspace(root, nullptr); }},
      {QStringLiteral("21-workspace-tapped-word"), aRoot, aTappedWord},
      {QStringLiteral("22-workspace-walk"), aRoot, theWalk},
      {QStringLiteral("30-bands-and-acts-bar"), aRoot, theBandsAndTheActsBar},
      {QStringLiteral("31-three-parts-empty"), aRoot, theThreePartsEmpty},
      {QStringLiteral("32-top-bar"), aRoot, theTopBar},
      {QStringLiteral("33-profile-switcher"), aRoot, theProfileSwitcher},
      {QStringLiteral("40-conversation-view"), aRoot,
       [&](QuilletApp& root) {
         const ConversationRow row = root.ground().rowOfSession(chat.row.id()).value_or(chat.row);
         conversation_view::showConversation(&root, sentences::current(), row, chat.session).detach();
         if (!QTest::qWaitFor([&] { return root.window()->findChild<ConversationView*>() != nullptr; }, testing::coreWaitMs))
           qFatal("the conversation was not shown");
       }},
      {QStringLiteral("41-the-chat"), aRoot, [&](QuilletApp& root) { theChatBeside(root, chatBench); }},
      {QStringLiteral("50-review-walk"), aRoot, theReviewWithItsWalk},
      {QStringLiteral("51-why-taught-value"), aRoot, theWhySheetOfATaughtValue},
      {QStringLiteral("60-find-in-document"), aRoot, theFindBox},
      {QStringLiteral("61-tokens-panel"), aRoot, theTokensPanel},
      {QStringLiteral("62-names-panel"), aRoot, theNamesPanel},
      {QStringLiteral("90-send-sheet"), aRoot, theSendSheet},
      {QStringLiteral("91-name-for-the-file"), aRoot, theNameForTheFile},
  };
  bool written = true;
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
    const QDir folder(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + language);
    if (!folder.mkpath(QStringLiteral("."))) return 2;
    speak(language);
    for (const View& view : views) written = shoot(view, language, folder) && written;
  }
  if (warnings > 0) std::fprintf(stderr, "Qt warned %d time(s) on the tour\n", warnings);
  return written && warnings == 0 ? 0 : 1;
}
