// Which language the interface speaks: English first, a language only when
// its catalogue was really translated, the current catalogue replaced only
// when asked, and a file's sentences in its conversation's language.
#include "core/sentences.h"

#include "support/sentences.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// A Swedish catalogue of these lines alone; every key they leave out reads
// in English.
AppLocalizations swedishWith(const QByteArray& lines) {
  return testing::catalogueFrom(u"sv"_s, "area core\n" + lines);
}

// The built-in catalogues, with Swedish of these lines alone.
sentences::CatalogueLookup swedishOf(const QByteArray& lines) {
  return [lines](const QLocale& locale) -> std::expected<AppLocalizations, LookupError> {
    if (locale.language() == QLocale::Swedish) return swedishWith(lines);
    return lookupAppLocalizations(locale);
  };
}

}  // namespace

class SentencesTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { sentences::theSentencesAreNow(QLocale(QLocale::English)); }

  void theCurrentCatalogueIsEnglishUntilItIsReplaced() {
    QCOMPARE(sentences::current().localeName(), u"en"_s);
    const AppLocalizations& now = sentences::theSentencesAreNow(QLocale(u"de"_s));
    QCOMPARE(now.localeName(), u"de"_s);
    QCOMPARE(sentences::current().localeName(), u"de"_s);
    QCOMPARE(sentences::current().unnamedTrouble(), testing::catalogueOf(u"de"_s).unnamedTrouble());
    // A file's catalogue leaves the current one alone.
    QCOMPARE(sentences::theSentencesAFileCarries(u"ar"_s).localeName(), u"ar"_s);
    QCOMPARE(sentences::current().localeName(), u"de"_s);
    // One the catalogue does not speak gives English rather than nothing.
    QCOMPARE(sentences::theSentencesAreNow(QLocale(u"it"_s)).localeName(), u"en"_s);
  }

  void aLanguageIsWrittenWhenItsCatalogueIsTranslated() {
    struct Case {
      QString code;
      bool written;
      QString locale;
    };
    const Case cases[] = {
        {u"en"_s, true, u"en"_s}, {u"ar"_s, true, u"ar"_s}, {u"de"_s, true, u"de"_s},
        {u"es"_s, true, u"es"_s}, {u"fr"_s, true, u"fr"_s}, {u"sv"_s, true, u"sv"_s},
        // Not among the six, not a bare language code, or nothing at all.
        {u"it"_s, false, u"en"_s}, {u"DE"_s, false, u"en"_s}, {u"de_CH"_s, false, u"en"_s},
        {u"xx"_s, false, u"en"_s}, {QString(), false, u"en"_s},
    };
    for (const Case& c : cases) {
      const QByteArray code = c.code.toUtf8();
      QVERIFY2(sentences::theListIsWrittenIn(c.code) == c.written, code);
      QVERIFY2(QLocale::languageToCode(sentences::theLocaleOf(c.code).language()) == c.locale, code);
      QVERIFY2(sentences::theSentencesAFileCarries(c.code).localeName() == c.locale, code);
    }
    QCOMPARE(sentences::theSentencesAFileCarries(std::nullopt).localeName(), u"en"_s);
  }

  // One promise in the language's own words is enough; all seven as in
  // English is a catalogue made and never translated.
  void aCatalogueThatReadsAsEnglishIsNotTranslated() {
    QVERIFY(sentences::readsTranslated(testing::catalogueOf(u"sv"_s)));
    QVERIFY(!sentences::readsTranslated(swedishWith("")));
    QVERIFY(!sentences::readsTranslated(swedishWith("noAds = \"No ads.\"\n")));
    QVERIFY(sentences::readsTranslated(swedishWith("noAds = \"Ingen reklam.\"\n")));
    QVERIFY(sentences::readsTranslated(swedishWith("theseRulesWillBeEnabled = \"De svenska reglerna.\"\n")));
  }

  // The same judgement over catalogues a test gives: the one the UI then
  // speaks is the given one.
  void catalogueOfATestsOwn() {
    const auto translated = swedishOf("noAds = \"Ingen reklam.\"\n");
    QVERIFY(sentences::theListIsWrittenIn(u"sv"_s, translated));
    QCOMPARE(sentences::theLocaleOf(u"sv"_s, translated), QLocale(u"sv"_s));
    QCOMPARE(sentences::theSentencesAreNow(QLocale(u"sv"_s), translated).noAds(), u"Ingen reklam."_s);
    QCOMPARE(sentences::current().noAccount(), u"No account."_s);

    const auto untranslated = swedishOf("noAds = \"No ads.\"\n");
    QVERIFY(!sentences::theListIsWrittenIn(u"sv"_s, untranslated));
    QCOMPARE(sentences::theLocaleOf(u"sv"_s, untranslated), QLocale(QLocale::English));
  }

  void onlyArabicIsReadFromTheRight() {
    QCOMPARE(sentences::theWayALanguageIsRead(u"ar"_s), Qt::RightToLeft);
    for (const QString& code : {u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"sv"_s, u"xx"_s, QString()})
      QCOMPARE(sentences::theWayALanguageIsRead(code), Qt::LeftToRight);
  }

  void theCorrectionSubjectNamesTheCodeInCapitals() {
    QCOMPARE(sentences::theCorrectionSubject(u"fr"_s), u"Translation (FR)"_s);
    sentences::theSentencesAreNow(QLocale(u"de"_s));
    QCOMPARE(sentences::theCorrectionSubject(u"sv"_s),
             testing::catalogueOf(u"de"_s).theCorrectionSubject(u"SV"_s));
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::SentencesTest)
#include "sentences_test.moc"
