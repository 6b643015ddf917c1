// Which language the next text and a file taken out are read in, by what the
// Ground last read on the real core: no home yet, no vault, an unlocked vault
// with no conversation open, and an open conversation with a pack.
#include "core/session_state/text_languages.h"

#include "core/session_state/ground.h"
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

    struct Case {
      const char* name;
      std::optional<PayloadSession> session;
      std::optional<QString> pack;
    };
    const Case cases[] = {
        {"its conversation", PayloadSession(row.id(), u"Rent"_s), u"sv"_s},
        {"no conversation", std::nullopt, std::nullopt},
        {"a conversation the vault does not hold", PayloadSession(row.id() + 7, u"Rent"_s), std::nullopt},
    };
    for (const Case& c : cases) {
      QVERIFY2(session_state::theLanguageAFileCarries(ground, c.session) == c.pack, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::TextLanguagesTest)
#include "text_languages_test.moc"
