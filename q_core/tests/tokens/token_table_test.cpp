/*
 * Checks the token table, which maps a token's text to an entry with a value, aliases and a kind,
 * and checks the substring search over such values. Each test builds its own table with
 * insert_token and then asks it by token or by spelling. Look-ups by spelling treat composed and
 * decomposed forms as equal but keep case and spaces significant. The table's order is by token
 * text, and it decides both which token wins a shared value and how spellings are listed.
 */
#include "tokens/token_table.h"

#include "tokens/value_contains.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Takes its strings by value and moves them into the entry. With the defaults a test spells out
// aliases or a kind only where they matter to it.
TokenEntry entry(std::string value, std::vector<std::string> aliases = {}, Kind kind = Kind::Person) {
  TokenEntry e;
  e.value = std::move(value);
  e.aliases = std::move(aliases);
  e.kind = kind;
  return e;
}

TEST(TokenTable, InsertReplacesAndRemoveDrops) {
  TokenTable table;
  insert_token(table, "__Q_AB12_PERSON_0001__", entry("Anna"));
  insert_token(table, "__Q_AB12_PERSON_0001__", entry("Berta"));
  // Stops the test here if the second insert added nothing or added a second row, since the next
  // line dereferences begin().
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.begin()->second.value, "Berta");
  remove_token(table, "__Q_AB12_PERSON_0002__");  // not there: nothing happens
  EXPECT_EQ(table.size(), 1u);
  remove_token(table, "__Q_AB12_PERSON_0001__");
  EXPECT_TRUE(table.empty());
}

TEST(TokenTable, AddsOnlyNewSpellingsAsAliases) {
  TokenTable table;
  // The value is stored with the composed letter, bytes C3 AB. The decomposed row below writes the
  // same letter as a plain e followed by the combining mark CC 88.
  insert_token(table, "__Q_AB12_PERSON_0001__", entry("Zo\xC3\xAB", {"Zoe"}));
  struct Case {
    const char* name;
    const char* token;
    std::string spelling;
    bool found;
    std::vector<std::string> aliases_after;
  };
  // The rows share one table and must run in this order, because each expected list includes what
  // earlier rows added: "ZOE" from the fourth row is still there in the fifth.
  const Case cases[] = {
      {"unknown token", "__Q_AB12_PERSON_9999__", "Zoey", false, {"Zoe"}},
      {"decomposed spelling of the value", "__Q_AB12_PERSON_0001__", "Zoe\xCC\x88", true, {"Zoe"}},
      {"an alias again", "__Q_AB12_PERSON_0001__", "Zoe", true, {"Zoe"}},
      {"other case is a new spelling", "__Q_AB12_PERSON_0001__", "ZOE", true, {"Zoe", "ZOE"}},
      {"kept unchanged, spaces and all", "__Q_AB12_PERSON_0001__", " Zoe ", true, {"Zoe", "ZOE", " Zoe "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result tells whether the token is in the table, not whether an alias was added. Adding
    // "Zoe" again returns true and leaves the list as it was.
    EXPECT_EQ(add_token_alias(table, c.token, c.spelling), c.found);
    EXPECT_EQ(table.begin()->second.aliases, c.aliases_after);
  }
}

TEST(TokenTable, FindsTheFirstTokenInTableOrderWhoseSpellingsMatch) {
  TokenTable table;
  // Inserted before the COMPANY token with the same value, yet the COMPANY token is expected,
  // because C sorts before P. Insertion order and the tag play no part here.
  insert_token(table, "__Q_AB12_PERSON_BBBB__", entry("M\xC3\xBCller", {"Mueller"}));
  insert_token(table, "__Q_AB12_COMPANY_AAAA__", entry("M\xC3\xBCller", {}, Kind::Company));
  insert_token(table, "__Q_AB12_EMAIL_CCCC__", entry("a@b.de"));
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> token;
  };
  const Case cases[] = {
      {"composed value, first in byte order", "M\xC3\xBCller", "__Q_AB12_COMPANY_AAAA__"},
      {"decomposed spelling", "Mu\xCC\x88ller", "__Q_AB12_COMPANY_AAAA__"},
      {"alias", "Mueller", "__Q_AB12_PERSON_BBBB__"},
      {"no case folding", "A@B.DE", std::nullopt},
      {"no trimming", "a@b.de ", std::nullopt},
      {"unknown", "Schmidt", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(token_for_value(table, c.text), c.token);
  }
}

TEST(TokenTable, ListsSpellingsInTableOrderValueFirst) {
  TokenTable table;
  insert_token(table, "__Q_AB12_PHONE_0002__", entry("030 1234", {"0301234", "+49 30 1234"}));
  insert_token(table, "__Q_AB12_IBAN_0001__", entry("DE89"));
  const std::vector<std::string> expected = {"DE89", "030 1234", "0301234", "+49 30 1234"};
  EXPECT_EQ(protected_spellings(table), expected);
  EXPECT_TRUE(protected_spellings(TokenTable{}).empty());
}

TEST(ValueContains, SearchesTheLowerCasedNormalForm) {
  struct Case {
    const char* name;
    std::string search;
    std::string value;
    bool found;
  };
  // Only the value is normalised and lower-cased, so a caller must pass the search already in
  // lower case. The sharp s literal is split because a hex escape would otherwise swallow the
  // following e as another digit. Lower-casing sigma depends on its place: at the end of a word it
  // becomes CF 82, elsewhere CF 83.
  const Case cases[] = {
      {"empty search", "", "anything", true},
      {"empty search, empty value", "", "", true},
      {"upper-case value", "schmidt", "Anna SCHMIDT", true},
      {"search is not lower-cased", "Schmidt", "Anna Schmidt", false},
      {"no folding beyond lower case", "stra\xC3\x9F" "e", "STRASSE", false},
      {"decomposed value is composed first", "m\xC3\xBCller", "Mu\xCC\x88LLER", true},
      {"final sigma at a word's end", "\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82", "\xCE\x9F\xCE\x94\xCE\x8C\xCE\xA3", true},
      {"capital sigma inside a word", "\xCF\x83\xCE\xB1", "\xCE\xA3\xCE\x91", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(value_contains(c.search, c.value), c.found);
  }
}

}  // namespace
}  // namespace quillet
