// Choosing a plural form: 0 takes other, 1 one, 2 two where the message has
// it, and any other count its ICU category in the catalogue's own language.
#include "l10n_test_support.h"
#include "lookup_app_localizations.h"
#include "plural_rule.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet {

using l10n::PluralForm;
using l10n::PluralForms;

namespace {

// Collects the listed forms into one set through add, so the tests can state which forms a message
// has and compare sets by their bits.
PluralForms formsOf(std::initializer_list<PluralForm> forms) {
  PluralForms set;
  for (PluralForm form : forms) set.add(form);
  return set;
}

const PluralForms arabicForms = formsOf({PluralForm::one, PluralForm::two, PluralForm::few, PluralForm::other});
const PluralForms oneOther = formsOf({PluralForm::one, PluralForm::other});

// allLinesHeld in each language, written so the chosen form shows.
QByteArray allLinesHeldFile(const QString& language) {
  // The one and two texts carry no number while few and other do, so a result such as "few 3"
  // shows both the form chosen and the count put in for {1}. Every language but Arabic gets the
  // two-form file below.
  if (language == u"ar"_s) {
    return "area workspace\n"
           "allLinesHeld.one = \"one\"\n"
           "allLinesHeld.two = \"two\"\n"
           "allLinesHeld.few = \"few {1}\"\n"
           "allLinesHeld.other = \"other {1}\"\n";
  }
  return "area workspace\n"
         "allLinesHeld.one = \"one\"\n"
         "allLinesHeld.other = \"other {1}\"\n";
}

}  // namespace

// Tests the choice at two levels: through a catalogue built from message text, where the result is
// the finished string, and directly on choosePluralForm with a given set of forms.
class PluralTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with formByCount by name and runs that slot once per row. The column types
  // must match the types fetched there.
  void formByCount_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QString>("expected");
    struct Case {
      const char* language;
      quint32 count;
      const char* expected;
    };
    // Arabic goes by the last two digits: 3 to 10 are few, so 103 is few again, but 102 is other
    // and not two. ICU puts 11 and 99 in many, which the message has no form for, so other is
    // expected. French 0 is one in ICU, yet its row expects other.
    const Case cases[] = {
        {"ar", 0, "other 0"},   {"ar", 1, "one"},         {"ar", 2, "two"},
        {"ar", 3, "few 3"},     {"ar", 10, "few 10"},     {"ar", 11, "other 11"},
        {"ar", 99, "other 99"}, {"ar", 100, "other 100"}, {"ar", 101, "other 101"},
        {"ar", 102, "other 102"}, {"ar", 103, "few 103"},
        {"fr", 0, "other 0"},   {"fr", 1, "one"},         {"fr", 2, "other 2"},
        {"fr", 1000000, "other 1000000"},
        {"de", 0, "other 0"},   {"de", 1, "one"},         {"de", 2, "other 2"},
        {"en", 0, "other 0"},   {"en", 1, "one"},         {"en", 2, "other 2"},
        {"es", 0, "other 0"},   {"es", 1, "one"},         {"es", 2, "other 2"},
        {"es", 1000000, "other 1000000"},
        {"sv", 0, "other 0"},   {"sv", 1, "one"},         {"sv", 2, "other 2"},
    };
    for (const Case& c : cases) {
      QTest::addRow("%s %u", c.language, c.count)
          << QString::fromLatin1(c.language) << c.count << QString::fromLatin1(c.expected);
    }
  }
  void formByCount() {
    QFETCH(QString, language);
    QFETCH(quint32, count);
    QFETCH(QString, expected);
    AppLocalizations catalogue = testing::catalogueFrom(language, allLinesHeldFile(language));
    QCOMPARE(catalogue.allLinesHeld(count), expected);
  }

  // The built-in English, as the UI reads it.
  void englishAllLinesHeld() {
    auto english = lookupAppLocalizations(QLocale(u"en"_s));
    QVERIFY(english.has_value());
    QCOMPARE(english->allLinesHeld(0), u"All 0 lines"_s);
    QCOMPARE(english->allLinesHeld(1), u"All 1 line"_s);
    QCOMPARE(english->allLinesHeld(2), u"All 2 lines"_s);
  }

  // The catalogue's own language chooses, whatever language the texts are in.
  void ownLanguageChooses() {
    QByteArray file = allLinesHeldFile(u"ar"_s);
    QCOMPARE(testing::catalogueFrom(u"ar"_s, file).allLinesHeld(3), u"few 3"_s);
    // The file still offers a few form, but 3 is other in German, so that form stays unused.
    QCOMPARE(testing::catalogueFrom(u"de"_s, file).allLinesHeld(3), u"other 3"_s);
  }

  // A message that lacks the two form folds Arabic 2 onto few, then other.
  void missingFormsFold() {
    const PluralForms oneFewOther = formsOf({PluralForm::one, PluralForm::few, PluralForm::other});
    QCOMPARE(l10n::choosePluralForm(u"ar", 2, oneFewOther), PluralForm::few);
    QCOMPARE(l10n::choosePluralForm(u"ar", 2, oneOther), PluralForm::other);
    // 5 is few in Arabic, which this set lacks too.
    QCOMPARE(l10n::choosePluralForm(u"ar", 5, oneOther), PluralForm::other);
    QCOMPARE(l10n::choosePluralForm(u"ar", 2, arabicForms), PluralForm::two);
  }

  void largestCount() {
    // The largest quint32 ends in 95, so it falls to other; the count below ends in 03 and is few.
    // A count narrowed or made signed on the way could land elsewhere.
    QCOMPARE(l10n::choosePluralForm(u"ar", 4294967295u, arabicForms), PluralForm::other);
    QCOMPARE(l10n::choosePluralForm(u"ar", 4294967203u, arabicForms), PluralForm::few);
  }

  void formsTheRuleReaches_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<quint8>("forms");
    QTest::newRow("ar") << u"ar"_s << arabicForms.bits;
    for (const char* language : {"de", "en", "es", "fr", "sv"}) {
      QTest::newRow(language) << QString::fromLatin1(language) << oneOther.bits;
    }
  }
  void formsTheRuleReaches() {
    QFETCH(QString, language);
    QFETCH(quint8, forms);
    // Compares whole sets, so a form too many fails just as a missing one does.
    QCOMPARE(l10n::pluralFormsReached(language).bits, forms);
  }
};

}  // namespace quillet

// Nothing here needs a GUI, so a core application is enough.
QTEST_GUILESS_MAIN(quillet::PluralTest)
#include "plural_test.moc"
