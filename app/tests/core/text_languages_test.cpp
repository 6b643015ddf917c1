// Which language the next text is read in, by what the Ground last read on
// the real core: no home yet, no vault, an unlocked vault with no
// conversation open, and an open conversation with a pack; and a file taken
// out, in its document's language whatever its conversation's.
#include "core/session_state/text_languages.h"

#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "open_documents_support.h"
#include "support/real_core.h"

#include "bridge/api.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class TextLanguagesTest : public testing::RealCoreTestCase {
  Q_OBJECT

  static bool readOnce(Ground& ground) {
    auto refreshed = ground.refresh();
    return QTest::qWaitFor([&] { return refreshed.isDone(); }, testing::coreWaitMs) && !ground.trouble();
  }

private slots:
  void theNextText() {
    Ground ground;
    QCOMPARE(session_state::appLanguage(ground), u"de"_s);
    QCOMPARE(session_state::packForTheNextText(ground), std::optional(u"de"_s));

    QVERIFY(readOnce(ground));
    const QString settings = ground.home()->settings().packId();
    QCOMPARE(session_state::appLanguage(ground), settings);
    QCOMPARE(session_state::packForTheNextText(ground), std::optional(settings));

    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    Q_UNUSED(created);
    QVERIFY(readOnce(ground));
    QVERIFY(ground.aSessionWouldBeBorn());
    QCOMPARE(session_state::packForTheNextText(ground), std::nullopt);

    AWAIT_VALUE(session, api::openSession(std::nullopt, u"sv"_s));
    AWAIT_VALUE(row, api::conversationBegin(u"Rent"_s, session));
    QVERIFY(readOnce(ground));
    QCOMPARE(ground.openConversation(), std::optional(row.id()));
    QCOMPARE(session_state::packForTheNextText(ground), std::optional(u"sv"_s));
  }

  // A file taken out speaks the language its document is read with, not
  // the one its conversation was last moved to.
  void theLanguageOfAFileTakenOut() {
    struct Case {
      const char* name;
      QString text;
      QString documentPack;
      QString conversationPack;
    };
    const Case cases[] = {
        {"read under ar in a conversation moved to sv", u"شكراً على الرسالة.\n"_s, u"ar"_s, u"sv"_s},
        {"read under its conversation's pack", u"Tack för brevet.\n"_s, u"sv"_s, u"sv"_s},
    };
    for (const Case& c : cases) {
      const auto workbench =
          testing::aDocumentRead(c.text, c.documentPack, true, u"a passphrase of some length"_s);
      QVERIFY2(workbench, c.name);
      Ground ground;
      QVERIFY2(readOnce(ground), c.name);
      QVERIFY2(ground.openConversation(), c.name);
      AWAIT_DONE(api::conversationSetPack(*ground.openConversation(), c.conversationPack));
      QVERIFY2(readOnce(ground), c.name);
      QVERIFY2(ground.openSessionRow()->pack() == std::optional(c.conversationPack), c.name);
      QVERIFY2(session_state::theLanguageAFileCarries(*workbench) == std::optional(c.documentPack), c.name);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::TextLanguagesTest)
#include "text_languages_test.moc"
