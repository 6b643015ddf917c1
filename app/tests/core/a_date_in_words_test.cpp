// A stored date as the user reads it: unknown for 0, else the day in the
// catalogue's language, with the same ASCII digits as every count beside it.
#include "core/a_date_in_words.h"

#include "lookup_app_localizations.h"

#include <QTest>

#include <cstdint>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

AppLocalizations catalogue(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

// 2023-11-14 at noon UTC: the same day in every time zone a test box is in.
constexpr std::uint64_t noonOnTheFourteenth = 1699963200;

}  // namespace

class ADateInWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qputenv("TZ", "UTC"); }

  void zeroIsUnknown() {
    QCOMPARE(a_date_in_words::theDayItWas(catalogue(u"en"_s), 0), u"unknown"_s);
    const AppLocalizations german = catalogue(u"de"_s);
    QCOMPARE(a_date_in_words::theDayItWas(german, 0), german.taughtOnUnknown());
  }

  void theDayInTheCataloguesLanguage() {
    struct Case {
      const char* language;
      QString day;
    };
    const Case cases[] = {
        {"en", u"14 Nov 2023"_s},
        {"de", u"14 Nov. 2023"_s},
        {"fr", u"14 nov. 2023"_s},
        // The Arabic month, with ASCII digits.
        {"ar", u"14 \u0646\u0648\u0641\u0645\u0628\u0631 2023"_s},
    };
    for (const Case& c : cases) {
      QCOMPARE(a_date_in_words::theDayItWas(catalogue(QString::fromLatin1(c.language)), noonOnTheFourteenth), c.day);
    }
    // Day without a leading zero.
    QCOMPARE(a_date_in_words::theDayItWas(catalogue(u"en"_s), 1704110400), u"1 Jan 2024"_s);
  }

  void aMomentNoCalendarHoldsIsUnknown() {
    QCOMPARE(a_date_in_words::theDayItWas(catalogue(u"en"_s), std::numeric_limits<std::uint64_t>::max()),
             u"unknown"_s);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ADateInWordsTest)
#include "a_date_in_words_test.moc"
