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

#include "bridge/api.h"
#include "bridge/settings_copies.h"
#include "core/data_directory.h"
#include "core/session_state/ground.h"
#include "screens/find/find_in_document.h"
#include "screens/names/name_review_panel.h"
#include "screens/root/quillet_app.h"
#include "screens/tokens/tokens_panel.h"
#include "core/marked_places.h"
#include "core/session_state/workbench.h"
#include "widgets/document_text/original_text.h"
#include "support/core_replies.h"
#include "support/real_core.h"
#include "widgets/file_selector/file_selector.h"
#include "widgets/language_list/the_language_of_a_new_session.h"
#include "widgets/the_way_back/the_reading.h"
#include "widgets/vault_forms/vault_key_form.h"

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
  answered(api::saveSettings(withPreferences(home.settings(), {.language = language})));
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
      {QStringLiteral("60-find-in-document"), aRoot, theFindBox},
      {QStringLiteral("61-tokens-panel"), aRoot, theTokensPanel},
      {QStringLiteral("62-names-panel"), aRoot, theNamesPanel},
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
