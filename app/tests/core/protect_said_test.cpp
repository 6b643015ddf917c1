// What a protect press did, by outcome and by what was pressed, and the word
// for where a protection came from. Tokens and names inside the sentences
// are isolated; the source stands in lower case.
#include "core/protect_said.h"

#include "support/sentences.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

using testing::catalogueOf;
using testing::isolated;

// Compares whole sentences from the real catalogues, so a changed translation shows up here as
// well as a changed choice of sentence.
class ProtectSaidTest : public QObject {
  Q_OBJECT

 private slots:
  void protectSaidByOutcomeAndPress() {
    struct Case {
      const char* name;
      ProtectOutcome outcome;
      ProtectAct act;
      QString said;
    };
    const QString token = u"__Q_A1B2_PERSON_C3D4__"_s;
    // The count and the press choose the sentence together. With a count of 0, a selection says
    // "in 0 places" while a cell says that the whole column was already protected; with 1, a
    // selection names no count and a cell says "one cell". For a snapped outcome the press picks
    // the opening words, and only the number of spans is told, not their offsets: {3, 9} and {12,
    // 20} read as "2 whole items".
    const Case cases[] = {
        {"one place", ProtectOutcome_Applied(token, 1), ProtectAct::aSelection,
         u"Protected as "_s + isolated(token) + u"."_s},
        {"many places", ProtectOutcome_Applied(token, 4), ProtectAct::aPlaceTheBarFound,
         u"Protected as "_s + isolated(token) + u", in 4 places."_s},
        // A selection counts its places even when there are none.
        {"no place of a selection", ProtectOutcome_Applied(token, 0), ProtectAct::aSelection,
         u"Protected as "_s + isolated(token) + u", in 0 places."_s},
        {"no cell", ProtectOutcome_Applied(token, 0), ProtectAct::aCell,
         u"Every cell in that column was already protected."_s},
        {"one cell", ProtectOutcome_Applied(token, 1), ProtectAct::aCell,
         u"Protected one cell, as "_s + isolated(token) + u"."_s},
        {"cells", ProtectOutcome_Applied(token, 12), ProtectAct::aCell,
         u"Protected 12 cells down that column, the first as "_s + isolated(token) + u"."_s},
        // The source in lower case; its detail is not shown.
        {"already protected", ProtectOutcome_AlreadyProtected(token, Source::languagePack, u"de: names"_s),
         ProtectAct::aSelection, u"Already protected as "_s + isolated(token) + u", by pack."_s},
        {"belongs to an identity", ProtectOutcome_BelongsToEntity(u"Anna Berg"_s, token), ProtectAct::aSelection,
         u"That belongs to "_s + isolated(u"Anna Berg"_s) + u" and keeps its token "_s + isolated(token) + u"."_s},
        {"snapped to one item", ProtectOutcome_Snapped({Span(3, 9)}), ProtectAct::aCell,
         u"That cell cuts into protected text, so nothing changed. It would snap to 1 whole item."_s},
        {"snapped to items", ProtectOutcome_Snapped({Span(3, 9), Span(12, 20)}), ProtectAct::aPlaceTheBarFound,
         u"That place cuts into protected text, so nothing changed. It would snap to 2 whole items."_s},
        {"snapped, a selection", ProtectOutcome_Snapped({Span(3, 9), Span(12, 20), Span(30, 31)}),
         ProtectAct::aSelection,
         u"The selection cuts into protected text, so nothing changed. It would snap to 3 whole items."_s},
        {"on a token", ProtectOutcome_StandsOnAToken(token), ProtectAct::aSelection,
         u"This is already protected — Q put it there."_s},
    };
    const AppLocalizations english = catalogueOf(u"en"_s);
    for (const Case& c : cases) {
      const QString said = messages::protectSaid(english, c.outcome, c.act);
      // The message carries the sentence that came out, since QVERIFY2 would otherwise show only
      // the case's name. A failure leaves the slot, so the cases after it are not run.
      QVERIFY2(said == c.said, qPrintable(QString::fromLatin1(c.name) + u": "_s + said));
    }
  }

  // Other languages take the source word in lower case and the token
  // isolated inside their own order.
  void protectSaidInOtherLanguages() {
    // The token is the same in every language; only the words around it come from the catalogue.
    const QString token = u"__Q_A1B2_IBAN_C3D4__"_s;
    const ProtectOutcome already = ProtectOutcome_AlreadyProtected(token, Source::languagePack, QString());
    // Only the ending is pinned, enough to show that the source is put in lower case in German
    // too, where the noun would normally take a capital.
    QVERIFY(messages::protectSaid(catalogueOf(u"de"_s), already, ProtectAct::aSelection).endsWith(u"sprachpaket."_s));
    QCOMPARE(messages::protectSaid(catalogueOf(u"ar"_s), ProtectOutcome_Applied(token, 1), ProtectAct::aSelection),
             u"حُمي كـ"_s + isolated(token) + u"."_s);
  }

  // On its own the source's name keeps its capital, as in "Pack"; protectSaid lowers it when it
  // stands inside a sentence, as in "by pack".
  void sourceNames() {
    struct Case {
      Source source;
      QString english;
      QString arabic;
    };
    const Case cases[] = {
        {Source::generalRule, u"Rule"_s, u"قاعدة"_s},
        {Source::languagePack, u"Pack"_s, u"حزمة"_s},
        {Source::vault, u"Vault"_s, u"الخزنة"_s},
        {Source::hand, u"You"_s, u"أنت"_s},
    };
    // Each source is asked for in both languages, so a name missing from one catalogue is not
    // hidden by the other.
    for (const Case& c : cases) {
      QCOMPARE(messages::sourceName(catalogueOf(u"en"_s), c.source), c.english);
      QCOMPARE(messages::sourceName(catalogueOf(u"ar"_s), c.source), c.arabic);
    }
  }

  // The same sentence as the "on a token" case above, reached here without an outcome or a press;
  // the two are expected to stay word for word alike.
  void theTokenIsAlreadyOurs() {
    QCOMPARE(messages::theTokenIsAlreadyOurs(catalogueOf(u"en"_s)), u"This is already protected — Q put it there."_s);
  }
};

}  // namespace quillet::app

// Runs with a QCoreApplication only, so the tests here must not come to need windows or fonts.
QTEST_GUILESS_MAIN(quillet::app::ProtectSaidTest)
#include "protect_said_test.moc"
