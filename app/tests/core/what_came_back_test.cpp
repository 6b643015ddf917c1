// What a document that came back carries: whose names came back, why some
// stayed tokens with the vault open or shut, and names of sessions this vault
// does not hold, with and without a count. Session names stand in guillemets,
// isolated.
#include "core/what_came_back.h"

#include "support/sentences.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

using testing::catalogueOf;
using testing::isolated;

namespace {

// A document that came back, with the fields the summary reads.
struct CameBack {
  // The defaults describe a document with nothing to tell in an unlocked vault, so each case sets
  // just what it is about. The designated initializers in the cases must follow the order of these
  // fields, so moving a field means reordering them there too.
  quint32 tokensFound = 0;
  VaultState vault = VaultState::unlocked;
  quint32 namesRestored = 0;
  QStringList stillTokens;
  QList<ReturnedFrom> from;
  QStringList foreignNamespaces;

  // The two arguments given as constants are the same in every case, so no expected sentence
  // depends on them.
  ReturnedDocument document() const {
    return ReturnedDocument({}, tokensFound, vault, 0, namesRestored, stillTokens, from, foreignNamespaces);
  }
};

// Every session gets the same id, even two in one document, so the cases tell sessions apart by
// name and by their two counts alone.
ReturnedFrom session(const QString& name, quint32 restored, quint32 stillTokens) {
  return ReturnedFrom(1, name, restored, stillTokens, false);
}

}  // namespace

class WhatCameBackTest : public QObject {
  Q_OBJECT

 private slots:
  // The summary is put together from up to three parts in a fixed order: where the document or its
  // names came from, why names stayed tokens, and which names belong to sessions this vault does
  // not hold. A part with nothing to say is left out, and when all are, the result is no value
  // rather than an empty text.
  void whatCameBack() {
    // The expected name carries the same isolation as the message, since a bare name between the
    // guillemets would not compare equal.
    const QString audit = u"«"_s + isolated(u"Audit"_s) + u"»"_s;
    const QString lind = u"«"_s + isolated(u"Lind"_s) + u"»"_s;
    // The tail for exactly one name that stayed a token. It follows "One name stays as a token,
    // and" and is singular throughout.
    const QString stays =
        u"two different things do that: the word was protected before Quillet began keeping every protected word, "
        u"or this token was changed after the file left. Open that document in its session and protect the name "
        u"again — if it comes back from then on it was the first, and if it does not, this file is not the one "
        u"Quillet wrote."_s;
    // The tail for two or more. The whole explanation changes with the number, documents and names
    // included, so the two texts have to be kept in step by hand.
    const QString staysMany =
        u"two different things do that: they were protected before Quillet began keeping every protected word, or "
        u"the tokens were changed after the file left. Open those documents in their session and protect the names "
        u"again — if they come back from then on it was the first, and if they do not, this file is not the one "
        u"Quillet wrote."_s;
    struct Case {
      const char* name;
      CameBack document;
      // No value means the summary must stay silent, which is expected when no token was found,
      // whatever the other counts say, and when tokens were found but no other field is set.
      std::optional<QString> said;
    };
    // Sessions are named by what they restored: with one name back from Audit and none from Lind,
    // only Audit is named, but when nothing was restored both are. Names from elsewhere are the
    // tokens that stayed less those counted under held sessions: three stayed and Audit accounts
    // for one, so two are from elsewhere. With foreign namespaces but no token listed as staying,
    // no number is given and the wording is plural even for one namespace. With the vault locked
    // or absent, the advice to unlock or create it replaces the explanation.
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
    // Taken once for all cases: the catalogue is handed to each call, so the language is fixed
    // here and not by any setting of the process.
    const AppLocalizations english = catalogueOf(u"en"_s);
    for (const Case& c : cases) {
      const std::optional<QString> said = messages::whatCameBack(english, c.document.document());
      // An absent sentence is printed as "nothing", so a failing case shows whether the text was
      // wrong or missing.
      QVERIFY2(said == c.said, qPrintable(QString::fromLatin1(c.name) + u": "_s + said.value_or(u"nothing"_s)));
    }
  }

  void whatCameBackInArabic() {
    // A brings back two names and B one, which makes the three restored. Two of the five tokens
    // are unaccounted for, but none is listed as staying, so no further sentence follows.
    const CameBack document{.tokensFound = 5, .namesRestored = 3,
                            .from = {session(u"A"_s, 2, 0), session(u"B"_s, 1, 0)}};
    // The Arabic sentence is not the English one word for word: the sessions come before the
    // count, and the word for "and" is joined to the second opening guillemet without a space.
    QCOMPARE(messages::whatCameBack(catalogueOf(u"ar"_s), document.document()),
             u"عادت من «"_s + isolated(u"A"_s) + u"» و«"_s + isolated(u"B"_s) + u"» أسماءٌ عددها 3."_s);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::WhatCameBackTest)
#include "what_came_back_test.moc"
