// The line under a conversation's name: its zero-padded local start time and
// its exchanges counted in the interface's language.
#include "core/conversation_facts.h"

#include "lookup_app_localizations.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Compares the whole line conversationFacts returns with an expected one, so the isolates around
// the time, the separator and the count are all pinned at once. English counts are written out
// here, while Arabic ones are taken from the same catalogue the function is given.
AppLocalizations catalogue(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

// QDateTime made from a date and a time alone is in the machine's local zone, so the seconds
// differ from box to box while the expected clock time stays the same.
std::uint64_t localSeconds(QDate day, QTime time) { return std::uint64_t(QDateTime(day, time).toSecsSinceEpoch()); }

}  // namespace

class ConversationFactsTest : public QObject {
  Q_OBJECT

 private slots:
  void theLineUnderTheName() {
    struct Case {
      const char* name;
      const char* language;
      std::uint64_t began;
      std::uint64_t exchanges;
      QString line;
    };
    // 5:07 on 2 March must read 2026-03-02 05:07, each part padded to two digits. The counts 0 and
    // 2 take the plural, 1 the singular.
    const Case cases[] = {
        {"early on the second of March", "en", localSeconds({2026, 3, 2}, {5, 7}), 1, u"\u20662026-03-02 05:07\u2069 · 1 exchange"_s},
        {"late in December", "en", localSeconds({2025, 12, 31}, {23, 59}), 2, u"\u20662025-12-31 23:59\u2069 · 2 exchanges"_s},
        {"no exchange yet", "en", localSeconds({2026, 10, 10}, {12, 0}), 0, u"\u20662026-10-10 12:00\u2069 · 0 exchanges"_s},
        {"in Arabic, one", "ar", localSeconds({2026, 3, 2}, {5, 7}), 1, u"\u20662026-03-02 05:07\u2069 · "_s + catalogue(u"ar"_s).oneExchange()},
        {"in Arabic, many", "ar", localSeconds({2026, 3, 2}, {5, 7}), 12, u"\u20662026-03-02 05:07\u2069 · "_s + catalogue(u"ar"_s).exchangesCount(12)},
    };
    for (const Case& c : cases) {
      QVERIFY2(conversationFacts(catalogue(QString::fromLatin1(c.language)), c.began, c.exchanges) == c.line, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ConversationFactsTest)
#include "conversation_facts_test.moc"
