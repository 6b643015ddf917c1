/*
 * Checks how the names in an open document move into a conversation's naming. At the lowest level
 * rename_tokens_to_conversation rewrites one bench in memory; above it, conversation_begin starts
 * a conversation around an open document, and bring_document_into_conversation is tried where it
 * has nothing to work with. The upper tests need a store with a vault, because the conversation's
 * naming is read from there, so whether it is locked decides what a call can do. Expected tokens
 * are computed here from naming, kind and value, not copied from the result.
 */
#include "ops/document/bringing.h"

#include "crypto/value_digest.h"
#include "tokens/token_text.h"
#include "ops/conversation_entries.h"
#include "ops/document/document_views.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "support/fixed_keys.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"
#include "ops/document/keeping.h"
#include "ops/document/begin_and_enter.h"

#include <gtest/gtest.h>

#include <set>

namespace quillet {
namespace {

using testing::TestStore;

// The same naming, kind and value give the same text, which lets a test name a token before the
// rename has made it. The naming must carry a value_key, since it is dereferenced here.
std::string tag_token(const TokenNaming& naming, Kind kind, std::string_view value) {
  return token_text(naming.name_space, kind, value_digest(*naming.value_key, value));
}

// Offsets count bytes in the request, with end one past the last: "Anna" at the front is 0 to 4.
Protection request_place(std::string token, std::size_t start, std::size_t end) {
  return Protection{std::move(token), start, end, "selected by you", 0, false, false,
                    Scope::Conversation, Source::ByHand, Kind::Person};
}

// A value whose new token is another value's old one: replacing pair by pair
// in the protected question would write the second value's token for both.
TEST(RenameTokensToConversation, TheProtectedQuestionIsRewrittenInOnePass) {
  const TokenNaming session = testing::fixed_naming(0x44);
  const std::string anna_new = tag_token(session, Kind::Person, "Anna");
  const std::string berta_new = tag_token(session, Kind::Person, "Berta");
  const std::string anna_old = "__Q_0000_PERSON_AAAA__";
  ASSERT_LT(anna_old, anna_new);  // so Anna's pair comes first

  Bench b = open_bench(1, system_random());
  insert_token(b.tokens, anna_old, TokenEntry{.value = "Anna", .kind = Kind::Person});
  insert_token(b.tokens, anna_new, TokenEntry{.value = "Berta", .kind = Kind::Person});
  b.request = "Anna und Berta";
  b.request_protections = {request_place(anna_old, 0, 4), request_place(anna_new, 9, 14)};
  // Built while the old tokens stand, so the rename starts from a text that holds anna_old first
  // and anna_new second.
  b.safe_request = safe_request_text(b);
  b.request_tokens = {anna_old, anna_new};

  EXPECT_EQ(rename_tokens_to_conversation(b, session), 2u);
  EXPECT_EQ(b.safe_request, anna_new + " und " + berta_new);
  // The rewritten text must match one built afresh from the request and its renamed places, or the
  // bench would hold two versions of one question.
  EXPECT_EQ(b.safe_request, safe_request_text(b));
  EXPECT_EQ(b.request_tokens, (std::vector<std::string>{anna_new, berta_new}));
  // This key stood for Berta before the call. Both entries must survive the swap, so Anna's entry
  // may not overwrite one that has not moved yet.
  EXPECT_EQ(b.tokens.at(anna_new).value, "Anna");
  EXPECT_EQ(b.tokens.at(berta_new).value, "Berta");
}

// Every place that shows a token, the kept entry included.
std::vector<std::string> shown_tokens(Store& s, std::uint32_t n, std::uint32_t conversation) {
  const Bench& b = s.open_documents.at(n);
  std::vector<std::string> shown;
  for (const auto& [token, entry] : b.tokens) shown.push_back(token);
  for (const auto& p : b.protections) shown.push_back(p.token);
  for (const auto& p : b.request_protections) shown.push_back(p.token);
  for (const auto& [token, reveal] : b.reveals) shown.push_back(token);
  for (const auto& token : b.request_tokens) shown.push_back(token);
  for (const auto& span : find_tokens(b.safe_request))
    shown.push_back(b.safe_request.substr(span.start, span.end - span.start));
  auto record = load_session(s, conversation);
  // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value. The result has two layers, so both are tested before the record is read.
  EXPECT_TRUE(record && *record);
  if (record && *record)
    for (const auto& e : (*record)->kept)
      for (const auto& m : e.marks) shown.push_back(m.token);
  return shown;
}

TEST(ConversationBegin, ItsDocumentsNamesMoveInAndNoOldTokenStays) {
  TestStore t;
  t.create_vault();
  t.lock_vault();  // so the import is kept nowhere and keeps its own tokens
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, "Mail an anna@example.org und bernd@example.org").has_value());
  t.step([&](Store& s) {
    // The vault has to be open again before the conversation begins: its naming comes from the
    // vault, and nothing moves under a locked one.
    ASSERT_TRUE(s.vault.unlock_vault(SecretText("passphrase")).has_value());
    Bench& b = s.open_documents.at(n);
    ASSERT_EQ(b.tokens.size(), 2u);
    const std::string anna = b.protections.at(0).token;
    b.request = "Wer ist anna@example.org?";
    // "Wer ist " takes eight bytes and the address sixteen, hence 8 to 24.
    b.request_protections = {request_place(anna, 8, 24)};
    b.safe_request = safe_request_text(b);
    b.request_tokens = {anna};
    b.reveals.emplace(anna, TokenReveal{});
  });
  // Copied before the conversation begins, because the rename replaces the tokens in the bench
  // itself.
  const auto old = t.step([&](Store& s) {
    std::set<std::string> tokens;
    for (const auto& [token, entry] : s.open_documents.at(n).tokens) tokens.insert(token);
    return tokens;
  });
  const auto row = conversation_begin("Neu", n, t.slot);
  ASSERT_TRUE(row.has_value());
  // Counts names, not the places that show them: two addresses, although the first also stands in
  // the question.
  EXPECT_EQ(row->moved, 2u);
  t.step([&](Store& s) {
    const std::optional<std::uint32_t> m = row->number;
    const Bench& b = s.open_documents.at(n);
    const TokenNaming naming = *session_naming(s.vault, *m);
    EXPECT_EQ(b.naming.name_space, naming.name_space);
    EXPECT_EQ(b.protections.at(0).token, tag_token(naming, Kind::Email, "anna@example.org"));
    EXPECT_EQ(b.kept_at, (KeptRef{*m, 1, KeptKind::Chat}));
    EXPECT_FALSE(s.last_error.has_value());
    const auto shown = shown_tokens(s, n, *m);
    // In the order shown_tokens collects them: two table entries, two places in the text, one in
    // the question, one reveal, one request token, one in the safe request and two kept marks, ten
    // in all. Without this count the loop below would also pass on an empty list.
    EXPECT_EQ(shown.size(), 2u + 2u + 1u + 1u + 1u + 1u + 2u);
    for (const auto& token : shown) EXPECT_FALSE(old.contains(token)) << token;
  });
}

// Each row takes away one thing the move needs. The answer must then be 0 and the token table must
// stay equal, entries included.
TEST(BringDocumentIntoConversation, MovesNothingWithoutNamingOrOpenDocument) {
  struct Case {
    const char* name;
    bool locked;
    std::uint32_t conversation;
    std::optional<std::uint32_t> document;
  };
  const Case cases[] = {
      {"a locked vault", true, 1, 1},
      {"no such conversation", false, 9, 1},
      {"no document named", false, 1, std::nullopt},
      {"a document that is not open", false, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    const auto n = open_session(t.slot, std::nullopt, "de");
    t.step([&](Store& s) {
      Bench& b = s.open_documents.at(n);
      insert_token(b.tokens, token_text(b.naming.name_space, Kind::Person, "A1B2"),
                   TokenEntry{.value = "Anna", .kind = Kind::Person});
      ASSERT_TRUE(begin_session_entry(s.vault, "Neu", std::nullopt, "de").has_value());
    });
    // Locked last, since the conversation entry above is written through the vault.
    if (c.locked) t.lock_vault();
    t.step([&](Store& s) {
      const auto before = s.open_documents.at(n).tokens;
      EXPECT_EQ(bring_document_into_conversation(s, c.conversation, c.document), 0u);
      EXPECT_EQ(s.open_documents.at(n).tokens, before);
    });
  }
}

}  // namespace
}  // namespace quillet
