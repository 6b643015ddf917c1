// The send sheet on the real core, over a plain window: nothing to send;
// suggestions still open, where a way out steps aside to the waiting word;
// the protected text copied, also twice, with a conversation begun on the
// way, its button keeping its place; a protected PDF saved under the name asked for and read back, or
// refused without an answer page; the direct door with two providers, with
// none, with and without a way to the settings; a provider asked through the
// loopback fake, also while the sheet is closed during a slow answer; the
// name dialog; and the sheet opening with the safe column opened behind it.
#include "screens/send/send_sheet.h"

#include "controls_support.h"
#include "core/protected_pdf/file_names.h"
#include "core/protected_pdf/our_own_lines.h"
#include "core/sentences.h"
#include "core/session_state/chat_flows.h"
#include "core/session_state/ground.h"
#include "core/session_state/kept_documents.h"
#include "core/session_state/what_may_leave.h"
#include "core/session_state/workbench.h"
#include "core/the_clipboard.h"
#include "open_workbench_support.h"
#include "screens/chat/the_chat.h"
#include "screens/send/the_name_for_the_file.h"
#include "support/every_finding.h"
#include "support/fake_provider.h"
#include "support/real_core.h"
#include "support/the_bill.h"
#include "support/what_is_cut.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/restored_text.h"
#include "widgets/bits/the_model_that_answers.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kPassphrase = u"a passphrase of some length"_s;
using testing::kBill;
using testing::kEmail;
using testing::kIban;

// A letter in Arabic with a name and an address to protect.
const QString kArabicBill = u"السيدة ليلى حداد المحترمة،\nللتواصل: laila.haddad@example.com\n"_s;

// The words of a text by their letters alone: as the core reads them back
// from a PDF, in the forms they were drawn with, without the marks over
// them, and without the separators between the parts of a line.
QStringList lettersOfWords(const QString& text) {
  QStringList words;
  for (const QString& word : text.normalized(QString::NormalizationForm_KC).split(QRegularExpression(u"\\s+"_s))) {
    QString letters;
    for (const QChar ch : word) {
      if (ch.isLetterOrNumber()) letters += ch;
    }
    if (!letters.isEmpty()) words << letters;
  }
  return words;
}

// Names the case of a table in the log, so that a failure says which.
void theCase(const char* name) { qInfo("case: %s", name); }

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

template <class T>
bool waitFor(T& task) {
  return QTest::qWaitFor([&] { return task.isDone(); }, testing::coreWaitMs);
}

// What the core would let leave now.
std::optional<PayloadView> payloadNow(quint32 session) {
  const auto payload = testing::awaited(api::payloadToTakeOut(session));
  if (!payload || !*payload) return std::nullopt;
  return **payload;
}

// The sheet's whole buildup: the state objects, a plain window it opens
// over, and what it closed with.
struct Bench {
  Ground ground;
  std::unique_ptr<Workbench> workbench;
  QWidget window;
  std::optional<Task<std::optional<bool>>> closed;
  int settingsOpened = 0;

  SendSheet* sheet() const { return window.findChild<SendSheet*>(); }
  template <class T = QWidget>
  T* the(const QString& key) const {
    SendSheet* shown = sheet();
    return shown ? shown->findChild<T*>(key) : nullptr;
  }
  QButton* button(const QString& key) const { return the<QButton>(key); }
  QString text(const QString& key) const {
    const auto* label = the<QLabel>(key);
    return label && label->isVisibleTo(sheet()) ? label->text() : QString();
  }
  QList<QButton*> sendButtons() const {
    QList<QButton*> buttons;
    for (QButton* button : sheet()->findChildren<QButton*>()) {
      if (button->objectName().startsWith(u"send-sheet-send-"_s)) buttons << button;
    }
    return buttons;
  }
  bool isClosed() const { return closed && closed->isDone(); }
  std::optional<bool> result() const { return closed->result(); }

  // Opens the sheet, with a way to the settings when asked.
  bool open(bool withSettings = false) {
    std::function<void()> settings;
    if (withSettings) settings = [this] { ++settingsOpened; };
    closed.emplace(send_sheet::theWayToTheDoors(&window, sentences::current(), &ground, workbench.get(), settings));
    return QTest::qWaitFor([&] { return sheet() != nullptr; }, testing::coreWaitMs);
  }

  // Opens the sheet and asks for a protected PDF: the field of the name
  // dialog that comes, or null when none came.
  QLineEdit* askForAPdf() {
    if (!open()) return nullptr;
    button(u"send-sheet-save"_s)->click();
    QLineEdit* field = nullptr;
    const bool asked = QTest::qWaitFor(
        [&] { return (field = window.findChild<QLineEdit*>(u"the-name-for-the-file"_s)) != nullptr; },
        testing::coreWaitMs);
    return asked ? field : nullptr;
  }
};

}  // namespace

class SendSheetTest : public QObject {
  Q_OBJECT

  testing::RealCore core_;
  // The day in the names of the protected PDFs, the same before and after
  // midnight.
  const protected_pdf::NamingDayFixed namingDay_{QDate(2031, 12, 31)};

  // A text read with `pack` in a window of its own; every waiting word
  // answered unless `answer` is false; a vault made and left unlocked when
  // `unlocked`, with no conversation open. Null when a step failed.
  std::unique_ptr<Bench> aBench(const QString& text, bool answer = true, bool unlocked = false,
                                const QString& pack = u"sv"_s) {
    auto bench = std::make_unique<Bench>();
    // Read while the vault is locked, the document is kept in no
    // conversation: the first way out begins one.
    if (unlocked && !testing::aLockedVault(kPassphrase)) return nullptr;
    bench->workbench = text.isEmpty() ? testing::aWorkbenchWithNothingIn(pack) : testing::aWorkbenchOver(text, pack);
    if (!bench->workbench) return nullptr;
    if (unlocked) {
      const auto opened = testing::awaited(api::vaultUnlockWithPassphrase(kPassphrase));
      if (!opened || !*opened) return nullptr;
    }
    if (answer && !text.isEmpty() &&
        !testing::answerEveryWaitingFinding(bench->workbench->session(), FindingAnswer::protect)) {
      return nullptr;
    }
    auto read = bench->workbench->refresh();
    auto home = bench->ground.refresh();
    if (!waitFor(read) || !waitFor(home)) return nullptr;
    bench->window.resize(1000, 900);
    bench->window.show();
    if (!QTest::qWaitForWindowExposed(&bench->window)) return nullptr;
    return bench;
  }

  static bool connectTheFake(Bench& bench, const testing::FakeProvider& fake) {
    const auto row = testing::awaited(api::connectProvider(ProviderId(u"openai"_s), QString(), fake.url(), std::nullopt));
    if (!row || !*row || !(*row)->connected()) return false;
    auto home = bench.ground.refresh();
    return waitFor(home);
  }

private slots:
  void initTestCase() { QVERIFY(core_.start()); }
  void init() {
    QVERIFY(core_.beginTest());
    QGuiApplication::clipboard()->setText(u"what was there before"_s);
  }
  void cleanup() {
    // Held for the run when no vault is open: undone here.
    for (const QString& id : {u"openai"_s, u"deepseek"_s}) {
      (void)testing::awaited(api::disconnectProvider(ProviderId(id)));
    }
    QVERIFY(core_.endTest());
  }

  // Without a document nothing can leave: every way out is disabled.
  void nothingToSend() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto bench = aBench(QString());
    QVERIFY(bench);
    QVERIFY(connectTheFake(*bench, fake));
    QVERIFY(bench->open());
    QCOMPARE(bench->text(u"send-sheet-head-line"_s), u"There is nothing to send."_s);
    QVERIFY(!bench->button(u"send-sheet-copy"_s)->isEnabled());
    QVERIFY(!bench->button(u"send-sheet-save"_s)->isEnabled());
    QCOMPARE(bench->sendButtons().size(), 1);
    QVERIFY(!bench->sendButtons().first()->isEnabled());
    QVERIFY(!bench->the<Trouble>(u"send-sheet-still-open"_s)->isVisibleTo(bench->sheet()));
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*bench->sheet()), QStringList());
    QVERIFY(bench->sheet()->findChild<QWidget*>(u"send-sheet-body"_s));
    QVERIFY(bench->sheet()->findChild<QWidget*>(u"send-sheet-footer"_s));

    bench->button(u"cancel"_s)->click();
    QTRY_VERIFY(bench->isClosed());
    QCOMPARE(bench->result(), std::nullopt);
  }

  // The head counts what would leave; a payload whose conversation kept
  // the app's name says its number alone, one the user named says the name.
  void theLinesOfThePayload() {
    const AppLocalizations& l = sentences::current();
    const auto payload = [](std::optional<PayloadSession> session) {
      return PayloadView(u"Hej __Q_X__"_s, 3, 0, {}, {}, std::move(session), u"__Q_A__"_s);
    };
    QCOMPARE(send_sheet::headLine(l, payload(std::nullopt)),
             u"3 values replaced · 11 characters would leave this device."_s);
    struct Case {
      const char* name;
      std::optional<PayloadView> payload;
      bool wouldBeBorn;
      QString expected;
    };
    const QList<Case> cases{
        {"no payload, no vault", std::nullopt, false, u"No session — these names were made for this document alone."_s},
        {"no session, one would be born", payload(std::nullopt), true, u"No session yet — any door here begins one."_s},
        {"the app's name", payload(PayloadSession(4, u"Sitzung 4"_s)), false,
         u"Session 4 · these names are this session’s"_s},
        {"the user's name", payload(PayloadSession(4, u"Rent"_s)), false,
         u"Session 4 «\u2068Rent\u2069» · these names are this session’s"_s},
        {"the app's word, another number", payload(PayloadSession(4, u"Session 5"_s)), false,
         u"Session 4 «\u2068Session 5\u2069» · these names are this session’s"_s},
    };
    for (const Case& c : cases) {
      theCase(c.name);
      QCOMPARE(send_sheet::whoseNames(l, c.payload, c.wouldBeBorn), c.expected);
    }
  }

  // While suggestions wait the strip says so; a way out then steps aside to
  // the first waiting word, with the clipboard empty.
  void stillOpenStepsAside() {
    struct Case {
      const char* name;
      QString text;
      quint32 open;
      QString strip;
    };
    // Read with "de": "Anna" waits in the first, "Anna" and "Schneider" in
    // the second.
    const QList<Case> cases{
        {"one", u"Hallo Anna,\nbis bald.\n"_s, 1,
         u"One suggestion is still open. It stands in the text as written, and nothing can be sent until you "
         u"answer it. There is no «send anyway»."_s},
        {"two", u"Anna Schneider\n"_s, 2, sentences::current().suggestionsStillOpenSend(2)},
    };
    for (const Case& c : cases) {
      theCase(c.name);
      QGuiApplication::clipboard()->setText(u"what was there before"_s);
      const auto bench = aBench(c.text, false, false, u"de"_s);
      QVERIFY(bench);
      QCOMPARE(bench->workbench->snapshot()->payload()->openSuggestions(), c.open);
      QVERIFY(bench->open());
      QCOMPARE(bench->the<Trouble>(u"send-sheet-still-open"_s)->text(), c.strip);
      QVERIFY(bench->button(u"send-sheet-copy"_s)->isEnabled());

      bench->button(u"send-sheet-copy"_s)->click();
      AWAIT_VERIFY(bench->isClosed());
      QCOMPARE(bench->result(), std::optional(false));
      QCOMPARE(bench->workbench->openPanel(), OpenPanel::review);
      const std::optional<Finding> focused = bench->workbench->focusedFinding();
      QVERIFY(focused);
      QCOMPARE(c.text.mid(focused->span().start(), focused->span().end() - focused->span().start()), u"Anna"_s);
      QVERIFY(bench->workbench->trouble());
      QCOMPARE(clipboardText(), QString());
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // The protected text, exactly, with "Copied" that stays; the conversation
  // begun on the way is said.
  void copyingTheProtectedText() {
    const auto bench = aBench(kBill, true, true);
    QVERIFY(bench);
    QVERIFY(bench->ground.aSessionWouldBeBorn());
    QVERIFY(bench->open());
    QCOMPARE(bench->text(u"send-sheet-whose-names"_s), u"No session yet — any door here begins one."_s);
    QButton* copy = bench->button(u"send-sheet-copy"_s);
    QCOMPARE(copy->label(), u"Copy Protected"_s);

    for (int press = 0; press < 2; ++press) {
      theCase(press == 0 ? "first press" : "second press");
      copy->click();
      AWAIT_VERIFY(bench->sheet()->copied() && copy->isEnabled());
      const std::optional<PayloadView> payload = payloadNow(bench->workbench->session());
      QVERIFY(payload);
      QCOMPARE(clipboardText(), payload->text());
      QVERIFY(!clipboardText().contains(kIban));
      QCOMPARE(copy->label(), u"Copied"_s);
      QVERIFY(!bench->sheet()->trouble());
      QVERIFY(!bench->isClosed());
    }
    QVERIFY(!bench->ground.aSessionWouldBeBorn());
    QCOMPARE(bench->text(u"send-sheet-said"_s), session_state::sessionBegunSaid(2, true));
    QVERIFY2(bench->text(u"send-sheet-whose-names"_s).startsWith(u"Session "_s),
             qPrintable(bench->text(u"send-sheet-whose-names"_s)));
  }

  // "Copy Protected" turning into "Copied" moves nothing along its row, in
  // English and in Arabic.
  void theButtonsStayWhereTheyAre() {
    struct SpeaksEnglishAgain {
      ~SpeaksEnglishAgain() { sentences::theSentencesAreNow(QLocale(QLocale::English)); }
    } again;
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      const QByteArray where = language.toLatin1();
      const AppLocalizations& l = sentences::theSentencesAreNow(QLocale(language));
      const auto bench = aBench(kBill);
      QVERIFY(bench);
      bench->window.setLayoutDirection(sentences::theWayALanguageIsRead(language));
      bench->window.resize(1280, 720);
      QVERIFY(bench->open());
      QButton* copy = bench->button(u"send-sheet-copy"_s);
      QButton* save = bench->button(u"send-sheet-save"_s);
      QTRY_VERIFY(copy->isVisible() && save->isVisible());
      const auto placeOf = [&](const QWidget* button) {
        return QRect(button->mapTo(bench->sheet(), QPoint(0, 0)), button->size());
      };
      const QRect copyBefore = placeOf(copy);
      const QRect saveBefore = placeOf(save);

      copy->click();
      AWAIT_VERIFY2(bench->sheet()->copied() && copy->isEnabled(), where.constData());
      QCOMPARE(copy->label(), l.copied());
      // Once the row has been laid out for the new label.
      QTRY_COMPARE(copy->width(), copy->sizeHint().width());
      QCOMPARE(placeOf(copy), copyBefore);
      QCOMPARE(placeOf(save), saveBefore);
      bench->button(u"cancel"_s)->click();
      QTRY_VERIFY(bench->isClosed());
    }
  }

  // Saved under the name given, in the core's documents folder, and read
  // back with every token and the answer page.
  void savingAProtectedPdf() {
    const auto bench = aBench(kBill, true, true);
    QVERIFY(bench);
    QLineEdit* field = bench->askForAPdf();
    QVERIFY(field);
    const std::optional<PayloadView> payload = payloadNow(bench->workbench->session());
    QVERIFY(payload && payload->session());
    const QString fileName = u"Contract-"_s + payload->session()->name() + u"-protected-2031-12-31.pdf"_s;
    QTest::keyClicks(field, u" Contract.docx "_s);
    const auto* shown = bench->window.findChild<QLabel*>(u"the-name-for-the-file-shown"_s);
    QVERIFY2(shown->text().contains(fileName), qPrintable(shown->text()));
    QTest::keyClick(field, Qt::Key_Return);

    AWAIT_VERIFY(bench->sheet()->savedPath());
    QVERIFY(!bench->sheet()->saving());
    const QString path = *bench->sheet()->savedPath();
    QVERIFY2(path.endsWith(fileName), qPrintable(path));
    QVERIFY2(QDir::cleanPath(path).startsWith(QDir::cleanPath(core_.folder())), qPrintable(path));
    QVERIFY(bench->text(u"send-sheet-saved"_s).contains(path));
    QCOMPARE(bench->button(u"send-sheet-save"_s)->label(), u"Save as PDF"_s);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    AWAIT_VALUE(back, api::readADocumentThatCameBack(file.readAll(), DocumentKind::pdf));
    QCOMPARE(back.stillTokens(), QList<QString>{});
    QCOMPARE(back.tokens(), payload->tokens());
    QCOMPARE(back.restored(), back.tokens());
    QCOMPARE(back.from().size(), 1);
    QVERIFY(back.from().first().answerPage());
  }

  // The file's own lines speak the language its document is read with,
  // also once its conversation was moved to another by a Pack choice for
  // another document.
  void theFilesOwnLinesSpeakTheDocumentsLanguage() {
    struct Case {
      const char* name;
      QString text;
      QString documentPack;
      QString conversationPack;
    };
    const QList<Case> cases{
        {"read under ar in a conversation moved to sv", kArabicBill, u"ar"_s, u"sv"_s},
        {"read under its conversation's pack", kBill, u"sv"_s, u"sv"_s},
    };
    for (const Case& c : cases) {
      theCase(c.name);
      const auto bench = aBench(c.text, true, true, c.documentPack);
      QVERIFY(bench);
      AWAIT_VALUE(row, api::conversationBegin(u"Rent"_s, bench->workbench->session()));
      AWAIT_DONE(api::conversationSetPack(row.id(), c.conversationPack));
      auto read = bench->workbench->refresh();
      auto home = bench->ground.refresh();
      QVERIFY(waitFor(read) && waitFor(home));
      QCOMPARE(bench->ground.rowOfSession(row.id())->pack(), std::optional(c.conversationPack));
      QCOMPARE(bench->workbench->pack(), c.documentPack);

      QLineEdit* field = bench->askForAPdf();
      QVERIFY(field);
      QTest::keyClicks(field, u"Bill"_s);
      QTest::keyClick(field, Qt::Key_Return);
      AWAIT_VERIFY(bench->sheet()->savedPath() || bench->sheet()->trouble());
      QVERIFY2(bench->sheet()->savedPath(), qPrintable(bench->sheet()->trouble().value_or(QString())));
      QFile file(*bench->sheet()->savedPath());
      QVERIFY(file.open(QIODevice::ReadOnly));
      AWAIT_VALUE(back, api::readADocumentThatCameBack(file.readAll(), DocumentKind::pdf));
      QString whole;
      for (const Segment& segment : back.segments()) whole += segment.text();
      const QStringList words = lettersOfWords(whole);
      const QStringList own = lettersOfWords(sentences::theSentencesAFileCarries(c.documentPack).qPdfProtectedCopy());
      for (const QString& word : own) QVERIFY2(words.contains(word), qPrintable(word + u" in "_s + whole));
      const QStringList other =
          lettersOfWords(sentences::theSentencesAFileCarries(c.conversationPack).qPdfProtectedCopy());
      for (const QString& word : other) {
        QVERIFY2(own.contains(word) || !words.contains(word), qPrintable(word + u" in "_s + whole));
      }
      // Still our own lines, whatever their language.
      QVERIFY2(!protected_pdf::theDocumentWithoutOurOwnLines({whole}).contains(u"q-pdf"_s, Qt::CaseInsensitive),
               qPrintable(whole));
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // Without a token for the answer page, or with a name that makes no file
  // name, nothing is written and the sheet says why.
  void aPdfWithoutItsAnswerPage() {
    class NoAnswerPage : public ForwardingBridgeApi {
    public:
      using ForwardingBridgeApi::ForwardingBridgeApi;
      Pending<CallResult<PayloadView>> qCoreApiPayloadToTakeOut(quint32 session) const override {
        Pending<CallResult<PayloadView>> answer;
        ForwardingBridgeApi::qCoreApiPayloadToTakeOut(session).then(
            QCoreApplication::instance(), [answer](const CallResult<PayloadView>& read) {
              if (!read) return answer.complete(read);
              const PayloadView& p = *read;
              answer.complete(PayloadView(p.text(), p.tokens(), p.openSuggestions(), p.pageEdges(), p.kindTallies(),
                                          p.session(), std::nullopt));
            });
        return answer;
      }
    };
    struct Case {
      const char* name;
      QString typed;
      bool withoutAnswerPage;
      QString trouble;
    };
    const QList<Case> cases{
        {"no answer page", u"Contract"_s, true, sentences::current().couldNotBuildThePdf()},
        {"a name that cleans to nothing", u"*** --"_s, false, sentences::current().aNameIsNeededForThisDocument()},
    };
    for (const Case& c : cases) {
      theCase(c.name);
      const auto bench = aBench(kBill);
      QVERIFY(bench);
      if (c.withoutAnswerPage) core_.putInFront<NoAnswerPage>();
      QLineEdit* field = bench->askForAPdf();
      QVERIFY(field);
      QTest::keyClicks(field, c.typed);
      QTest::mouseClick(bench->window.findChild<QButton*>(u"the-name-for-the-file-save"_s), Qt::LeftButton);
      AWAIT_VERIFY(bench->sheet()->trouble() || bench->sheet()->savedPath());
      QCOMPARE(bench->sheet()->trouble(), std::optional(c.trouble));
      QCOMPARE(bench->the<Trouble>(u"send-sheet-trouble"_s)->text(), c.trouble);
      QVERIFY(!bench->sheet()->savedPath());
      QVERIFY(!bench->sheet()->saving());
      QVERIFY(bench->button(u"send-sheet-save"_s)->isEnabled());
      QDirIterator written(core_.folder(), {u"*.pdf"_s}, QDir::Files, QDirIterator::Subdirectories);
      QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // A provider that cannot be reached: its sentence stays in the sheet with
  // the line that the clipboard is empty, and the sheet stays open.
  void aRefusedAskStaysInTheSheet() {
    testing::FakeProvider gone;
    QVERIFY2(gone.port() != 0, "the fake provider did not start");
    const auto bench = aBench(kBill);
    QVERIFY(bench);
    QVERIFY(connectTheFake(*bench, gone));
    gone.stop();
    QVERIFY(bench->open());
    bench->sendButtons().first()->click();
    AWAIT_VERIFY(bench->isClosed() || (bench->sheet() && bench->sheet()->trouble()));
    QVERIFY(!bench->isClosed());
    const QString trouble = *bench->sheet()->trouble();
    const QString emptied = u"\n"_s + sentences::current().andTheClipboardIsEmptySentence();
    QVERIFY2(trouble.endsWith(emptied) && trouble.size() > emptied.size(), qPrintable(trouble));
    QCOMPARE(bench->the<Trouble>(u"send-sheet-trouble"_s)->text(), trouble);
    QVERIFY(bench->the<Trouble>(u"send-sheet-trouble"_s)->isVisibleTo(bench->sheet()));
    QCOMPARE(clipboardText(), QString());
    QVERIFY(bench->sendButtons().first()->isEnabled());
    QCOMPARE(bench->sendButtons().first()->label(), u"Send to Local AI"_s);
  }

  // One button and one line per connected provider, its label by where the
  // provider is; none connected leads to the settings, where there is a way
  // to them.
  void theDirectDoor() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    struct Provider {
      QString id;
      QString address;  // the fake's when empty
      QString key;      // kept for this run only, with no vault open
      QString label;
    };
    struct Case {
      const char* name;
      QList<Provider> providers;
      bool withSettings;
    };
    const QList<Case> cases{
        {"two remote providers",
         {{u"openai"_s, u"https://openai.example.com/v1"_s, u"sk-one"_s, u"Send to Direct API"_s},
          {u"deepseek"_s, u"https://deepseek.example.com"_s, u"sk-two"_s, u"Send to Direct API"_s}},
         false},
        {"a model on this computer, no key", {{u"openai"_s, QString(), QString(), u"Send to Local AI"_s}}, false},
        {"none, no way to the settings", {}, false},
        {"none, a way to the settings", {}, true},
    };
    const AppLocalizations& l = sentences::current();
    for (const Case& c : cases) {
      theCase(c.name);
      const auto bench = aBench(kBill);
      QVERIFY(bench);
      for (const Provider& p : c.providers) {
        const QString address = p.address.isEmpty() ? fake.url() : p.address;
        AWAIT_VALUE(row, api::connectProvider(ProviderId(p.id), p.key, address, std::nullopt));
        QVERIFY(row.connected());
      }
      auto home = bench->ground.refresh();
      AWAIT_TASK(home);
      QVERIFY(bench->open(c.withSettings));
      const QList<QButton*> sends = bench->sendButtons();
      QCOMPARE(sends.size(), c.providers.size());
      for (qsizetype i = 0; i < sends.size(); ++i) {
        QCOMPARE(sends[i]->label(), c.providers[i].label);
        QVERIFY(sends[i]->isEnabled());
      }
      QCOMPARE(bench->text(u"send-sheet-direct-what"_s),
               c.providers.isEmpty() ? l.directApiSheetWhatRemote() : l.directApiSheetWhatConnected());
      for (const Provider& p : c.providers) {
        const QString line = bench->text(u"send-sheet-provider-"_s + p.id);
        QVERIFY2(line.contains(p.address.isEmpty() ? fake.url() : p.address), qPrintable(line));
        QCOMPARE(line.endsWith(u" (key kept for this run only)"_s), !p.key.isEmpty());
      }
      QCOMPARE(bench->text(u"send-sheet-settings-direct-said"_s),
               c.providers.isEmpty() ? l.noProviderIsConnected() : QString());
      bool anyOpenSettings = false;
      for (QButton* button : bench->sheet()->findChildren<QButton*>()) {
        if (button->label() == l.openSettings() && button->isVisibleTo(bench->sheet())) anyOpenSettings = true;
      }
      QCOMPARE(anyOpenSettings, c.withSettings);
      QCOMPARE(quillet::testing::controlsBreakingTheRule(*bench->sheet()), QStringList());
      if (c.withSettings) {
        bench->button(u"send-sheet-settings-direct"_s)->click();
        QTRY_VERIFY(bench->isClosed());
        QCOMPARE(bench->result(), std::nullopt);
        QCOMPARE(bench->settingsOpened, 1);
      }
      for (const Provider& p : c.providers) (void)testing::awaited(api::disconnectProvider(ProviderId(p.id)));
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // Asked through the fake: the sheet closes with true, the answer comes
  // back restored in the chat of the conversation begun on the way, and no
  // protected value reached the provider.
  void sendingToTheFake() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto bench = aBench(kBill, true, true);
    QVERIFY(bench);
    QVERIFY(connectTheFake(*bench, fake));
    QVERIFY(bench->open());
    bench->sendButtons().first()->click();
    AWAIT_VERIFY(bench->isClosed() || (bench->sheet() && bench->sheet()->trouble()));
    QVERIFY2(bench->isClosed(), qPrintable(bench->sheet() ? bench->sheet()->trouble().value_or(QString()) : QString()));
    QCOMPARE(bench->result(), std::optional(true));
    QCOMPARE(bench->workbench->openPanel(), OpenPanel::chat);

    auto* chat = new TheChat(sentences::current(), *bench->workbench, bench->ground, [] {}, &bench->window);
    chat->show();
    AWAIT_COMPARE(bench->workbench->turns().size(), 1);
    QTRY_VERIFY(chat->findChild<QButton*>(TheChat::showTheText(0)));
    QTest::mouseClick(chat->findChild<QButton*>(TheChat::showTheText(0)), Qt::LeftButton);
    QTRY_VERIFY(chat->findChild<QWidget*>(TheChat::bubble(0)));
    const QString restored =
        chat->findChild<QWidget*>(TheChat::bubble(0))->findChild<RestoredText*>()->document().toPlainText();
    QVERIFY2(restored.contains(kIban) && restored.contains(kEmail), qPrintable(restored));

    fake.stop();
    QCOMPARE(fake.requestBodies().size(), 1);
    QCOMPARE(fake.leaks({kIban, kEmail}), QStringList());
  }

  // The letter saved as a protected PDF, sent, and its chat copied stays the
  // one entry of its session under its first number, and the sessions room
  // says under it that it was sent and answered.
  void theLetterStaysKeptThroughASaveASendAndACopy() {
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    const auto bench = aBench(kBill, true, true);
    QVERIFY(bench);
    QVERIFY(connectTheFake(*bench, fake));
    // What the sessions room lists for the open session, each entry with
    // the line under it.
    const auto listed = [&bench]() -> QStringList {
      auto read = bench->ground.refresh();
      if (!waitFor(read) || !bench->ground.openConversation()) return {u"no session"_s};
      const quint32 open = *bench->ground.openConversation();
      QStringList entries;
      for (const KeptRow& kept : bench->ground.keptBySession().value(open)) {
        entries << kept.label() + u" "_s + kept.name() + u" · "_s +
                       session_state::theDoorsOfAKeptDocument(kept, bench->ground.turnsBySession().value(open))
                           .value_or(u"never sent"_s);
      }
      return entries;
    };

    QLineEdit* field = bench->askForAPdf();
    QVERIFY(field);
    QTest::keyClicks(field, u"Bill"_s);
    QTest::keyClick(field, Qt::Key_Return);
    AWAIT_VERIFY(bench->sheet()->savedPath());
    QCOMPARE(listed(), QStringList{u"doc1 letter.txt · never sent"_s});

    bench->sendButtons().first()->click();
    AWAIT_TASK(*bench->closed);
    QCOMPARE(bench->result(), std::optional(true));
    const QStringList answered{u"doc1 letter.txt · "_s + sentences::current().sentToAiAnswered()};
    QCOMPARE(listed(), answered);

    auto asked = bench->workbench->setQuestion(u"And by when?"_s);
    AWAIT_TASK(asked);
    auto copied = session_state::copyTheChat(*bench->workbench);
    AWAIT_TASK(copied);
    QCOMPARE(copied.result(), std::nullopt);
    QCOMPARE(listed(), answered);
  }

  // Closed while a slow provider answers: the window stays live, and the
  // answer still lands in the chat.
  void closedWhileTheProviderAnswers() {
    testing::FakeProvider slow({.pauseMs = 3000});
    QVERIFY2(slow.port() != 0, "the fake provider did not start");
    const auto bench = aBench(kBill, true, true);
    QVERIFY(bench);
    QVERIFY(connectTheFake(*bench, slow));
    QVERIFY(bench->open());
    QButton* send = bench->sendButtons().first();
    send->click();
    AWAIT_VERIFY(bench->workbench->asking());
    QCOMPARE(send->label(), u"Sending…"_s);
    QVERIFY(!send->isEnabled());
    QVERIFY(!bench->button(u"send-sheet-copy"_s)->isEnabled());

    bench->button(u"cancel"_s)->click();
    QTRY_VERIFY(bench->isClosed());
    QCOMPARE(bench->result(), std::nullopt);
    QVERIFY(bench->workbench->asking());
    // The window answers meanwhile: a button under it takes a click.
    auto* live = new QButton(u"live"_s, u"live"_s, &bench->window);
    int clicks = 0;
    connect(live, &QAbstractButton::clicked, this, [&] { ++clicks; });
    live->show();
    QTest::mouseClick(live, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QVERIFY(bench->workbench->asking());

    AWAIT_VERIFY(!bench->workbench->asking() && bench->workbench->turns().size() == 1);
    QCOMPARE(bench->workbench->openPanel(), OpenPanel::chat);
    QVERIFY(!bench->workbench->trouble());
  }

  // Blanks are refused until a letter comes; blanks at the ends go; the
  // file name shown follows the typing; put away, there is no name.
  void theNameDialog() {
    struct Case {
      const char* name;
      QString typed;
      bool save;  // else put away
      bool warned;
      std::optional<QString> given;
    };
    const QList<Case> cases{
        {"blanks", u"   "_s, true, true, std::nullopt},
        {"blanks inside stay", u" a b "_s, true, false, u"a b"_s},
        {"put away", u"Contract"_s, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
      theCase(c.name);
      QWidget window;
      window.resize(800, 600);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      auto asked = askForTheNameOfTheDocument(&window, sentences::current(), [](const QString& typed) {
        return send_sheet::protectedFileName(QString(), typed, u"Rent"_s);
      });
      auto* field = window.findChild<QLineEdit*>(u"the-name-for-the-file"_s);
      QVERIFY(field);
      QTRY_VERIFY(field->hasFocus());
      const auto* shown = window.findChild<QLabel*>(u"the-name-for-the-file-shown"_s);
      const auto* warning = window.findChild<QLabel*>(u"the-name-for-the-file-warning"_s);
      QVERIFY(!shown->isVisibleTo(&window));
      QTest::keyClicks(field, c.typed);
      const QString expected = send_sheet::protectedFileName(QString(), c.typed, u"Rent"_s);
      QCOMPARE(shown->isVisibleTo(&window), !expected.isEmpty());
      if (!expected.isEmpty()) QVERIFY2(shown->text().contains(expected), qPrintable(shown->text()));
      if (c.save) {
        QTest::keyClick(field, Qt::Key_Return);
      } else {
        QTest::mouseClick(window.findChild<QButton*>(u"the-name-for-the-file-cancel"_s), Qt::LeftButton);
      }
      QCOMPARE(warning->isVisibleTo(&window), c.warned);
      if (c.warned) {
        QVERIFY(!asked.isDone());
        QTest::keyClick(field, Qt::Key_B);
        QVERIFY(!warning->isVisibleTo(&window));
        QVERIFY(shown->isVisibleTo(&window));
        QTest::keyClick(window.findChild<Overlay*>(), Qt::Key_Escape);
      }
      QTRY_VERIFY(asked.isDone());
      QCOMPARE(asked.value(), c.given);
    }
  }

  // In English, German, French and Arabic the sheet shows its texts whole
  // in a 1280×720 window, with and without a provider: the model chip says
  // which model answers, or that no AI is connected, without an ellipsis.
  void everyTextShowsWhole() {
    struct SpeaksEnglishAgain {
      ~SpeaksEnglishAgain() { sentences::theSentencesAreNow(QLocale(QLocale::English)); }
    } again;
    testing::FakeProvider fake;
    QVERIFY2(fake.port() != 0, "the fake provider did not start");
    for (const bool connected : {false, true}) {
      for (const QString& language : {u"en"_s, u"de"_s, u"fr"_s, u"ar"_s}) {
        const QString where = language + (connected ? u", a provider connected"_s : u", no provider"_s);
        const AppLocalizations& l = sentences::theSentencesAreNow(QLocale(language));
        const auto bench = aBench(kBill);
        QVERIFY(bench);
        if (connected) QVERIFY(connectTheFake(*bench, fake));
        bench->window.setLayoutDirection(sentences::theWayALanguageIsRead(language));
        bench->window.resize(1280, 720);
        QVERIFY(bench->open(true));
        auto* chip = bench->the<TheModelThatAnswers>(u"the-model-that-answers"_s);
        QVERIFY(chip);
        if (!connected) QCOMPARE(chip->text(), l.noAiConnected());
        QTRY_VERIFY2(!chip->isElided(), qPrintable(where));
        const QStringList cut = testing::textsCut(*bench->sheet()) + testing::widgetsCut(*bench->sheet());
        QVERIFY2(cut.isEmpty(), qPrintable(where + u": "_s + cut.join(u"; "_s)));
        bench->button(u"cancel"_s)->click();
        QTRY_VERIFY(bench->isClosed());
      }
    }
  }

  // The safe column is opened behind the sheet before it shows.
  void theSafeColumnOpensBehindIt() {
    const auto bench = aBench(kBill);
    QVERIFY(bench);
    auto shut = bench->ground.saveConfig(withLayout(bench->ground.home()->settings(), {.safeColumnOpen = false}));
    QVERIFY(waitFor(shut));
    QVERIFY(!bench->ground.home()->settings().safeColumnOpen());
    QVERIFY(bench->open());
    QVERIFY(bench->ground.home()->settings().safeColumnOpen());
    bench->button(u"send-sheet-close"_s)->click();
    QTRY_VERIFY(bench->isClosed());
    QCOMPARE(bench->result(), std::nullopt);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::SendSheetTest)
#include "send_sheet_test.moc"
