#include "tokens/indexed_tokens.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace quillet {
namespace {

constexpr const char* kA = "__Q_AB12_PERSON_0001__";
constexpr const char* kB = "__Q_AB12_PERSON_0002__";
constexpr const char* kC = "__Q_AB12_PERSON_0003__";
// "Zoë" composed and decomposed.
constexpr const char* kComposed = "Zo\xC3\xAB";
constexpr const char* kDecomposed = "Zoe\xCC\x88";

TokenEntry entry(std::string value, std::vector<std::string> aliases = {}) {
  TokenEntry e;
  e.value = std::move(value);
  e.aliases = std::move(aliases);
  return e;
}

// The index answers exactly as a walk of the table does, for every spelling
// the table holds and for a few it does not.
void expect_walk_answers(const IndexedTokens& tokens) {
  std::vector<std::string> asked = protected_spellings(tokens.table());
  for (const char* other : {"nobody", kComposed, kDecomposed, ""}) asked.emplace_back(other);
  for (const auto& spelling : asked) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(tokens.token_for_value(spelling), token_for_value(tokens.table(), spelling));
  }
  for (const auto& [token, e] : tokens) EXPECT_TRUE(tokens.contains(token));
  EXPECT_EQ(tokens, IndexedTokens(tokens.table()));
}

TEST(IndexedTokens, AnswersAsTheWalkOfTheTableAfterEveryChange) {
  struct Step {
    const char* what;
    void (*change)(IndexedTokens&);
    const char* spelling;
    std::optional<std::string> token;
  };
  const std::vector<Step> steps = {
      {"a value", [](IndexedTokens& t) { t.insert(kB, entry("Anna")); }, "Anna", kB},
      {"another form of it", [](IndexedTokens&) {}, "anna", std::nullopt},
      {"a second holder, earlier in the table, wins",
       [](IndexedTokens& t) { t.insert(kA, entry("Berta", {"Anna"})); }, "Anna", kA},
      {"its removal leaves the first one's", [](IndexedTokens& t) { t.remove(kA); }, "Anna", kB},
      {"a value in another normal form", [](IndexedTokens& t) { t.insert(kC, entry(kDecomposed)); },
       kComposed, kC},
      {"an alias", [](IndexedTokens& t) { t.add_alias(kB, "A. Berg"); }, "A. Berg", kB},
      {"an alias the entry has in another form is not added",
       [](IndexedTokens& t) { t.add_alias(kC, kComposed); }, kDecomposed, kC},
      {"a replaced entry drops its old spellings", [](IndexedTokens& t) { t.insert(kB, entry("Carl")); },
       "A. Berg", std::nullopt},
      {"and holds its new one", [](IndexedTokens&) {}, "Carl", kB},
      {"an entry changed in place", [](IndexedTokens& t) { t.at(kB).value = "Dora"; }, "Carl", std::nullopt},
      {"holds what it was changed to", [](IndexedTokens&) {}, "Dora", kB},
      {"a renaming of the whole table",
       [](IndexedTokens& t) {
         t.change_all([](TokenTable& table) {
           auto node = table.extract(kB);
           node.key() = "__Q_AB12_PERSON_0009__";
           table.insert(std::move(node));
         });
       },
       "Dora", "__Q_AB12_PERSON_0009__"},
      {"a cleared table", [](IndexedTokens& t) { t.clear(); }, "Dora", std::nullopt},
  };
  IndexedTokens tokens;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(tokens);
    EXPECT_EQ(tokens.token_for_value(s.spelling), s.token);
    expect_walk_answers(tokens);
  }
}

TEST(IndexedTokens, ACopyKeepsAnsweringAfterItsOriginalIsGone) {
  std::optional<IndexedTokens> original(std::in_place);
  original->insert(kA, entry("Anna", {"A. Berg"}));
  original->insert(kB, entry("Berta"));
  const IndexedTokens copied = *original;
  IndexedTokens assigned;
  assigned = *original;
  original.reset();
  for (const IndexedTokens* t : std::initializer_list<const IndexedTokens*>{&copied, &assigned}) {
    EXPECT_EQ(t->token_for_value("A. Berg"), kA);
    EXPECT_TRUE(t->contains(kB));
    expect_walk_answers(*t);
  }
}

}  // namespace
}  // namespace quillet
