/*
 * Checks that IndexedTokens, a token table with an index over it, answers like a plain walk of the
 * table after each kind of change. One test drives a single table through a chain of changes.
 * Others insert tokens while a Staging object is alive and compare the result with a table that
 * took the same tokens directly. Staging must not show from outside: lookups and walks find the
 * waiting tokens at once, and the joined table has the usual order.
 */
#include "tokens/indexed_tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillet {
namespace {

// The three texts sort in this order, which decides the winner when two entries hold the same
// spelling.
constexpr const char* kA = "__Q_AB12_PERSON_0001__";
constexpr const char* kB = "__Q_AB12_PERSON_0002__";
constexpr const char* kC = "__Q_AB12_PERSON_0003__";
// "Zoë" composed and decomposed.
constexpr const char* kComposed = "Zo\xC3\xAB";
// Here the dots are a combining character after a plain "e", so the bytes differ from the composed
// form though the text is the same.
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
  // These spellings are mostly absent, so a stale index entry that still answers for one shows up.
  // Both forms of the name are asked whichever one the table holds.
  for (const char* other : {"nobody", kComposed, kDecomposed, ""}) asked.emplace_back(other);
  for (const auto& spelling : asked) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(tokens.token_for_value(spelling), token_for_value(tokens.table(), spelling));
  }
  for (const auto& [token, e] : tokens) EXPECT_TRUE(tokens.contains(token));
  // An index kept up to date through changes must equal one built afresh from the same table.
  EXPECT_EQ(tokens, IndexedTokens(tokens.table()));
}

TEST(IndexedTokens, AnswersAsTheWalkOfTheTableAfterEveryChange) {
  struct Step {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing: the tokens they use are
    // constants at namespace scope.
    void (*change)(IndexedTokens&);
    const char* spelling;
    std::optional<std::string> token;
  };
  // The steps build on each other, so their order matters: "A. Berg" can only be dropped in a
  // later step because an earlier one added it. Steps that change nothing ask a second question of
  // the same state.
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
         // Taking the node out and putting it back changes the key without copying the entry. The
         // index has to follow, as "Dora" must then lead to the new text.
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

// Padding to four digits makes text order equal number order: 5 becomes "0005" and sorts before
// "0010". It takes numbers from 0 to 9999, since a fifth digit would make the unsigned pad length
// wrap.
std::string person_token(int n) {
  std::string tag = std::to_string(n);
  return "__Q_AB12_PERSON_" + std::string(4 - tag.size(), '0') + tag + "__";
}

// Tokens staged while the table is read only by lookups, then joined: the
// lookups answer meanwhile as for a table that took each token at once, and
// the joined table is that table. Tokens land before, among (near their
// neighbours and far from them) and after the ones held.
TEST(IndexedTokens, StagedTokensAnswerAtOnceAndJoinInOrder) {
  struct Case {
    const char* what;
    std::vector<int> held;
    std::vector<int> staged;
  };
  // Held are the even numbers from 100 to 198, so the odd ones staged later fall between two
  // neighbours, while 5 and 250 fall outside.
  std::vector<int> many;
  for (int n = 100; n < 200; n += 2) many.push_back(n);
  const std::vector<Case> cases = {
      {"into an empty table", {}, {30, 10, 20}},
      {"before and after every held one", {50, 60}, {70, 40, 55, 65}},
      {"among many, near and far apart", many, {101, 199, 103, 151, 5, 250, 149}},
      {"one staged twice", {10}, {20, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both tables get the same tokens in the same order; only the second one has them staged.
    IndexedTokens plain, staged;
    for (int n : c.held) {
      plain.insert(person_token(n), entry("held " + std::to_string(n)));
      staged.insert(person_token(n), entry("held " + std::to_string(n)));
    }
    {
      // The block ends the staging before the tables are compared below.
      IndexedTokens::Staging staging(staged);
      for (int n : c.staged) {
        const std::string value = "staged " + std::to_string(n);
        plain.insert(person_token(n), entry(value));
        EXPECT_EQ(staged.insert(person_token(n), entry(value)), person_token(n));
        EXPECT_EQ(staged.size(), plain.size());
        EXPECT_TRUE(staged.contains(person_token(n)));
        // The tag's digits are read as hexadecimal: token 30 has the tag "0030", which is 0x30, or
        // 48.
        const auto tag = static_cast<std::uint16_t>(std::stoul(std::to_string(n), nullptr, 16));
        EXPECT_TRUE(staged.holds_short_tag("AB12", "PERSON", tag));
        EXPECT_EQ(staged.token_for_value(value), person_token(n));
      }
    }
    EXPECT_EQ(staged, plain);
    expect_walk_answers(staged);
  }
}

// Keys that share long stretches, end early or hold bytes past ASCII join in
// the table's own order.
TEST(IndexedTokens, StagedTokensJoinInByteOrderWhateverTheyShare) {
  const std::string shared(24, 'a');
  // The keys differ at the first byte, only at the 18th, or not until one of them ends, and the
  // insertion order is not the sorted one.
  const std::vector<std::string> keys = {"__Q_b", "__Q_a", shared + "z", shared + "y", shared, "__Q_a\xC3\xA4",
                                         shared + "\xFF", "__Q_ab", shared.substr(0, 17) + "b", "__Q_"};
  IndexedTokens plain, staged;
  {
    IndexedTokens::Staging staging(staged);
    for (const auto& key : keys) {
      plain.insert(key, entry("value of " + key));
      staged.insert(key, entry("value of " + key));
    }
  }
  EXPECT_EQ(staged, plain);
  std::vector<std::string> walked;
  for (const auto& [token, e] : staged) walked.push_back(token);
  std::vector<std::string> sorted = keys;
  // Strings compare as unsigned bytes, so the key ending in 0xFF comes after the one ending in
  // "z", and a prefix comes before the longer key.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(walked, sorted);
}

// Whatever reads the table while tokens wait sees them there.
TEST(IndexedTokens, ReadingTheTableWhileStagingSeesTheStagedTokens) {
  IndexedTokens tokens;
  tokens.insert(kB, entry("Berta"));
  // Lives until the end of the test, so the reads and changes below all happen with staging on.
  IndexedTokens::Staging staging(tokens);
  tokens.insert(kA, entry("Anna"));
  tokens.insert(kC, entry("Carl"));
  // The const overload is asked for on purpose, because the other one hands out an entry the
  // caller may change.
  EXPECT_EQ(std::as_const(tokens).at(kC).value, "Carl");
  tokens.insert(kA, entry("Anja"));  // replaces the staged entry
  EXPECT_EQ(tokens.token_for_value("Anna"), std::nullopt);
  EXPECT_TRUE(tokens.add_alias(kA, "A."));
  EXPECT_EQ(tokens.token_for_value("A."), kA);
  const std::string d = "__Q_AB12_PERSON_0004__";
  tokens.insert(d, entry("Dora"));
  std::vector<std::string> walked;
  for (const auto& [token, e] : tokens) walked.push_back(token);
  EXPECT_EQ(walked, (std::vector<std::string>{kA, kB, kC, d}));
  // Sorts before everything held so far, so it cannot simply be added at the end.
  tokens.insert("__Q_AB12_PERSON_0000__", entry("Emil"));
  EXPECT_NE(tokens.find("__Q_AB12_PERSON_0000__"), tokens.end());
  tokens.insert("__Q_AB12_PERSON_0005__", entry("Frida"));
  tokens.remove("__Q_AB12_PERSON_0005__");
  EXPECT_FALSE(tokens.contains("__Q_AB12_PERSON_0005__"));
  // Five remain: the replaced entry counts once and the removed one not at all.
  EXPECT_EQ(tokens.size(), 5u);
  const IndexedTokens copied = tokens;
  EXPECT_EQ(copied.size(), 5u);
  expect_walk_answers(tokens);
}

TEST(IndexedTokens, ACopyKeepsAnsweringAfterItsOriginalIsGone) {
  // The optional lets the original be destroyed in the middle of the test, so a copy that still
  // pointed into it would fail below.
  std::optional<IndexedTokens> original(std::in_place);
  original->insert(kA, entry("Anna", {"A. Berg"}));
  original->insert(kB, entry("Berta"));
  const IndexedTokens copied = *original;
  IndexedTokens assigned;
  // Assignment into an existing object is tried besides copy construction, since each has to give
  // the target an index of its own.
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
