// The screenshot tour: the program's window as a user meets it, in English
// and in Arabic, each view saved as a PNG of the whole window:
//
//   app_screenshot_tour OUT_DIR   writes OUT_DIR/{en,ar}/NN-name.png
//
// in a 1280×720 window, the same views in a 1920×1080 one into
// OUT_DIR/{en,ar}/1920x1080/, and beside each set contact-sheet.png: every
// view scaled down in a grid with its name under it. Each view's layout is
// read and checked (layout_faults.h) and written, both sizes, into
// OUT_DIR/{en,ar}/layout.json (layout_json.h).
//
// It starts the real core library in a temporary home of its own, dresses
// the application and builds the window as the program does, and ends with
// 1 when Qt warned of anything on the way or the layout check found a
// fault, each said on standard error. scripts/screenshots runs it on a
// virtual display; the test run runs it offscreen.
#include "application_dress.h"
#include "came_back_support.h"
#include "contact_sheet.h"
#include "host_window.h"
#include "layout_faults.h"
#include "layout_json.h"
#include "layout_reading.h"
#include "refused_documents_support.h"
#include "window_capture.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"
#include "core/data_directory.h"
#include "core/going_to_a_word.h"
#include "core/kind_labels.h"
#include "core/marked_places.h"
#include "core/reveal_hold.h"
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
#include "screens/settings/settings_room.h"
#include "screens/settings/settings_screen.h"
#include "screens/top_bar/top_bar.h"
#include "screens/vault/entity_detail.h"
#include "screens/vault/vault_screen.h"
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
#include "support/damaged_files.h"
#include "support/every_finding.h"
#include "support/ground_read.h"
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
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace quillet::app;

int warnings = 0;

// Offscreen, Qt's platform says what it cannot do for a window: keep the
// size hints of one whose least size changes, raise a popup or let it grab
// the keyboard. Nothing of the app to mend: there is no window manager and
// no keyboard there.
bool offscreenSaysWhatItCannotDo(const QString& message) {
  return QGuiApplication::platformName() == QLatin1StringView("offscreen") &&
         (message == QLatin1StringView("This plugin does not support propagateSizeHints()") ||
          message == QLatin1StringView("This plugin does not support raise()") ||
          message == QLatin1StringView("This plugin does not support grabbing the keyboard"));
}

void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (offscreenSaysWhatItCannotDo(message)) return;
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
  // The workspace in its plain state (tour::ViewLayout::plain).
  bool plain = false;
};

QuilletApp* aRoot() { return new QuilletApp(std::nullopt); }

// The size the views are shot at now; set by main.
QSize shotSize;

// What the tour keeps of the views it shot in one language.
struct Shots {
  std::vector<tour::ViewLayout> layouts;
  int faults = 0;
};

// The window at `shotSize` with that root once its first refresh has come
// back (and the screens followed the language of the settings), saved whole
// with the menus it opened, and its layout read and checked.
bool shoot(const View& view, const QString& language, const QDir& folder, Shots& shots) {
  runner::HostWindow window;
  window.resize(shotSize);
  QuilletApp* root = view.root();
  window.embed(root);
  if (!testing::homeReadNotified(root->ground())) qFatal("the first refresh did not end");
  // A window that read its settings late speaks their language a moment
  // later; the view opens once it does.
  const auto speaks = [&] {
    return root->ground().home() && QLocale::languageToCode(root->uiLocale().language()) == language;
  };
  if (!QTest::qWaitFor(speaks, testing::coreWaitMs)) {
    std::fprintf(stderr, "%s: the window speaks %s, not %s\n", qPrintable(view.name),
                 qPrintable(root->uiLocale().name()), qPrintable(language));
    return false;
  }
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  if (view.then) {
    view.then(*root);
    // A part that grows asks its holders for room in turn, one round of
    // posted layout requests each: the picture is of the settled window.
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  const QString path = folder.filePath(view.name + QStringLiteral(".png"));
  if (!tour::aCapture(window).save(path)) {
    std::fprintf(stderr, "%s could not be written\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  std::fflush(stdout);
  tour::ViewLayout layout = tour::readLayout(view.name, window);
  layout.plain = view.plain;
  for (const QString& fault : tour::layoutFaults(layout)) {
    std::fprintf(stderr, "layout fault: %s %s %dx%d: %s\n", qPrintable(language), qPrintable(view.name),
                 shotSize.width(), shotSize.height(), qPrintable(fault));
    ++shots.faults;
  }
  shots.layouts.push_back(std::move(layout));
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
  FirstRunScreen* screen = nullptr;
  const auto shown = [&] { return (screen = root.findChild<FirstRunScreen*>()) != nullptr; };
  if (!QTest::qWaitFor(shown, testing::coreWaitMs)) qFatal("no first run shown");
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

// --- The workspace through the shell (20-…, 30-…, 41, 50-…, 60-…) ---------------
//
// Every view of the workspace is the shell's own: the first run left, a text
// chosen through the file question and read as the way in reads it, and the
// shell's WorkspaceScreen with its real parts around it.

// The screen the shell shows for its open document (or for none).
WorkspaceScreen* theShellsWorkspace(QuilletApp& root) {
  WorkspaceScreen* shown = nullptr;
  const auto there = [&] {
    for (WorkspaceScreen* screen : root.findChildren<WorkspaceScreen*>()) {
      if (screen->isVisible() && screen->workbench() == root.shell().workbench()) shown = screen;
    }
    return shown != nullptr;
  };
  if (!QTest::qWaitFor(there, testing::coreWaitMs)) qFatal("the shell shows no workspace");
  return shown;
}

void theFirstRunLeft(QuilletApp& root) {
  finished(root.shell().finishFirstRun(QLocale::languageToCode(root.uiLocale().language()), false));
}

// `text` chosen as the file `name` through the way in, its language `pack`
// when the shell asks; the workspace that shows it.
WorkspaceScreen* openedInTheShell(QuilletApp& root, const QString& name, const QString& text, const QString& pack) {
  theFirstRunLeft(root);
  ShellState& shell = root.shell();
  const QString path = aShellFile(name, text.toUtf8());
  shell.setFileSelector(FileSelector([path](QWidget*, const FileQuestion&) { return Pending<FileChoice>::done(FileChoice(path)); }));
  Task<> begun = shell.begin();
  QWidget* language = nullptr;
  const auto askedOrDone = [&] {
    language = root.window()->findChild<QWidget*>(QStringLiteral("new-session-language-") + pack);
    return language != nullptr || begun.isDone();
  };
  if (!QTest::qWaitFor(askedOrDone, testing::coreWaitMs)) qFatal("the document was not begun");
  if (language != nullptr) QTest::mouseClick(language, Qt::LeftButton);
  finished(std::move(begun));
  if (!shell.workbench()) qFatal("the shell opened no document: %s", qPrintable(shell.trouble().value_or(QString())));
  // An open conversation gives its own language, which may not be the text's.
  if (shell.workbench()->pack() != pack) finished(shell.workbench()->switchPack(pack));
  WorkspaceScreen* screen = theShellsWorkspace(root);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return screen;
}

void untilThereIsABubble(const WorkspaceScreen& screen) {
  if (!QTest::qWaitFor([&] { return screen.bubble() != nullptr; }, testing::coreWaitMs)) qFatal("no bubble opened");
}

// A letter of two pages with names that wait, an IBAN and an address the
// core protects at once.
const QString kTwoPageLetter = QStringLiteral(
    "Sehr geehrte Frau Anna Schneider,\n\n"
    "Ihre Zahlung ist bei der Bank eingegangen. Bitte bestätigen Sie die Angaben bis Freitag.\n"
    "IBAN DE89 3704 0044 0532 0130 00 von Peter Braun\n"
    "Rückfragen an anna.schneider@example.com\n"
    "\f"
    "Seite zwei: Anlage zur Zahlung\n\n"
    "Die Summe wurde von Peter Braun am Montag überwiesen.\n"
    "Mit freundlichen Grüßen\n");

// The letter beside what would leave of it, its chips shown, and the first
// waiting word tapped.
void aTappedWord(QuilletApp& root) {
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("letter.txt"), kTwoPageLetter, QStringLiteral("de"));
  screen->workbench()->showChips(true);
  // The columns share the width anew once the Safe one shows.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  const QList<Finding> waiting = screen->workbench()->suggested();
  if (waiting.isEmpty()) qFatal("no word waits in the letter");
  OriginalText* text = screen->columns()->originalText();
  const std::vector<QRectF> boxes = text->boxesOf(waiting.front().span().start(), waiting.front().span().end());
  if (boxes.empty()) qFatal("the waiting word is not laid out");
  QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, boxes.front().center().toPoint());
  untilThereIsABubble(*screen);
}

// The review walk at its first word, the review panel beside the columns.
void theWalkThrough(QuilletApp& root, const QString& name, const QString& text) {
  WorkspaceScreen* screen = openedInTheShell(root, name, text, QStringLiteral("de"));
  screen->walk();
  untilThereIsABubble(*screen);
}

void theWalk(QuilletApp& root) { theWalkThrough(root, QStringLiteral("letter.txt"), kTwoPageLetter); }

// An Arabic letter: both columns read it from the right, in either window.
const QString kArabicLetter = QStringLiteral(
    "السيد محمد العلي المحترم،\n\n"
    "تحية طيبة وبعد،\n"
    "نرجو تأكيد موعد التوقيع يوم الخميس في مكتبنا بشارع الملك فهد.\n"
    "هاتف: 0501234567\n"
    "البريد: m.alali@example.com\n\n"
    "مع خالص التحية،\n"
    "سارة الحربي\n");

void anArabicLetter(QuilletApp& root) {
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("letter-ar.txt"), kArabicLetter, QStringLiteral("ar"));
  screen->workbench()->showChips(true);
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// An Arabic note with nothing in it to protect: nothing is protected yet.
void anArabicNoteWithNothingProtected(QuilletApp& root) {
  const QString note = QStringLiteral(
      "ملاحظات الاجتماع\n\n"
      "نرجو تأكيد موعد التوقيع يوم الخميس في المكتب.\n"
      "تبدأ الجلسة في الصباح وتنتهي قبل الظهر.\n");
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("note-ar.txt"), note, QStringLiteral("ar"));
  if (!screen->workbench()->snapshot()->tokens().isEmpty()) qFatal("something in the note is protected");
}

// A bill in Arabic read in a German session: the scan band says that German
// does not read its script, and where to choose another language.
void anArabicTextInAGermanSession(QuilletApp& root) {
  const QString bill = QStringLiteral(
      "السيدة ليلى حداد المحترمة،\n"
      "شارع الملك فهد 12، الرياض 12345\n"
      "الرقم الضريبي: 300123456700003\n"
      "رقم العميل: 458812\n"
      "نرجو سداد الفاتورة قبل نهاية الشهر. للتواصل: laila.haddad@example.com\n");
  openedInTheShell(root, QStringLiteral("invoice.txt"), bill, QStringLiteral("de"));
}

const QString kLeaseUnderReview = QStringLiteral(
    "Mietvertrag\n\n"
    "Zwischen Anna Schneider, Lindenallee 4, 50667 Köln, und Peter Braun wird folgender Vertrag geschlossen.\n"
    "Die Miete geht auf das Konto IBAN DE89 3704 0044 0532 0130 00 bei der Sparkasse.\n"
    "Rückfragen an Maria Becker oder an anna.schneider@example.com.\n");

void theReviewWithItsWalk(QuilletApp& root) { theWalkThrough(root, QStringLiteral("lease.txt"), kLeaseUnderReview); }

// The review panel open beside the lease, no word gone to yet.
void theReviewPanel(QuilletApp& root) {
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("lease.txt"), kLeaseUnderReview, QStringLiteral("de"));
  screen->workbench()->openReview();
  const auto listed = [&] {
    auto* panel = root.findChild<ReviewPanel*>();
    return panel != nullptr && panel->isVisible() && !panel->rows().isEmpty();
  };
  if (!QTest::qWaitFor(listed, testing::coreWaitMs)) qFatal("the review panel lists no rows");
}

// The why sheet of a value the vault learned for this profile, as the core
// explains one, its other spelling unfolded, over the letter.
void theWhySheetOfATaughtValue(QuilletApp& root) {
  openedInTheShell(root, QStringLiteral("letter.txt"), kTwoPageLetter, QStringLiteral("de"));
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

// A letter with a question, its IBAN selected, a sentence in the said band.
void theBandsAndTheActsBar(QuilletApp& root) {
  const QString letter = QStringLiteral(
      "Dear Peter Braun,\nIBAN DE89 3704 0044 0532 0130 00\nanna.schneider@example.com\n");
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("letter.txt"), letter, QStringLiteral("de"));
  Workbench& workbench = *screen->workbench();
  finished(workbench.setQuestion(QStringLiteral("Who pays to anna.schneider@example.com?")));
  const QString iban = QStringLiteral("DE89 3704 0044 0532 0130 00");
  const auto start = static_cast<quint32>(letter.indexOf(iban));
  finished(workbench.select(Span(start, start + static_cast<quint32>(iban.size()))));
  screen->say(sentences::current().tookBackTokens(QStringLiteral("__Q_7F3A_PERSON_1__")));
}

void theEmptyWorkspace(QuilletApp& root) {
  theFirstRunLeft(root);
  theShellsWorkspace(root);
}

// The empty workspace with a question begun in its box.
void theThreePartsEmpty(QuilletApp& root) {
  theEmptyWorkspace(root);
  auto* field = root.findChild<QTextEdit*>();
  if (field == nullptr) qFatal("the empty workspace has no question box");
  field->setPlainText(QStringLiteral("Which of my rights as a tenant"));
}

// A three-page document read in a profile of the unlocked vault.
void aDocumentOfThreePages(QuilletApp& root) {
  // Made once for the whole tour, which keeps one vault.
  static const QString profile = [] {
    const QString made = answered(api::createProfile(QStringLiteral("Müller GmbH"), std::nullopt));
    answered(api::createProfile(QStringLiteral("Berg AG"), std::nullopt));
    return made;
  }();
  const QString pages = QStringLiteral(
      "First page, for Peter Braun.\n\fSecond page, IBAN DE89 3704 0044 0532 0130 00.\n\fThird page.\n");
  WorkspaceScreen* screen =
      openedInTheShell(root, QStringLiteral("Lease of the garden house.txt"), pages, QStringLiteral("de"));
  finished(screen->workbench()->switchProfile(profile));
  finished(root.ground().refresh());
}

void theTopBar(QuilletApp& root) { aDocumentOfThreePages(root); }

void theProfileSwitcher(QuilletApp& root) {
  aDocumentOfThreePages(root);
  QCoreApplication::processEvents();
  auto* door = root.findChild<QWidget*>(QStringLiteral("profile-door"));
  door->setFocus();
  QTest::keyClick(door, Qt::Key_Space);
}

// The PACK fact's menu open under it, where a press opens it, over the
// three-page document.
void thePackMenu(QuilletApp& root) {
  aDocumentOfThreePages(root);
  QCoreApplication::processEvents();
  auto* pack = root.findChild<QToolButton*>(QStringLiteral("pack-fact"));
  if (pack == nullptr || pack->menu() == nullptr) qFatal("the top bar has no PACK menu");
  QMenu* menu = pack->menu();
  // Its start edge under the fact's start edge, as the button places it.
  const int x = pack->layoutDirection() == Qt::RightToLeft ? pack->width() - menu->sizeHint().width() : 0;
  menu->popup(pack->mapToGlobal(QPoint(x, pack->height())));
  if (!QTest::qWaitFor([&] { return menu->isVisible(); }, testing::coreWaitMs)) qFatal("the PACK menu did not open");
}

// A question asked with no document, its one exchange answered and
// unfolded in the chat beside it.
void theChat(QuilletApp& root) {
  theFirstRunLeft(root);
  ShellState& shell = root.shell();
  const QString email = QStringLiteral("faktura@example.se");
  Task<> asked = shell.askWithNoDocument(QStringLiteral("Whom do I write to, ") + email + QStringLiteral("?"));
  QWidget* language = nullptr;
  const auto askedOrDone = [&] {
    language = root.window()->findChild<QWidget*>(QStringLiteral("new-session-language-sv"));
    return language != nullptr || asked.isDone();
  };
  if (!QTest::qWaitFor(askedOrDone, testing::coreWaitMs)) qFatal("the question was not asked");
  if (language != nullptr) QTest::mouseClick(language, Qt::LeftButton);
  finished(std::move(asked));
  Workbench* workbench = shell.workbench();
  if (workbench == nullptr) qFatal("no conversation for the question");
  const PayloadHandle handle = answered(api::buildTheQuestionAlone(workbench->session()));
  const WorkspaceSnapshot read = answered(api::workspaceSnapshot(workbench->session()));
  QString token;
  for (const TokenRow& row : read.tokens()) {
    if (row.kind() == Kind::email) token = row.token();
  }
  answered(api::ingestAnswer(handle, QStringLiteral("Write to ") + token + QStringLiteral(" by Friday.")));
  finished(workbench->readTheChat());
  workbench->openTheChat();
  QCoreApplication::processEvents();
  WorkspaceScreen* screen = theShellsWorkspace(root);
  if (auto* show = screen->findChild<QAbstractButton*>(TheChat::showTheText(0))) show->click();
}

// The find box and the tokens panel ------------------------------------------

const QString kFindNote = QStringLiteral(
    "Die Firma Berg GmbH in Berlin.\nBerg ist ein H\u00FCgel. Am Berg wohnt niemand.\n"
    "IBAN DE89 3704 0044 0532 0130 00, Frau Anna Schneider.");

// The note opened through the shell, its second "Berg" protected for that
// place alone.
WorkspaceScreen* theFindNote(QuilletApp& root) {
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("note.txt"), kFindNote, QStringLiteral("de"));
  Workbench& workbench = *screen->workbench();
  const auto second = quint32(kFindNote.indexOf(QStringLiteral("Berg"), 20));
  answered(api::protect(workbench.session(), Span(second, second + 4), Scope::once, Kind::person));
  finished(workbench.refresh());
  return screen;
}

// "Berg" searched and the first place gone to.
void theFindBox(QuilletApp& root) {
  WorkspaceScreen* screen = theFindNote(root);
  auto* find = screen->findChild<FindInDocument*>();
  if (find == nullptr) qFatal("the workspace has no find box");
  find->findChild<QLineEdit*>(QStringLiteral("find-field"))->setText(QStringLiteral("Berg"));
  finished(find->search());
  QTest::mouseClick(find->findChild<QWidget*>(QStringLiteral("find-go")), Qt::LeftButton);
}

// The tokens panel with the IBAN's value revealed.
void theTokensPanel(QuilletApp& root) {
  Workbench& workbench = *theFindNote(root)->workbench();
  workbench.openTokens(true);
  for (const TokenRow& token : workbench.snapshot()->tokens()) {
    if (token.token().contains(QStringLiteral("IBAN"))) finished(workbench.reveal(token.token()));
  }
}

// The tokens panel with a value revealed that takes two lines.
void theTokensPanelWithATwoLineValue(QuilletApp& root) {
  const QString name = QStringLiteral("Friederike Johanna von Oberndorff-Waldstein zu Lichtenau");
  const QString note = QStringLiteral("Die Vollmacht erhält ") + name + QStringLiteral(" am Montag.\n");
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("power.txt"), note, QStringLiteral("de"));
  Workbench& workbench = *screen->workbench();
  const auto start = quint32(note.indexOf(name));
  answered(api::protect(workbench.session(), Span(start, start + quint32(name.size())), Scope::once, Kind::person));
  finished(workbench.refresh());
  workbench.openTokens(true);
  for (const TokenRow& token : workbench.snapshot()->tokens()) {
    if (token.kind() == Kind::person) finished(workbench.reveal(token.token()));
  }
}

// The data directory a view left for one of its own, to go back to once the
// window is gone; empty when it is not away.
QString dataDirBeforeTheView;
const QString kTourPassphrase = QStringLiteral("a passphrase of some length");

// A view that wants a vault of its own, or none, lives in a data directory
// of its own, so that the views after it meet the core as they would have;
// main goes back once the window is gone. The settings there speak the
// window's language. Its path.
QString aDataDirectoryOfItsOwn(QuilletApp& root, const QString& name, bool withAVault) {
  const QString language = QLocale::languageToCode(root.uiLocale().language());
  dataDirBeforeTheView = answered(api::defaultDataDir());
  const QString own = QDir::homePath() + QLatin1Char('/') + name + QStringLiteral("-tour-") + language +
                      QLatin1Char('-') + QString::number(shotSize.width());
  QDir().mkpath(own);
  answered(api::setDataDir(own));
  if (withAVault) answered(api::vaultCreateWithPassphrase(kTourPassphrase));
  speak(language);
  return own;
}

// Back in the tour's own data directory, its vault unlocked again.
void backFromADataDirectoryOfItsOwn() {
  if (dataDirBeforeTheView.isEmpty()) return;
  if (answered(api::homeSnapshot()).vaultState() == VaultState::unlocked) answered(api::vaultLock());
  answered(api::setDataDir(std::exchange(dataDirBeforeTheView, QString())));
  answered(api::vaultUnlockWithPassphrase(kTourPassphrase));
}

// The names panel wants an unlocked vault with a list in it.
void theNamesPanel(QuilletApp& root) {
  aDataDirectoryOfItsOwn(root, QStringLiteral("names"), true);
  answered(api::addUserName(QStringLiteral("Lindqvist"), UserNameKind::family, false, QStringLiteral("en")));
  answered(api::addUserName(QStringLiteral("Nordstern"), UserNameKind::company, true, QStringLiteral("en")));
  finished(root.ground().refresh());
  const QString note = QStringLiteral("Meeting with Anna Brakvelt on Monday.\nBrakvelt pays the invoice.");
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("meeting.txt"), note, QStringLiteral("en"));
  finished(screen->workbench()->refreshUserNames());
  screen->workbench()->openNameReview();
  // The panel reads the words that may be names and the user's lists again
  // once it opens, and builds its rows anew when they come: the view is the
  // panel once both are read again and their rows shown.
  finished(screen->workbench()->refreshCandidates());
  finished(screen->workbench()->refreshUserNames());
  const auto shown = [&](const QString& key) {
    const QList<QWidget*> rows = root.findChildren<QWidget*>(key);
    return std::any_of(rows.cbegin(), rows.cend(), [](const QWidget* row) { return row->isVisible(); });
  };
  const auto listed = [&] {
    return shown(QStringLiteral("names-candidate")) &&
           (shown(QStringLiteral("names-list-head")) || shown(QStringLiteral("names-whole-names")));
  };
  if (!QTest::qWaitFor(listed, testing::coreWaitMs)) qFatal("the names panel shows no rows");
}

// --- The vault screen (70-…) ----------------------------------------------------
//
// Each in a data directory of its own: no vault, a locked one, and one with
// three identities, two profiles, their values and two label rules.

// The vault screen the shell shows.
VaultScreen* theShellsVaultScreen(QuilletApp& root) {
  VaultScreen* shown = nullptr;
  const auto there = [&] {
    for (VaultScreen* screen : root.findChildren<VaultScreen*>()) {
      if (screen->isVisible()) shown = screen;
    }
    return shown != nullptr;
  };
  if (!QTest::qWaitFor(there, testing::coreWaitMs)) qFatal("the shell shows no vault screen");
  return shown;
}

// The vault screen in a data directory called `name`, with no vault or
// with a locked one.
void aClosedVaultScreen(QuilletApp& root, const QString& name, bool locked) {
  aDataDirectoryOfItsOwn(root, name, locked);
  if (locked) answered(api::vaultLock());
  theFirstRunLeft(root);
  finished(root.ground().refresh());
  theShellsVaultScreen(root);
}

void theVaultScreenWithNoVault(QuilletApp& root) { aClosedVaultScreen(root, QStringLiteral("no-vault"), false); }

void theVaultScreenLocked(QuilletApp& root) { aClosedVaultScreen(root, QStringLiteral("locked-vault"), true); }

// The passphrase form as the vault screen shows it, with no vault
// (creating) or a locked one (unlocking), typed into as the list says.
void aPassphraseForm(QuilletApp& root, VaultKeyForm::Mode mode, const QStringList& typed) {
  const bool locked = mode == VaultKeyForm::Mode::unlocking;
  aClosedVaultScreen(root, locked ? QStringLiteral("passphrase-unlocking") : QStringLiteral("passphrase-creating"),
                     locked);
  VaultKeyForm* form = nullptr;
  const auto shown = [&] {
    form = root.findChild<VaultKeyForm*>();
    return form != nullptr && form->isVisible();
  };
  if (!QTest::qWaitFor(shown, testing::coreWaitMs)) qFatal("the vault screen shows no passphrase form");
  const QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
  for (qsizetype i = 0; i < typed.size() && i < fields.size(); ++i) fields[i]->setText(typed[i]);
}

// What the vault of three identities holds that a view opens.
struct ThreeIdentities {
  quint32 anna = 0;
  quint32 annasName = 0;
};

ThreeIdentities threeIdentities() {
  const QString nordstern = answered(api::createProfile(QStringLiteral("Nordstern GmbH"), std::nullopt));
  answered(api::createProfile(QStringLiteral("Berg AG"), std::nullopt));
  ThreeIdentities made;
  made.anna = answered(api::createEntity(EntityKind::person, QStringLiteral("Anna Schneider"), std::nullopt));
  made.annasName = answered(
      api::setValue(made.anna, std::nullopt, Kind::person, QStringLiteral("Anna Schneider"), Policy::always));
  answered(api::addValueAlias(made.anna, made.annasName, QStringLiteral("A. Schneider")));
  answered(api::setValue(made.anna, std::nullopt, Kind::email, QStringLiteral("anna.schneider@example.com"),
                         Policy::always));
  answered(api::setValue(made.anna, std::nullopt, Kind::iban, QStringLiteral("DE89 3704 0044 0532 0130 00"),
                         Policy::suggest));
  const quint32 company = answered(api::createEntity(EntityKind::company, QStringLiteral("Nordstern GmbH"), nordstern));
  answered(api::setValue(company, std::nullopt, Kind::company, QStringLiteral("Nordstern GmbH"), Policy::always));
  answered(api::setValue(company, std::nullopt, Kind::customerNo, QStringLiteral("KD-20417"), Policy::always));
  const quint32 client = answered(api::createEntity(EntityKind::client, QStringLiteral("Peter Braun"), std::nullopt));
  answered(api::setValue(client, std::nullopt, Kind::person, QStringLiteral("Peter Braun"), Policy::suggest));
  answered(api::teachLabelRule(QStringLiteral("Kundennummer"), Kind::customerNo, std::nullopt));
  answered(api::teachLabelRule(QStringLiteral("Aktenzeichen"), Kind::contract, nordstern));
  return made;
}

// The vault screen over the list of the three identities, in a data
// directory called `name`.
std::pair<VaultScreen*, ThreeIdentities> theVaultOfThreeIdentities(QuilletApp& root, const QString& name) {
  aDataDirectoryOfItsOwn(root, name, true);
  const ThreeIdentities made = threeIdentities();
  theFirstRunLeft(root);
  finished(root.ground().refresh());
  root.shell().openTheVault();
  VaultScreen* screen = theShellsVaultScreen(root);
  // Listed on the screen, not only found: Ground tells the screen once the
  // rules read after the search are in too.
  const auto listed = [&] {
    const auto* list = screen->findChild<QListView*>(QStringLiteral("identity-list"));
    return list != nullptr && list->isVisible() && list->model()->rowCount() == 3;
  };
  if (!QTest::qWaitFor(listed, testing::coreWaitMs)) qFatal("the vault screen lists no three identities");
  return {screen, made};
}

void theVaultScreenUnlocked(QuilletApp& root) { theVaultOfThreeIdentities(root, QStringLiteral("vault")); }

// Anna Schneider's identity open, her name revealed with its other spelling.
void anIdentityWithARevealedValue(QuilletApp& root) {
  const auto [screen, made] = theVaultOfThreeIdentities(root, QStringLiteral("vault-identity"));
  finished(screen->openEntity(made.anna));
  if (screen->detail() == nullptr) qFatal("the identity was not opened");
  finished(screen->detail()->hold().reveal(made.anna, made.annasName));
}

// --- The settings panel (80-…) ----------------------------------------------------

// The settings panel at `room` over the empty workspace.
void theSettingsAt(QuilletApp& root, SettingsRoom room) {
  theEmptyWorkspace(root);
  root.shell().toggleSettings(room);
  const auto open = [&] {
    auto* panel = root.findChild<SettingsScreen*>();
    return panel != nullptr && panel->isVisible() && panel->room() == room;
  };
  if (!QTest::qWaitFor(open, testing::coreWaitMs)) qFatal("the settings panel did not open");
}

// --- Closing the window (15) ---------------------------------------------------

// The window closed while a keep fails again: a document kept in a
// conversation, a word of it protected by hand while a folder stands where
// the conversation's file is written.
void theQuitQuestion(QuilletApp& root) {
  const QString dataDir = aDataDirectoryOfItsOwn(root, QStringLiteral("quit"), true);
  finished(root.ground().refresh());
  const QString letter = QStringLiteral("Dear Anna Schneider,\nplease pay the rent by Friday.\n");
  Workbench* workbench = openedInTheShell(root, QStringLiteral("letter.txt"), letter, QStringLiteral("en"))->workbench();
  const std::optional<quint32> open = answered(api::conversationOpen());
  if (!open || !testing::aFolderWhereTheKeepWrites(dataDir, *open)) qFatal("the keep is not kept from writing");
  const auto rent = static_cast<quint32>(letter.indexOf(QStringLiteral("rent")));
  finished(workbench->select(Span(rent, rent + 4)));
  finished(workbench->protectSelection(Kind::custom));
  root.window()->close();
  const auto asked = [&] {
    auto* question = root.window()->findChild<QWidget*>(QStringLiteral("quit-with-changes-not-saved"));
    return question != nullptr && question->isVisible();
  };
  if (!QTest::qWaitFor(asked, testing::coreWaitMs)) qFatal("closing the window asked nothing");
  // Taken away at once: the tour's own data directory is set again after
  // this view, which a keep that still failed would refuse.
  if (!testing::noFolderWhereTheKeepWrites(dataDir, *open)) qFatal("the folder in the keep's way stayed");
}

// --- The settings panel, continued (85) -----------------------------------------

// The sessions room where one session's file was damaged while the vault
// was shut: its row says why it shows nothing, the other is whole.
void aSessionThatCannotBeRead(QuilletApp& root) {
  const QString dataDir = aDataDirectoryOfItsOwn(root, QStringLiteral("unreadable"), true);
  std::optional<quint32> damaged;
  for (const QString& name : {QStringLiteral("Rent"), QStringLiteral("Lease")}) {
    const quint32 session = answered(api::openSession(std::nullopt, QStringLiteral("en")));
    const ConversationRow row = answered(api::conversationBegin(name, session));
    answered(api::importDocument(session, name + QStringLiteral(".txt"),
                                 QByteArrayLiteral("Dear Anna Schneider,\nthe rent is due on Friday.\n"),
                                 DocumentKind::txt));
    answered(api::closeSession(session));
    if (!damaged) damaged = row.id();
  }
  answered(api::vaultLock());
  if (!testing::flipBytes(testing::sessionFile(dataDir, *damaged))) qFatal("the session's file was not damaged");
  answered(api::vaultUnlockWithPassphrase(kTourPassphrase));
  finished(root.ground().refresh());
  theSettingsAt(root, SettingsRoom::sessions);
  // Scrolled to the row that says why, as a user reading down would see it.
  auto* why = root.findChild<QWidget*>(QStringLiteral("session-unread"));
  QScrollArea* scroll = nullptr;
  for (QWidget* up = why; up != nullptr && scroll == nullptr; up = up->parentWidget()) {
    scroll = qobject_cast<QScrollArea*>(up);
  }
  if (why == nullptr || scroll == nullptr) qFatal("the sessions room says nothing of the damaged session");
  QCoreApplication::sendPostedEvents();
  scroll->ensureWidgetVisible(why);
}

}  // namespace

// ---- The send sheet (views 90-…) ---------------------------------------------

// The send sheet over the workspace, for a letter two of whose names still
// wait.
void theSendSheet(QuilletApp& root) {
  const QString letter = QStringLiteral(
      "Dear Peter Braun,\nIBAN DE89 3704 0044 0532 0130 00\nanna.schneider@example.com\n");
  WorkspaceScreen* screen = openedInTheShell(root, QStringLiteral("letter.txt"), letter, QStringLiteral("de"));
  Workbench* workbench = screen->workbench();
  finished(workbench->setQuestion(QStringLiteral("Who pays to anna.schneider@example.com?")));
  send_sheet::openTheSendSheet(screen, sentences::current(), root.ground(), *workbench, [] {});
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
      {QStringLiteral("15-quit-question"), aRoot, theQuitQuestion},
      {QStringLiteral("20-workspace-empty"), aRoot, theEmptyWorkspace},
      {QStringLiteral("21-workspace-tapped-word"), aRoot, aTappedWord, true},
      {QStringLiteral("22-workspace-walk"), aRoot, theWalk},
      {QStringLiteral("23-workspace-arabic-document"), aRoot, anArabicLetter, true},
      {QStringLiteral("24-arabic-in-a-german-session"), aRoot, anArabicTextInAGermanSession},
      {QStringLiteral("25-arabic-document-nothing-protected"), aRoot, anArabicNoteWithNothingProtected, true},
      {QStringLiteral("30-bands-and-acts-bar"), aRoot, theBandsAndTheActsBar},
      {QStringLiteral("31-three-parts-empty"), aRoot, theThreePartsEmpty},
      {QStringLiteral("32-top-bar"), aRoot, theTopBar, true},
      {QStringLiteral("33-profile-switcher"), aRoot, theProfileSwitcher, true},
      {QStringLiteral("34-pack-menu"), aRoot, thePackMenu, true},
      {QStringLiteral("40-conversation-view"), aRoot,
       [&](QuilletApp& root) {
         const ConversationRow row = root.ground().rowOfSession(chat.row.id()).value_or(chat.row);
         conversation_view::showConversation(&root, sentences::current(), row, chat.session).detach();
         if (!QTest::qWaitFor([&] { return root.window()->findChild<ConversationView*>() != nullptr; }, testing::coreWaitMs))
           qFatal("the conversation was not shown");
       }},
      {QStringLiteral("41-the-chat"), aRoot, theChat},
      {QStringLiteral("50-review-walk"), aRoot, theReviewWithItsWalk},
      {QStringLiteral("51-why-taught-value"), aRoot, theWhySheetOfATaughtValue, true},
      {QStringLiteral("52-review-panel"), aRoot, theReviewPanel},
      {QStringLiteral("60-find-in-document"), aRoot, theFindBox},
      {QStringLiteral("61-tokens-panel"), aRoot, theTokensPanel},
      {QStringLiteral("62-names-panel"), aRoot, theNamesPanel},
      {QStringLiteral("63-tokens-two-line-value"), aRoot, theTokensPanelWithATwoLineValue},
      {QStringLiteral("70-vault-none"), aRoot, theVaultScreenWithNoVault},
      {QStringLiteral("71-vault-locked"), aRoot, theVaultScreenLocked},
      {QStringLiteral("72-vault-unlocked"), aRoot, theVaultScreenUnlocked},
      {QStringLiteral("73-vault-identity-revealed"), aRoot, anIdentityWithARevealedValue},
      {QStringLiteral("80-settings-ai"), aRoot, [](QuilletApp& root) { theSettingsAt(root, SettingsRoom::ai); }},
      {QStringLiteral("81-settings-privacy"), aRoot,
       [](QuilletApp& root) { theSettingsAt(root, SettingsRoom::privacy); }},
      {QStringLiteral("82-settings-vault"), aRoot, [](QuilletApp& root) { theSettingsAt(root, SettingsRoom::vault); }},
      {QStringLiteral("83-settings-language"), aRoot,
       [](QuilletApp& root) { theSettingsAt(root, SettingsRoom::language); }},
      {QStringLiteral("84-settings-sessions"), aRoot,
       [](QuilletApp& root) { theSettingsAt(root, SettingsRoom::sessions); }},
      {QStringLiteral("85-settings-session-unreadable"), aRoot, aSessionThatCannotBeRead},
      {QStringLiteral("90-send-sheet"), aRoot, theSendSheet},
      {QStringLiteral("91-name-for-the-file"), aRoot, theNameForTheFile},
  };
  // The window as it opens, and as large as a common screen.
  const std::vector<QSize> sizes{tour::kSmallestWindow, QSize(1920, 1080)};
  bool written = true;
  int faults = 0;
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
    const QDir folder(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + language);
    Shots shots;
    for (const QSize size : sizes) {
      const QDir sized(size == tour::kSmallestWindow
                           ? folder.path()
                           : folder.filePath(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
      if (!sized.mkpath(QStringLiteral("."))) return 2;
      shotSize = size;
      speak(language);
      QStringList shot;
      for (const View& view : views) {
        if (shoot(view, language, sized, shots)) {
          shot << view.name;
        } else {
          written = false;
        }
        backFromADataDirectoryOfItsOwn();
      }
      written = tour::aContactSheet(sized, shot) && written;
    }
    QFile json(folder.filePath(QStringLiteral("layout.json")));
    if (!json.open(QIODevice::WriteOnly) || json.write(tour::layoutJson(shots.layouts)) < 0) {
      std::fprintf(stderr, "%s could not be written\n", qPrintable(json.fileName()));
      written = false;
    }
    faults += shots.faults;
  }
  if (warnings > 0) std::fprintf(stderr, "Qt warned %d time(s) on the tour\n", warnings);
  if (faults > 0) std::fprintf(stderr, "the layout check found %d fault(s)\n", faults);
  return written && warnings == 0 && faults == 0 ? 0 : 1;
}
