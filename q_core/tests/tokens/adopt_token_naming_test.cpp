#include "tokens/adopt_token_naming.h"

#include "tokens/token_text.h"
#include "crypto/value_digest.h"
#include "support/fixed_keys.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TokenEntry entry(std::string value, Kind kind = Kind::Person) {
  TokenEntry e;
  e.value = std::move(value);
  e.kind = kind;
  return e;
}

class AdoptTokenNaming : public ::testing::Test {
protected:
  TokenNaming session = testing::fixed_naming(0x44);
  TokenNaming document{"0000", std::nullopt};

  // The expected renames list the document's texts first.
  void SetUp() override { ASSERT_LT(document.name_space, session.name_space); }

  // The text the session's naming gives a value.
  std::string session_text(std::string_view value, Kind kind = Kind::Person) const {
    return token_text(session.name_space, kind, value_digest(*session.value_key, value));
  }

  // Every entry must still be there, whatever text it ended under.
  static std::multiset<std::string> values_of(const TokenTable& table) {
    std::multiset<std::string> out;
    for (const auto& [token, e] : table) out.insert(e.value);
    return out;
  }
};

TEST_F(AdoptTokenNaming, RenamesEveryEntryToItsValueTagAndInstallsTheNaming) {
  TokenTable table;
  insert_token(table, "__Q_0000_PERSON_0001__", entry("Anna"));
  insert_token(table, "__Q_0000_IBAN_0002__", entry("DE89", Kind::Iban));
  const std::string anna = session_text("Anna");
  const std::string iban = session_text("DE89", Kind::Iban);

  const auto renames = adopt_token_naming(table, document, session);

  // Table order of the old texts: IBAN before PERSON.
  const std::vector<TokenRename> expected = {{"__Q_0000_IBAN_0002__", iban}, {"__Q_0000_PERSON_0001__", anna}};
  EXPECT_EQ(renames, expected);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(anna).value, "Anna");
  EXPECT_EQ(table.at(iban).value, "DE89");
  EXPECT_EQ(document.name_space, session.name_space);
  EXPECT_TRUE(document.value_key == session.value_key);
}

TEST_F(AdoptTokenNaming, EntriesAlreadyUnderTheNamingStay) {
  TokenTable table;
  insert_token(table, session_text("Anna"), entry("Anna"));
  const TokenTable before = table;
  EXPECT_TRUE(adopt_token_naming(table, document, session).empty());
  EXPECT_EQ(table, before);
  EXPECT_EQ(document.name_space, session.name_space);
}

TEST_F(AdoptTokenNaming, OneEntryMayTakeTheOldTextOfAnother) {
  // "Bob" sits, oddly, under the text that "Anna" is to get; both move at once.
  TokenTable table;
  insert_token(table, "__Q_0000_PERSON_0001__", entry("Anna"));
  insert_token(table, session_text("Anna"), entry("Bob"));
  const auto renames = adopt_token_naming(table, document, session);
  EXPECT_EQ(renames.size(), 2u);
  EXPECT_EQ(table.at(session_text("Anna")).value, "Anna");
  EXPECT_EQ(table.at(session_text("Bob")).value, "Bob");
}

TEST_F(AdoptTokenNaming, NeverDropsAnEntry) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, TokenEntry>> entries;
    std::vector<std::string> texts_after;  // every text the table holds afterwards
  };
  const std::string anna = session_text("Anna");
  const std::string bob = session_text("Bob");
  const std::string old_anna = "__Q_0000_PERSON_0001__";
  const std::string old_anna_2 = "__Q_0000_PERSON_0002__";
  const Case cases[] = {
      // Two entries of one value and one kind: the first moves, the second stays.
      {"two old entries of one value", {{old_anna, entry("Anna")}, {old_anna_2, entry("Anna")}},
       {old_anna_2, anna}},
      // The later entry already holds the text the earlier one would move to:
      // moving would replace it, so the mover stays where it is.
      {"mover meets an entry that keeps its text", {{old_anna, entry("Anna")}, {anna, entry("Anna")}},
       {old_anna, anna}},
      // An "Anna" entry oddly under the text "Bob" is to get cannot move (the
      // other "Anna" keeps its text), so "Bob" cannot move onto it either.
      {"a mover that stays keeps its text for itself",
       {{bob, entry("Anna")}, {anna, entry("Anna")}, {old_anna, entry("Bob")}},
       {old_anna, anna, bob}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TokenTable table;
    for (const auto& [token, e] : c.entries) insert_token(table, token, e);
    const auto before = values_of(table);
    TokenNaming naming = document;
    TokenNaming taken = session;
    const auto renames = adopt_token_naming(table, naming, std::move(taken));
    EXPECT_EQ(values_of(table), before);
    std::vector<std::string> texts;
    for (const auto& [token, e] : table) texts.push_back(token);
    std::vector<std::string> expected = c.texts_after;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    for (const auto& [from, to] : renames) EXPECT_TRUE(table.contains(to));
  }
}

}  // namespace
}  // namespace quillet
