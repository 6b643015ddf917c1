// Putting arguments into messages: integers as plain ASCII digits in every
// language, texts exactly as given, and the declared exceptions (an argument
// placed twice, one not placed, a count spelt out in the one form).
#include "l10n_test_support.h"
#include "lookup_app_localizations.h"
#include "support_address.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet {

namespace {

AppLocalizations builtIn(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

bool hasNonAsciiDigit(const QString& text) {
  for (QChar c : text) {
    if (c.isDigit() && c.unicode() > 0x7F) return true;
  }
  return false;
}

}  // namespace

class ArgumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void integersAsAsciiDigits() {
    for (const QString& language : supportedLanguages()) {
      QString text = builtIn(language).pageNumber(1234);
      QVERIFY2(text.contains(u"1234"_s) && !hasNonAsciiDigit(text), qPrintable(language + u": "_s + text));
    }
    // Arabic texts of their own: the digits stay ASCII there too.
    AppLocalizations arabic = testing::catalogueFrom(
        u"ar"_s, "area workspace\npageNumber = \"\xD8\xB5\xD9\x81\xD8\xAD\xD8\xA9 {1}\"\n");
    QCOMPARE(arabic.pageNumber(1234), u"\u0635\u0641\u062D\u0629 1234"_s);
    QCOMPARE(builtIn(u"en"_s).exactlyWhatWouldLeave(18446744073709551615u),
             u"This is what leaves of your document — and inside the app, the exchange before it "
             u"travels with it. 18446744073709551615 values were replaced."_s);
    QCOMPARE(builtIn(u"en"_s).exchangesCount(12345), u"12345 exchanges"_s);
  }

  void textsAsGiven_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks around") << u"  ⟦NAME_1⟧  "_s << u"Protected as   ⟦NAME_1⟧  ."_s;
    QTest::newRow("a placeholder is not filled again") << u"{1}{@address}"_s << u"Protected as {1}{@address}."_s;
    QTest::newRow("empty") << QString() << u"Protected as ."_s;
    QTest::newRow("isolates kept") << u"\u2068Müller\u2069"_s << u"Protected as \u2068Müller\u2069."_s;
  }
  void textsAsGiven() {
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QCOMPARE(builtIn(u"en"_s).protectedAs(argument), expected);
  }

  // The UI puts U+0000 where the selection's words go and cuts the text there.
  void nulMarksWhereTheWordsGo() {
    QString text = builtIn(u"en"_s).alreadyProtectedAsFrom(QString(QChar(u'\0')), u"Vault"_s, QString());
    QStringList pieces = text.split(QChar(u'\0'));
    QCOMPARE(pieces, (QStringList{u"Already protected as "_s, u", from Vault."_s}));
  }

  // Every language places the selection's words once, so the cut gives two pieces.
  void selectionsWordsStandOnceInEveryLanguage() {
    const QString marker(QChar(u'\0'));
    for (const QString& language : supportedLanguages()) {
      AppLocalizations l = builtIn(language);
      const QString texts[] = {l.alreadyProtectedAsFrom(marker, l.sourceVault(), QString()),
                               l.alreadyProtectedAsTokens(marker)};
      for (const QString& text : texts) QVERIFY2(text.count(marker) == 1, qPrintable(language + u": "_s + text));
    }
  }

  void argumentPlacedTwice() {
    QCOMPARE(builtIn(u"en"_s).theInterfaceIsEnglishUntilTranslated(u"Svenska"_s),
             u"Svenska: the detection pack is Svenska; the interface is English until its sentences are translated."_s);
  }

  void argumentNotPlaced() {
    const QString expected = u"At least 8 characters — the vault will not be made with fewer."_s;
    QCOMPARE(builtIn(u"en"_s).atLeastCharacters(12), expected);
    QCOMPARE(builtIn(u"en"_s).atLeastCharacters(0), expected);
  }

  void supportAddressPutIn() {
    QCOMPARE(builtIn(u"en"_s).thisTranslationWasMadeWithAi(u"Translation (FR)"_s),
             u"This translation was made with AI. To report a mistake, write to "_s +
                 QString::fromUtf16(l10n::supportAddress) + u" with the subject “Translation (FR)”."_s);
  }

  // One address, the same under every language, and the subject the same too.
  void supportAddressTheSameInEveryLanguage() {
    const QString address = QString::fromUtf16(l10n::supportAddress);
    for (const QString& language : supportedLanguages()) {
      AppLocalizations l = builtIn(language);
      QCOMPARE(l.theCorrectionSubject(u"FR"_s), u"Translation (FR)"_s);
      const QString text = l.thisTranslationWasMadeWithAi(l.theCorrectionSubject(u"FR"_s));
      QVERIFY2(text.count(address) == 1 && text.contains(u"Translation (FR)"_s), qPrintable(language + u": "_s + text));
    }
  }

  // The count chooses the form; the one form names the single item instead.
  void countSpeltOutInTheOneForm() {
    AppLocalizations english = builtIn(u"en"_s);
    QCOMPARE(english.columnsNotUsedSaid(1, u"Phone"_s),
             u"One column was not used: Phone — name the kind for it, or it stays out."_s);
    QCOMPARE(english.columnsNotUsedSaid(3, u"Phone, Town, Zip"_s),
             u"3 columns were not used: Phone, Town, Zip — name the kind for each, or they stay out."_s);
    QCOMPARE(english.forgotProfileAndItsNames(u"de"_s, 1), u"Forgot «de» and 1 name."_s);
    QCOMPARE(english.forgotProfileAndItsNames(u"de"_s, 2), u"Forgot «de» and 2 names."_s);
  }

  // A key a translation does not give yet reads in English; the rest in the
  // language.
  void untranslatedKeyReadsInEnglish() {
    AppLocalizations german =
        testing::catalogueFrom(u"de"_s, "area workspace\npageWord = \"Seite\"\n");
    QCOMPARE(german.pageWord(), u"Seite"_s);
    QCOMPARE(german.pageNumber(3), u"Page 3"_s);
    QCOMPARE(german.localeName(), u"de"_s);
  }
};

}  // namespace quillet

QTEST_GUILESS_MAIN(quillet::ArgumentsTest)
#include "arguments_test.moc"
