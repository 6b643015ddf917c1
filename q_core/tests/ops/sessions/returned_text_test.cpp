/*
 * Checks how tokens in a text that comes back are replaced by the values they stand for. Tokens
 * are resolved through three sources: the tables of open documents, the namings of the vault's
 * conversations, and the remembered words. The last two need an unlocked vault, so the same text
 * can give different segments before and after a lock. The fixture mints tokens for its one
 * conversation, and the tests compare the segments, the counts and the report of where tokens came
 * from.
 */
#include "ops/sessions/returned_text.h"

#include "tokens/token_text.h"
#include "support/unlocked_vault.h"
#include "ops/conversation_entries.h"
#include "crypto/value_digest.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using P = Piece;

// A vault with one conversation and a remembered word, and one open document.
class Returning : public ::testing::Test {
protected:
  // The tokens are minted here while the vault is unlocked, with the conversation's own namespace
  // and value key, so the code under test has to find the values from their tags alone.
  void SetUp() override {
    u_.set([](VaultModel& m) {
      VaultValue v;
      v.text = "Anna Berg";
      m.identities.push_back({1, EntityKind::Person, "A", std::nullopt, {v}});
      Exemption e;
      e.text = "Jörg";
      e.tokens = {kRemembered};
      m.exemptions.push_back(e);
    });
    auto number = begin_session_entry(u_.vault, "Vertrag", std::nullopt, std::nullopt);
    ASSERT_TRUE(number.has_value());
    session_ = *number;
    auto naming = session_naming(u_.vault, session_);
    ASSERT_TRUE(naming.has_value());
    ns_ = naming->name_space;
    anna_ = token_text(ns_, Kind::Person, value_digest(*naming->value_key, "Anna Berg"));
    // The digest is the same as for the Person token; only the kind in the token differs.
    anna_as_email_ = token_text(ns_, Kind::Email, value_digest(*naming->value_key, "Anna Berg"));
    page_ = token_text(ns_, Kind::Custom, value_digest(*naming->value_key, kAnswerPageValue));
    // This token has the conversation's namespace but a tag chosen by hand, which belongs to no
    // value in the vault.
    stranger_ = token_text(ns_, Kind::Person, "DEADBEEF");
    TokenEntry carla;
    carla.value = "Carla";
    insert_token(document_, kDocument, carla);
  }

  ReturnedText restore(std::string_view text) {
    // The document is passed as open in each call, even while the vault is locked.
    const OpenTokens open[] = {{"AB12", &document_}};
    return restore_returned_text(u_.vault, open, text);
  }

  static constexpr const char* kDocument = "__Q_AB12_PERSON_1A2B__";
  static constexpr const char* kRemembered = "__Q_EF56_PERSON_0000AAAA__";
  static constexpr const char* kForeign = "__Q_FFFF_PERSON_1234__";
  testing::UnlockedVault u_;
  TokenTable document_;
  std::uint32_t session_ = 0;
  std::string ns_, anna_, anna_as_email_, page_, stranger_;
};

TEST_F(Returning, TextWithoutTokens) {
  auto plain = restore("Nothing to see.");
  EXPECT_EQ(plain.segments, (std::vector<Segment>{{"Nothing to see.", P::Words}}));
  // The sum of the three unsigned counts is 0 only if each is 0.
  EXPECT_EQ(plain.tokens_found + plain.distinct_tokens + plain.restored_count, 0u);
  EXPECT_TRUE(plain.unresolved.empty() && plain.from.empty() && plain.foreign_namespaces.empty());
  EXPECT_EQ(plain.vault_state, VaultState::Unlocked);
  // Empty text gives no segments at all, not one empty segment.
  EXPECT_TRUE(restore("").segments.empty());
}

// Cases grouped by the naming that minted their tokens.
TEST_F(Returning, RestoresByTheNamingThatMintedEachToken) {
  struct Case {
    const char* name;
    std::string text;
    bool locked;
    std::vector<Segment> segments;
    std::vector<ReturnedFrom> from;
    std::vector<std::string> foreign;
    std::uint32_t found, distinct, restored;
  };
  const std::string doc = kDocument, remembered = kRemembered, foreign = kForeign;
  // Found counts each occurrence, distinct counts different tokens, and restored counts the
  // different ones that were replaced: the same token three times gives 3, 1, 1. The answer page's
  // token counts as found only, so that case has 3, 2, 1. A namespace is reported as foreign when
  // no conversation of the vault has it, even if the document restored the token, and never while
  // the vault is locked.
  const Case cases[] = {
      // an open document's own naming
      {"document token, vault unlocked", "Hi " + doc, false,
       {{"Hi ", P::Words}, {"Carla", P::Restored}}, {}, {"AB12"}, 1, 1, 1},
      {"document token, vault locked", "Hi " + doc, true,
       {{"Hi ", P::Words}, {"Carla", P::Restored}}, {}, {}, 1, 1, 1},
      // a conversation's naming: the vault's values by their tags
      {"conversation token, unlocked", anna_ + " kam.", false,
       {{"Anna Berg", P::Restored}, {" kam.", P::Words}}, {{session_, "Vertrag", 1, 0, false}}, {},
       1, 1, 1},
      {"conversation token, locked", anna_ + " kam.", true,
       {{anna_, P::Unresolved}, {" kam.", P::Words}}, {}, {}, 1, 1, 0},
      {"three times counts once", anna_ + "," + anna_ + "," + anna_, false,
       {{"Anna Berg", P::Restored}, {",", P::Words}, {"Anna Berg", P::Restored}, {",", P::Words},
        {"Anna Berg", P::Restored}},
       {{session_, "Vertrag", 1, 0, false}}, {}, 3, 1, 1},
      {"same tag, other kind: first only", anna_ + " " + anna_as_email_, false,
       {{"Anna Berg", P::Restored}, {" ", P::Words}, {anna_as_email_, P::Unresolved}},
       {{session_, "Vertrag", 1, 1, false}}, {}, 2, 2, 1},
      {"answer page and a stranger", page_ + "\f" + stranger_ + " " + anna_, false,
       {{"Quillet-svara", P::Restored}, {"\f", P::Words}, {stranger_, P::Unresolved}, {" ", P::Words},
        {"Anna Berg", P::Restored}},
       {{session_, "Vertrag", 1, 1, true}}, {}, 3, 2, 1},
      // a namespace no conversation of this vault has
      {"remembered word of a foreign namespace", remembered, false,
       {{"Jörg", P::Restored}}, {}, {"EF56"}, 1, 1, 1},
      {"unknown foreign token", foreign + " " + foreign, false,
       {{foreign, P::Unresolved}, {" ", P::Words}, {foreign, P::Unresolved}}, {}, {"FFFF"}, 2, 1, 0},
      {"foreign while locked is not told", foreign, true, {{foreign, P::Unresolved}}, {}, {}, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The vault's state carries over from case to case, so each case locks or unlocks only when
    // the state it needs is not already there.
    if (c.locked) {
      u_.vault.lock_vault();
    } else if (!u_.vault.model()) {
      ASSERT_TRUE(u_.vault.unlock_vault(SecretText("passphrase")).has_value());
    }
    auto r = restore(c.text);
    EXPECT_EQ(r.segments, c.segments);
    EXPECT_EQ(r.from, c.from);
    EXPECT_EQ(r.foreign_namespaces, c.foreign);
    EXPECT_EQ(r.tokens_found, c.found);
    EXPECT_EQ(r.distinct_tokens, c.distinct);
    EXPECT_EQ(r.restored_count, c.restored);
    EXPECT_EQ(r.vault_state, c.locked ? VaultState::Locked : VaultState::Unlocked);
  }
}

// The later conversation's token stands first in the text, so order of appearance would give the
// opposite result. A token that cannot be restored still lists its conversation.
TEST_F(Returning, FromIsOrderedByConversationNumber) {
  auto second = begin_session_entry(u_.vault, "Zweite", std::nullopt, std::nullopt);
  ASSERT_TRUE(second.has_value());
  auto naming = session_naming(u_.vault, *second);
  const std::string other = token_text(naming->name_space, Kind::Person, "0BADF00D");
  auto r = restore(other + " " + anna_);
  ASSERT_EQ(r.from.size(), 2u);
  EXPECT_EQ(r.from[0].number, session_);
  EXPECT_EQ(r.from[1].number, *second);
  EXPECT_EQ(r.unresolved, std::vector<std::string>{other});
}

TEST_F(Returning, IdleVaultLocksAndOnlyOpenDocumentsHelp) {
  u_.set([](VaultModel& m) { m.settings.auto_lock_minutes = 1; });
  u_.vault.set_auto_lock_minutes(1);
  // 61 seconds exceed the limit of one minute, and the restore itself locks the vault before
  // looking anything up. The two tokens also stand side by side with nothing between them and are
  // still told apart.
  u_.clock.advance(std::chrono::seconds(61));
  auto r = restore(std::string(kDocument) + anna_);
  EXPECT_EQ(r.vault_state, VaultState::Locked);
  EXPECT_EQ(r.segments, (std::vector<Segment>{{"Carla", P::Restored}, {anna_, P::Unresolved}}));
  EXPECT_TRUE(r.from.empty());
}

TEST_F(Returning, AnswersLookUpRememberedWordsWhileUnlocked) {
  // The lookup asks the vault each time it is called, so the same function stops finding the word
  // once the vault is locked.
  const TokenLookup lookup = [&](std::string_view t) { return known_value_lookup(u_.vault, t); };
  const std::vector<std::string> listed{kRemembered};
  auto r = restore_segments(std::string("Hallo ") + kRemembered, {}, lookup, listed);
  EXPECT_EQ(r.segments, (std::vector<Segment>{{"Hallo ", P::Words}, {"Jörg", P::Restored}}));
  u_.vault.lock_vault();
  r = restore_segments(kRemembered, {}, lookup, listed);
  // Being listed is not enough for a token to be restored; the lookup must still give a value.
  EXPECT_EQ(r.segments, (std::vector<Segment>{{kRemembered, P::Unresolved}}));
}

TEST(ReturnedTextOfTheStore, LaterOpenDocumentsWin) {
  Store store = new_store();
  // Document 2 is inserted before document 1 and both hold the same token. Its value wins by the
  // higher number, not by being inserted last.
  for (std::uint32_t n : {2u, 1u}) {
    Bench b;
    b.number = n;
    b.naming.name_space = "AB12";
    TokenEntry e;
    e.value = "from document " + std::to_string(n);
    insert_token(b.tokens, "__Q_AB12_PERSON_1A2B__", e);
    store.open_documents.emplace(n, std::move(b));
  }
  auto r = restore_returned_text(store, "__Q_AB12_PERSON_1A2B__");
  EXPECT_EQ(r.segments, (std::vector<Segment>{{"from document 2", P::Restored}}));
  // The new store has no vault, yet open documents still restore their tokens. Without a vault no
  // namespace is reported as foreign.
  EXPECT_EQ(r.vault_state, VaultState::Absent);
  EXPECT_TRUE(r.foreign_namespaces.empty());
}

TEST(RememberedWord, FirstExemptionHoldingTheToken) {
  VaultModel m = empty_vault_model();
  Exemption a, b;
  a.text = "Anna";
  a.tokens = {"__Q_AB12_PERSON_1111__"};
  b.text = "Anni";
  b.tokens = {"__Q_AB12_PERSON_2222__", "__Q_AB12_PERSON_1111__"};
  m.exemptions = {a, b};
  // Both exemptions hold this token, and the earlier one in the list decides. The next token is
  // only in the second, so the search goes on past the first.
  EXPECT_EQ(remembered_word_for_token(m, "__Q_AB12_PERSON_1111__"), "Anna");
  EXPECT_EQ(remembered_word_for_token(m, "__Q_AB12_PERSON_2222__"), "Anni");
  EXPECT_EQ(remembered_word_for_token(m, "__Q_AB12_PERSON_3333__"), std::nullopt);
}

}  // namespace
}  // namespace quillet
