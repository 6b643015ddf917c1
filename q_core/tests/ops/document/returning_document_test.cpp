/*
 * Checks how a text with tokens in it is split into pieces, with the tokens replaced by the values
 * they stand for. A value can come from the token table of another open document; a token that
 * can't be resolved keeps its place in the text and is listed. The first two tests therefore use
 * one document that makes the token and a second one that only reads it.
 */
#include "ops/document/returning_document.h"

#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// A document that protected the address, and the address's token.
std::pair<std::uint32_t, std::string> document_with_token(TestStore& t) {
  const auto n = open_session(t.slot, std::nullopt, "en");
  EXPECT_TRUE(import_text(t.slot, n, "Mail anna@example.org").has_value());
  // Import itself scans and protects, so the first protection exists without a separate scan call;
  // at would throw if it did not.
  std::string token = t.slot.run([&](Store& s) { return s.open_documents.at(n).protections.at(0).token; });
  return {n, token};
}

std::uint32_t document_reading(TestStore& t, std::string text) {
  const auto n = open_session(t.slot, std::nullopt, "en");
  // Sets the text directly and not through import_text, so the document gets no protections or
  // tokens of its own.
  t.slot.run([&](Store& s) { s.open_documents.at(n).text = std::move(text); });
  return n;
}

TEST(ReturningDocument, PutsBackATokenAnOpenDocumentHolds) {
  TestStore t;
  const std::string token = document_with_token(t).second;
  const auto back = document_reading(t, "Write to " + token + " and " + token + ".");
  const auto revision = store_revision(t.slot);
  const auto returned = returning_document(t.slot, back);
  ASSERT_TRUE(returned.has_value()) << returned.error().describe();
  // Two places but one distinct token, which restored_count counts once. The five pieces are the
  // text before, the value, the text between, the value again and the full stop.
  EXPECT_EQ(returned->tokens_found, 2u);
  EXPECT_EQ(returned->restored_count, 1u);
  EXPECT_EQ(returned->distinct_tokens, 1u);
  EXPECT_TRUE(returned->unresolved.empty());
  ASSERT_EQ(returned->segments.size(), 5u);
  EXPECT_EQ(returned->segments[1].text, "anna@example.org");
  EXPECT_EQ(returned->segments[1].piece, Piece::Restored);
  // Restoring is a read: neither the revision nor the stored text may move.
  EXPECT_EQ(store_revision(t.slot), revision);
  t.slot.run([&](Store& s) { EXPECT_EQ(s.open_documents.at(back).text, "Write to " + token + " and " + token + "."); });
}

TEST(ReturningDocument, WithTheVaultLockedATokenOfAClosedConversationStays) {
  TestStore t;
  t.create_vault();
  const auto [held, token] = document_with_token(t);
  ASSERT_TRUE(close_session(t.slot, held).has_value());  // its table goes with it
  t.lock_vault();
  const auto back = document_reading(t, "Write to " + token);
  const auto returned = returning_document(t.slot, back);
  ASSERT_TRUE(returned.has_value()) << returned.error().describe();
  EXPECT_EQ(returned->vault_state, VaultState::Locked);
  EXPECT_EQ(returned->restored_count, 0u);
  // With the table closed and the vault locked, no source for the value is left, so the token
  // stays as its own piece.
  EXPECT_EQ(returned->unresolved, (std::vector<std::string>{token}));
  EXPECT_TRUE(returned->foreign_namespaces.empty());
  ASSERT_EQ(returned->segments.size(), 2u);
  EXPECT_EQ(returned->segments[1].piece, Piece::Unresolved);
}

TEST(ReturningDocument, AnUnknownDocumentIsInvalidAndAnEmptyTextHasNoPieces) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "en");
  EXPECT_EQ(returning_document(t.slot, n + 1).error(), invalid_session());
  const auto empty = returning_document(t.slot, n);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->segments.empty());
  EXPECT_EQ(empty->tokens_found, 0u);
}

}  // namespace
}  // namespace quillet
