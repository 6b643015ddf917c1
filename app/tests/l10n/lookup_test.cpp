// Finding the catalogue by locale: the language code alone decides, any other
// language fails with the error and no fallback, and the delegate functions
// agree with the lookup.
#include "lookup_app_localizations.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet {

class LookupTest : public QObject {
  Q_OBJECT

 private slots:
  void languageCodeAloneDecides_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("localeName");
    QTest::newRow("de-AT") << QLocale(u"de_AT"_s) << u"de"_s;
    QTest::newRow("de-CH") << QLocale(u"de_CH"_s) << u"de"_s;
    QTest::newRow("en-US") << QLocale(u"en_US"_s) << u"en"_s;
    QTest::newRow("en-GB") << QLocale(u"en_GB"_s) << u"en"_s;
    QTest::newRow("ar") << QLocale(u"ar"_s) << u"ar"_s;
    QTest::newRow("ar-MA") << QLocale(u"ar_MA"_s) << u"ar"_s;
    QTest::newRow("es-MX") << QLocale(u"es_MX"_s) << u"es"_s;
    QTest::newRow("fr-CA") << QLocale(u"fr_CA"_s) << u"fr"_s;
    QTest::newRow("sv-FI") << QLocale(u"sv_FI"_s) << u"sv"_s;
    // Here the script is passed explicitly, and the expected name is still the bare language code,
    // as for de-AT.
    QTest::newRow("script ignored") << QLocale(QLocale::German, QLocale::LatinScript, QLocale::Austria)
                                    << u"de"_s;
  }
  void languageCodeAloneDecides() {
    QFETCH(QLocale, locale);
    QFETCH(QString, localeName);
    auto catalogue = lookupAppLocalizations(locale);
    // QVERIFY returns from the test function when it fails, so the dereference below is reached
    // only with a value present.
    QVERIFY(catalogue.has_value());
    QCOMPARE(catalogue->localeName(), localeName);
    QVERIFY(appLocalizationsDelegate::isSupported(locale));
    auto loaded = appLocalizationsDelegate::load(locale);
    QVERIFY(loaded.has_value());
    QCOMPARE(loaded->localeName(), localeName);
  }

  void otherLanguagesFail_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("pt") << QLocale(u"pt"_s);
    QTest::newRow("pt-BR") << QLocale(u"pt_BR"_s);
    // Qt maps the old code iw to Hebrew, so the message is expected to carry the name QLocale
    // reports, not the code passed in.
    QTest::newRow("iw, read as he") << QLocale(u"iw"_s);
    QTest::newRow("he") << QLocale(u"he"_s);
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("nb, beside sv") << QLocale(u"nb"_s);
  }
  void otherLanguagesFail() {
    QFETCH(QLocale, locale);
    auto catalogue = lookupAppLocalizations(locale);
    QVERIFY(!catalogue.has_value());
    // The reference points into `catalogue`, which lives until the function ends.
    const QString& message = catalogue.error().message;
    // The expected name comes from the QLocale, not the row's tag: a bare pt gains its default
    // territory, so the message must quote "pt_BR" for both Portuguese rows.
    QVERIFY2(message.contains(u"unsupported locale \""_s + locale.name() + u'"'), qPrintable(message));
    // Matching fragments leaves the wording free to change: "generat" accepts both "generate" and
    // "generated".
    QVERIFY2(message.contains(u"generat"_s) && message.contains(u"sample app"_s), qPrintable(message));
    QVERIFY(!appLocalizationsDelegate::isSupported(locale));
    QVERIFY(!appLocalizationsDelegate::load(locale).has_value());
  }

  void supportedLanguagesInOrder() {
    // The comparison covers order as well as content, so adding or moving a language means editing
    // this list. The outer parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    QCOMPARE(supportedLanguages(), (QStringList{u"ar"_s, u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"sv"_s}));
    for (const QString& language : supportedLanguages()) {
      QVERIFY2(appLocalizationsDelegate::isSupported(QLocale(language)), qPrintable(language));
    }
  }

  void neverReloads() { QVERIFY(!appLocalizationsDelegate::shouldReload()); }

  void arabicAloneRunsRightToLeft() {
    for (const QString& language : supportedLanguages()) {
      auto catalogue = lookupAppLocalizations(QLocale(language));
      QVERIFY(catalogue.has_value());
      // Each language is checked, so a left-to-right catalogue reporting the wrong direction fails
      // just as Arabic would.
      QCOMPARE(catalogue->textDirection(), language == u"ar"_s ? Qt::RightToLeft : Qt::LeftToRight);
    }
  }
};

}  // namespace quillet

// The guiless main creates a QCoreApplication, which is enough because these tests create no
// widgets.
QTEST_GUILESS_MAIN(quillet::LookupTest)
#include "lookup_test.moc"
