// The sentences beside the error sentences: what a protect press did, where a
// protection came from, what a document that came back carries, who answered
// a turn, and a sentence cut around its value. User values inside them are
// isolated; session names also stand in guillemets.
#include "core/messages.h"

#include "lookup_app_localizations.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

AppLocalizations catalogue(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

QString isolated(const QString& value) { return QChar(0x2068) + value + QChar(0x2069); }

// A document that came back, with the fields the summary reads.
struct CameBack {
  quint32 tokensFound = 0;
  VaultState vault = VaultState::unlocked;
  quint32 namesRestored = 0;
  QStringList stillTokens;
  QList<ReturnedFrom> from;
  QStringList foreignNamespaces;

  ReturnedDocument document() const {
    return ReturnedDocument({}, tokensFound, vault, 0, namesRestored, stillTokens, from, foreignNamespaces);
  }
};

ReturnedFrom session(const QString& name, quint32 restored, quint32 stillTokens) {
  return ReturnedFrom(1, name, restored, stillTokens, false);
}

}  // namespace

class MessagesTest : public QObject {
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
    const AppLocalizations english = catalogue(u"en"_s);
    for (const Case& c : cases) QVERIFY2(messages::protectSaid(english, c.outcome, c.act) == c.said, c.name);
  }

  // Other languages take the source word in lower case and the token
  // isolated inside their own order.
  void protectSaidInOtherLanguages() {
    const QString token = u"__Q_A1B2_IBAN_C3D4__"_s;
    const ProtectOutcome already = ProtectOutcome_AlreadyProtected(token, Source::languagePack, QString());
    QVERIFY(messages::protectSaid(catalogue(u"de"_s), already, ProtectAct::aSelection).endsWith(u"sprachpaket."_s));
    QCOMPARE(messages::protectSaid(catalogue(u"ar"_s), ProtectOutcome_Applied(token, 1), ProtectAct::aSelection),
             u"حُمي كـ"_s + isolated(token) + u"."_s);
  }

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
    for (const Case& c : cases) {
      QCOMPARE(messages::sourceName(catalogue(u"en"_s), c.source), c.english);
      QCOMPARE(messages::sourceName(catalogue(u"ar"_s), c.source), c.arabic);
    }
  }

  void whatCameBack() {
    const QString audit = u"«"_s + isolated(u"Audit"_s) + u"»"_s;
    const QString lind = u"«"_s + isolated(u"Lind"_s) + u"»"_s;
    const QString stays =
        u"two different things do that: the word was protected before Quillet began keeping every protected word, "
        u"or this token was changed after the file left. Open that document in its session and protect the name "
        u"again — if it comes back from then on it was the first, and if it does not, this file is not the one "
        u"Quillet wrote."_s;
    const QString staysMany =
        u"two different things do that: they were protected before Quillet began keeping every protected word, or "
        u"the tokens were changed after the file left. Open those documents in their session and protect the names "
        u"again — if they come back from then on it was the first, and if they do not, this file is not the one "
        u"Quillet wrote."_s;
    struct Case {
      const char* name;
      CameBack document;
      std::optional<QString> said;
    };
    const Case cases[] = {
        {"no token, other counts set",
         {.tokensFound = 0, .namesRestored = 2, .stillTokens = {u"T1"_s}, .from = {session(u"Audit"_s, 2, 1)},
          .foreignNamespaces = {u"A1B2"_s}},
         std::nullopt},
        {"tokens, nothing to say", {.tokensFound = 3}, std::nullopt},
        {"no name restored, from a session",
         {.tokensFound = 3, .from = {session(u"Audit"_s, 0, 0), session(u"Lind"_s, 0, 0)}},
         u"This document came back from "_s + audit + u" and "_s + lind + u"."_s},
        {"one name, from the session that restored it",
         {.tokensFound = 2, .namesRestored = 1, .from = {session(u"Audit"_s, 1, 0), session(u"Lind"_s, 0, 0)}},
         u"One name came back from "_s + audit + u"."_s},
        {"names from two sessions",
         {.tokensFound = 5, .namesRestored = 3, .from = {session(u"Audit"_s, 2, 0), session(u"Lind"_s, 1, 0)}},
         u"3 names came back from "_s + audit + u" and "_s + lind + u"."_s},
        {"names from no session", {.tokensFound = 2, .namesRestored = 2}, u"2 names came back."_s},
        {"one name from no session", {.tokensFound = 1, .namesRestored = 1}, u"One name came back."_s},
        // Unlocked: only names of sessions this vault holds stay for a reason
        // it can tell.
        {"one stays a token",
         {.tokensFound = 1, .stillTokens = {u"T1"_s}, .from = {session(u"Audit"_s, 0, 1)}},
         u"This document came back from "_s + audit + u". One name stays as a token, and "_s + stays},
        {"names stay tokens",
         {.tokensFound = 4, .namesRestored = 1, .stillTokens = {u"T1"_s, u"T2"_s},
          .from = {session(u"Audit"_s, 1, 2)}},
         u"One name came back from "_s + audit + u". 2 names stay as tokens, and "_s + staysMany},
        {"stays a token, of no session held", {.tokensFound = 1, .namesRestored = 1, .stillTokens = {u"T1"_s}},
         u"One name came back."_s},
        {"vault locked, one still a token", {.tokensFound = 1, .vault = VaultState::locked, .stillTokens = {u"T1"_s}},
         u"One name is still a token: unlock or create your vault and Q can look for it."_s},
        {"no vault, names still tokens",
         {.tokensFound = 3, .vault = VaultState::absent, .stillTokens = {u"T1"_s, u"T2"_s, u"T3"_s}},
         u"3 names are still tokens: unlock or create your vault and Q can look for them."_s},
        // Names of sessions this vault does not hold: the tokens that stayed
        // beyond those of the sessions it holds.
        {"one name from elsewhere, first",
         {.tokensFound = 1, .stillTokens = {u"T1"_s}, .foreignNamespaces = {u"A1B2"_s}},
         u"This document carries 1 name from a session this vault does not hold (A1B2). Nothing here can put it "
         u"back: the key that made it is not in this vault."_s},
        {"one name from elsewhere, after a sentence",
         {.tokensFound = 2, .namesRestored = 1, .stillTokens = {u"T1"_s}, .foreignNamespaces = {u"A1B2"_s}},
         u"One name came back. It also carries 1 name from a session this vault does not hold (A1B2). Nothing here "
         u"can put it back: the key that made it is not in this vault."_s},
        {"names from one session elsewhere",
         {.tokensFound = 3, .stillTokens = {u"T1"_s, u"T2"_s, u"T3"_s}, .from = {session(u"Audit"_s, 0, 1)},
          .foreignNamespaces = {u"A1B2"_s}},
         u"This document came back from "_s + audit + u". One name stays as a token, and "_s + stays +
             u" It also carries 2 names from a session this vault does not hold (A1B2). Nothing here can put them "
             u"back: the key that made them is not in this vault."_s},
        {"names from sessions elsewhere",
         {.tokensFound = 3, .stillTokens = {u"T1"_s, u"T2"_s, u"T3"_s}, .foreignNamespaces = {u"A1B2"_s, u"C3D4"_s}},
         u"This document carries 3 names from sessions this vault does not hold (A1B2, C3D4). Nothing here can put "
         u"them back: the keys that made them are not in this vault."_s},
        {"no count, one namespace", {.tokensFound = 1, .foreignNamespaces = {u"A1B2"_s}},
         u"This document carries names from a session this vault does not hold (A1B2). Nothing here can put them "
         u"back: the keys that made them are not in this vault."_s},
        {"no count, namespaces", {.tokensFound = 1, .foreignNamespaces = {u"A1B2"_s, u"C3D4"_s}},
         u"This document carries names from sessions this vault does not hold (A1B2, C3D4). Nothing here can put "
         u"them back: the keys that made them are not in this vault."_s},
    };
    const AppLocalizations english = catalogue(u"en"_s);
    for (const Case& c : cases) {
      const std::optional<QString> said = messages::whatCameBack(english, c.document.document());
      QVERIFY2(said == c.said, qPrintable(QString::fromLatin1(c.name) + u": "_s + said.value_or(u"nothing"_s)));
    }
  }

  void whatCameBackInArabic() {
    const CameBack document{.tokensFound = 5, .namesRestored = 3,
                            .from = {session(u"A"_s, 2, 0), session(u"B"_s, 1, 0)}};
    QCOMPARE(messages::whatCameBack(catalogue(u"ar"_s), document.document()),
             u"عاد 3 اسماً من «"_s + isolated(u"A"_s) + u"» و«"_s + isolated(u"B"_s) + u"»."_s);
  }

  void whoAnswered() {
    const AppLocalizations english = catalogue(u"en"_s);
    QCOMPARE(messages::whoAnswered(english, TurnVia_Through(u"OpenAI"_s, u"gpt-4o"_s)), u"OpenAI"_s);
    QCOMPARE(messages::whoAnswered(english, TurnVia_Pasted()), u"brought back by hand"_s);
    QCOMPARE(messages::whoAnswered(english, TurnVia_NotRecorded()), u"not recorded"_s);
  }

  void aroundTheValue() {
    const AppLocalizations english = catalogue(u"en"_s);
    const messages::AroundTheValue around = messages::aroundTheValue(
        [&](const QString& value) { return english.alreadyProtectedAsFrom(value, english.sourceVault(), QString()); });
    QCOMPARE(around.before, u"Already protected as "_s);
    QCOMPARE(around.after, u", from Vault."_s);

    const messages::AroundTheValue arabic = messages::aroundTheValue(
        [l = catalogue(u"ar"_s)](const QString& value) { return l.protectedAs(value); });
    QCOMPARE(arabic.before, u"حُمي كـ"_s);
    QCOMPARE(arabic.after, u"."_s);

    // A sentence with no place for the value is all before it.
    const messages::AroundTheValue whole =
        messages::aroundTheValue([&](const QString&) { return english.everyCellWasAlreadyProtected(); });
    QCOMPARE(whole.before, u"Every cell in that column was already protected."_s);
    QCOMPARE(whole.after, QString());
  }

  void sentencesOfTheirOwn() {
    const AppLocalizations english = catalogue(u"en"_s);
    QVERIFY(messages::noLanguageSoNothingWasRead(english, true).contains(u"this session has never been given one"_s));
    QVERIFY(messages::noLanguageSoNothingWasRead(english, false).contains(u"no session was made"_s));
    QVERIFY(messages::exactlyWhatWouldLeave(english, 7).endsWith(u" 7 values were replaced."_s));
    QCOMPARE(messages::theTokenIsAlreadyOurs(english), u"This is already protected — Q put it there."_s);
    QCOMPARE(messages::unnamedTrouble(catalogue(u"ar"_s)), u"حدث خطأ ما. لم يُكمل Quillet الإجراء."_s);
    QCOMPARE(messages::theKeyIsBehindTheLockedVault(english),
             u"Quillet cannot reach a key while the vault is locked. Unlock it, or give a key for this run."_s);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::MessagesTest)
#include "messages_test.moc"
