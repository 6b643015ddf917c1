// A number put back into an Arabic answer reads as written wherever a
// restored text is shown: an Arabic letter's phone number, protected, sent to
// the loopback fake provider and put back into its answer, is drawn with its
// groups in their order from the left in the chat, in the conversation view
// and in the reading of the letter's protected PDF read back; what each hands
// out (the chat's copy, the name assistive technology reads) is the text as
// written, with plain blanks.
#include "screens/chat/the_chat.h"

#include "number_groups_support.h"
#include "core/protected_pdf/build_pdf.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "support/every_finding.h"
#include "support/fake_provider.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/restored_text.h"
#include "widgets/conversation_view/conversation_view.h"
#include "widgets/overlay/overlay.h"
#include "widgets/the_way_back/the_reading.h"

#include "bridge/api.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kPassphrase = u"a passphrase of some length"_s;
// Three groups with plain blanks between them. The same string is looked for in the drawing, in
// the accessible name and in the copy, so a changed blank in one of the last two shows as a
// missing number.
const QString kNumber = u"02 2345 6789"_s;
const QString kLetter = u"هاتف المكتب: "_s + kNumber + u"، نرجو الاتصال قبل يوم الخميس.\n"_s;

// The letter read in Arabic in a conversation, its number protected and
// asked about; the window the places are shown in, right to left.
struct Scene {
  // Members are destroyed from the last to the first: the window, and the chat standing in it, go
  // before the workbench and the ground that the chat was given to work on.
  std::unique_ptr<testing::FakeProvider> fake;
  quint32 session = 0;
  quint32 conversation = 0;
  Ground ground;
  std::unique_ptr<Workbench> workbench;
  std::unique_ptr<QWidget> window;
  // Stands in the window, which is its parent, so it is a plain pointer and must not be deleted
  // here.
  TheChat* chat = nullptr;
  ReturnedDocument readBack{{}, 0, VaultState::absent, 0, 0, {}, {}, {}};
};

// No reply in time and a reply that carries no value both become nullopt, so a caller has one test
// to make. The value is copied out because the reply ends with this function.
template <class T>
std::optional<T> valueOf(const Pending<CallResult<T>>& pending) {
  const auto reply = testing::awaited(pending);
  if (!reply || !*reply) return std::nullopt;
  return **reply;
}

// The restored text of the dialog standing over the window, once it shows.
TextOfRuns* inTheDialog(QWidget& window, const QString& key) {
  TextOfRuns* text = nullptr;
  const bool shown = QTest::qWaitFor(
      [&] {
        // Looked up anew in each round, since the dialog may not stand yet, or may stand before
        // its text is there. The pointer from the last round is the one given back.
        Overlay* overlay = Overlay::topmostIn(&window);
        text = overlay ? overlay->findChild<TextOfRuns*>(key) : nullptr;
        return text != nullptr && text->isVisible();
      },
      testing::coreWaitMs);
  return shown ? text : nullptr;
}

// True at once when no dialog stands. Only the topmost one is told to close, and the wait then
// asks for a window without any, so a second dialog underneath would make this false.
bool closeTheDialog(QWidget& window) {
  if (Overlay* overlay = Overlay::topmostIn(&window)) overlay->closeOverlay();
  return QTest::qWaitFor([&] { return Overlay::topmostIn(&window) == nullptr; }, testing::coreWaitMs);
}

}  // namespace

// One scene is built through the core, the fake provider and the protected PDF; the test then puts
// the same questions to each place that shows the restored number.
class NumbersInRestoredTextTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // The scene, or null when a step failed (said in the log).
  std::unique_ptr<Scene> anArabicLetterAnswered() {
    // The steps build on each other: the letter needs the session, the question needs the findings
    // answered and the provider connected, and the PDF is made from the session's payload. The
    // first step that fails ends the building with its name in the log.
    auto scene = std::make_unique<Scene>();
    scene->fake = std::make_unique<testing::FakeProvider>();
    if (scene->fake->port() == 0) return fail("the fake provider did not start");
    if (!valueOf(api::vaultCreateWithPassphrase(kPassphrase))) return fail("no vault");
    const auto session = valueOf(api::openSession(std::nullopt, u"ar"_s));
    if (!session) return fail("no session");
    scene->session = *session;
    const auto row = valueOf(api::conversationBegin(u"هاتف"_s, *session));
    if (!row) return fail("no conversation");
    scene->conversation = row->id();
    if (!valueOf(api::importDocument(*session, u"letter.txt"_s, kLetter.toUtf8(), DocumentKind::txt)))
      return fail("the letter was not read");
    // The number has to be protected before the provider is asked; the test later checks that the
    // fake provider did not receive it.
    if (!testing::answerEveryWaitingFinding(*session, FindingAnswer::protect)) return fail("words still wait");
    const auto connected =
        valueOf(api::connectProvider(ProviderId(u"openai"_s), u""_s, scene->fake->url(), std::nullopt));
    if (!connected || !connected->connected()) return fail("the fake provider is not connected");

    scene->workbench = std::make_unique<Workbench>(u"ar"_s, std::nullopt, *session);
    auto read = scene->workbench->readTheScanThatArrivedWithIt();
    auto home = scene->ground.refresh();
    // Both readings are already under way, so one wait covers the two.
    if (!QTest::qWaitFor([&] { return read.isDone() && home.isDone(); }, testing::coreWaitMs))
      return fail("the state was not read");
    auto asked = scene->workbench->askModelProtected(u"openai"_s);
    // A value in the result counts as a failure here, so the empty result is the good one.
    if (!QTest::qWaitFor([&] { return asked.isDone(); }, testing::coreWaitMs) || asked.result())
      return fail("the provider was not asked");
    if (scene->workbench->turns().size() != 1) return fail("no exchange");
    // Read again now that the exchange exists, because the conversation view takes its row from
    // the ground.
    auto again = scene->ground.refresh();
    if (!QTest::qWaitFor([&] { return again.isDone(); }, testing::coreWaitMs)) return fail("no home");

    // The protected PDF of the letter, read back by the core.
    const auto payload = valueOf(api::payloadToTakeOut(*session));
    if (!payload) return fail("nothing to take out");
    // The stamp carries the payload's tokens and a digest of its text. The same text goes into the
    // PDF below, so the two have to come from one payload.
    const protected_pdf::PdfStamp stamp{u"q_core"_s, payload->tokens(), {{u"Phone"_s, 1}},
                                        protected_pdf::sha256OfText(payload->text())};
    const auto pdf =
        protected_pdf::buildProtectedPdf({payload->text(), payload->answerPageToken(), u"ar"_s, stamp});
    if (!pdf) return fail("no protected PDF");
    const auto back = valueOf(api::readADocumentThatCameBack(*pdf, DocumentKind::pdf));
    if (!back) return fail("the protected PDF was not read back");
    scene->readBack = *back;

    scene->window = std::make_unique<QWidget>();
    scene->window->setLayoutDirection(Qt::RightToLeft);
    scene->window->resize(1280, 720);
    Scene* s = scene.get();
    scene->chat = new TheChat(testing::catalogueOf(u"ar"_s), *s->workbench, s->ground, [] {}, s->window.get());
    // The window has no layout, so the chat gets its place and size by hand.
    scene->chat->setGeometry(0, 0, 460, 720);
    scene->window->show();
    return scene;
  }

  // Gives back a null scene so that a failed step can log and leave in one return statement.
  static std::unique_ptr<Scene> fail(const char* step) {
    qWarning("%s", step);
    return nullptr;
  }

private slots:
  // Qt Test runs this after the test function even when a check in it failed. The provider is
  // disconnected first, before the base class does its own cleaning up.
  void cleanup() {
    (void)testing::awaited(api::disconnectProvider(ProviderId(u"openai"_s)));
    RealCoreTestCase::cleanup();
  }

  void aNumberReadsAsWrittenWhereverItCameBack() {
    const auto scene = anArabicLetterAnswered();
    QVERIFY(scene);
    const TurnRow turn = scene->workbench->turns().first();
    // The stored answer must not hold the number yet: if it did, the places would show it without
    // putting anything back. The next check asks the fake provider whether the number reached it.
    QVERIFY2(!turn.answerText().contains(kNumber), qPrintable(turn.answerText()));
    QCOMPARE(scene->fake->leaks({kNumber}), QStringList());

    struct Place {
      const char* name;
      // Shows the place; the restored text that holds the number.
      std::function<TextOfRuns*(Scene&)> shown;
      // What a copy from it puts on the clipboard; none where it has none.
      std::function<QString(Scene&)> copied;
      // True once the place is gone again. The dialogs are found as the topmost one over the
      // window, so one left standing could be taken for the next place's.
      std::function<bool(Scene&)> putAway;
    };
    const Place places[] = {
        {"the chat",
         [](Scene& s) -> TextOfRuns* {
           // The same button shows and hides the bubble of the first exchange; putting the chat's
           // text away clicks it a second time and expects the bubble to be gone.
           QTest::mouseClick(s.chat->findChild<QAbstractButton*>(TheChat::showTheText(0)), Qt::LeftButton);
           QWidget* bubble = s.chat->findChild<QWidget*>(TheChat::bubble(0));
           return bubble ? bubble->findChild<TextOfRuns*>(u"the-chat-restored"_s) : nullptr;
         },
         [](Scene& s) {
           // This text lacks the number, so a copy that leaves the clipboard as it was cannot pass
           // the check below.
           QGuiApplication::clipboard()->setText(u"what was there before"_s);
           QTest::mouseClick(s.chat->findChild<QAbstractButton*>(u"the-chat-copy-restored"_s), Qt::LeftButton);
           // The copy is asked about in a dialog first. The answers in brackets lack the number
           // too, so a step that fails here fails the check on the copy, which prints the reason.
           if (!QTest::qWaitFor([&] { return Overlay::topmostIn(s.window.get()) != nullptr; }, testing::coreWaitMs))
             return u"(no question before the copy)"_s;
           auto* yes = Overlay::topmostIn(s.window.get())->findChild<QAbstractButton*>(u"the-chat-copy-restored-yes"_s);
           if (!yes) return u"(no yes to the copy)"_s;
           QTest::mouseClick(yes, Qt::LeftButton);
           if (!QTest::qWaitFor([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, testing::coreWaitMs))
             return u"(nothing was copied)"_s;
           return QGuiApplication::clipboard()->text();
         },
         [](Scene& s) {
           QTest::mouseClick(s.chat->findChild<QAbstractButton*>(TheChat::showTheText(0)), Qt::LeftButton);
           return s.chat->findChild<QWidget*>(TheChat::bubble(0)) == nullptr;
         }},
        {"the conversation view",
         [](Scene& s) -> TextOfRuns* {
           const std::optional<ConversationRow> row = s.ground.rowOfSession(s.conversation);
           if (!row) return nullptr;
           // Detached rather than awaited: the test goes on to look for the dialog while this
           // runs, and closes it itself when the place is put away.
           conversation_view::showConversation(s.window.get(), testing::catalogueOf(u"ar"_s), *row, s.session)
               .detach();
           return inTheDialog(*s.window, u"the-conversation-answer"_s);
         },
         nullptr,
         [](Scene& s) { return closeTheDialog(*s.window); }},
        {"the reading",
         [](Scene& s) -> TextOfRuns* {
           (void)showTheReading(s.window.get(), testing::catalogueOf(u"ar"_s), FileSelector(), s.readBack,
                                u"letter.pdf"_s);
           return inTheDialog(*s.window, u"the-reading-text"_s);
         },
         nullptr,
         [](Scene& s) { return closeTheDialog(*s.window); }},
    };
    for (const Place& place : places) {
      // The text belongs to its place, so everything read from it comes before the place is put
      // away.
      TextOfRuns* text = place.shown(*scene);
      QVERIFY2(text, place.name);
      const QString fault = testing::groupsOutOfOrder(*text, kNumber);
      QVERIFY2(fault.isEmpty(), qPrintable(QString::fromUtf8(place.name) + u": "_s + fault));
      // Read out as written.
      QVERIFY2(text->accessibleName().contains(kNumber), qPrintable(text->accessibleName()));
      // A text may be drawn with no-break blanks, which the check of the groups accepts, but what
      // it hands out must have plain ones.
      QVERIFY2(!text->accessibleName().contains(QChar::Nbsp), place.name);
      if (place.copied) {
        const QString copied = place.copied(*scene);
        QVERIFY2(copied.contains(kNumber), qPrintable(copied));
        QVERIFY2(!copied.contains(QChar::Nbsp), place.name);
      }
      QVERIFY2(place.putAway(*scene), place.name);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::NumbersInRestoredTextTest)
#include "numbers_in_restored_text_test.moc"
