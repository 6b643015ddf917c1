// The names the app gives the conversations it begins, by the language the
// conversation is read with, and how a name is told to be still the app's.
#include "core/session_state/session_names.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class SessionNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void theWordByLanguage() {
    struct Case {
      std::optional<QString> code;
      QString name;
    };
    const Case cases[] = {
        {u"de"_s, u"Sitzung 7"_s},
        {u"ar"_s, u"\u062C\u0644\u0633\u0629 7"_s},
        {u"en"_s, u"Session 7"_s},
        {u"sv"_s, u"Session 7"_s},
        // Languages without a word of their own, and none at all.
        {u"fr"_s, u"Session 7"_s},
        {u"es"_s, u"Session 7"_s},
        {u"DE"_s, u"Session 7"_s},
        {QString(), u"Session 7"_s},
        {std::nullopt, u"Session 7"_s},
    };
    for (const Case& c : cases) {
      QCOMPARE(session_state::nameForSession(7, c.code), c.name);
      QCOMPARE(session_state::aSessionCalledIn(c.code), c.name.chopped(2));
    }
    QCOMPARE(session_state::nameForSession(4294967295u, u"de"_s), u"Sitzung 4294967295"_s);
  }

  void theHouseName() {
    struct Case {
      QString name;
      quint32 number;
      bool house;
    };
    const Case cases[] = {
        {u"Sitzung 12"_s, 12, true},
        {u"Session 12"_s, 12, true},
        {u"\u062C\u0644\u0633\u0629 12"_s, 12, true},
        {u"Sitzung 12 "_s, 12, false},
        {u"Sitzung 12"_s, 13, false},
        {u"Sitzung 012"_s, 12, false},
        {u"Sitzung  12"_s, 12, false},
        {u"sitzung 12"_s, 12, false},
        {u"Sitzung12"_s, 12, false},
        {u"Audit 12"_s, 12, false},
        {u" 12"_s, 12, false},
        {u"12"_s, 12, false},
        {QString(), 0, false},
    };
    for (const Case& c : cases) {
      QVERIFY2(session_state::isTheHouseName(c.name, c.number) == c.house, qPrintable(c.name));
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::SessionNamesTest)
#include "session_names_test.moc"
