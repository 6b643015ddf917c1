// The four snapshots as the bridge reads them through the api.
#include "api/api.h"

#include "support/bench_builder.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::open_text;
using testing::TestStore;

// "Anna Berg" and "Eva" protected, the request "Hi".
std::uint32_t protected_document(TestStore& t) {
  const auto n = open_text(t, "");
  t.step([&](Store& s) {
    Bench& bench = s.open_documents.at(n);
    bench.text = "Anna Berg met Eva and Anna Berg.";
    bench.request = "Hi";
    testing::protect_text(bench, "Anna Berg");
    testing::protect_text(bench, "Eva");
  });
  return n;
}

TEST(ApiSnapshots, TwoWorkspaceSnapshotsInARowHandOutConsecutivePayloads) {
  TestStore t;
  const auto n = protected_document(t);
  const auto first = api::workspace_snapshot(n, t.slot);
  const auto second = api::workspace_snapshot(n, t.slot);
  ASSERT_TRUE(first.has_value() && second.has_value());
  ASSERT_TRUE(first->payload_handle.has_value() && second->payload_handle.has_value());
  EXPECT_EQ(second->payload_handle->payload, first->payload_handle->payload + 1);
  EXPECT_EQ(second->payload_handle->revision, first->payload_handle->revision);
  EXPECT_EQ(second->payload_handle->session, n);
  EXPECT_EQ(second->revision, first->revision);  // reading raised nothing
}

TEST(ApiSnapshots, AWorkspaceSnapshotCountsItsTokenRows) {
  TestStore t;
  const auto n = protected_document(t);
  const auto snap = api::workspace_snapshot(n, t.slot);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  EXPECT_EQ(snap->tokens.size(), 2u);
  EXPECT_EQ(snap->token_count, snap->tokens.size());
  EXPECT_FALSE(snap->trouble.has_value());
}

TEST(ApiSnapshots, AWorkspaceWithNothingToSendHasNoPayloadAndSucceeds) {
  TestStore t;
  const auto n = open_text(t, "", "");
  const auto snap = api::workspace_snapshot(n, t.slot);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  EXPECT_FALSE(snap->payload.has_value());
  EXPECT_FALSE(snap->payload_handle.has_value());
  EXPECT_EQ(snap->token_count, 0u);
  EXPECT_EQ(api::workspace_snapshot(n + 1, t.slot).error(), invalid_session());
}

// The check finds the protected value standing in clear in the request as it
// would be sent: the snapshot still shows the document, with the refusal.
TEST(ApiSnapshots, ARefusedPayloadIsTheWorkspacesTroubleNotItsFailure) {
  TestStore t;
  const auto n = open_text(t, "", "");
  t.step([&](Store& s) {
    Bench& bench = s.open_documents.at(n);
    bench.text = "Anna Berg wrote.";
    testing::protect_text(bench, "Anna Berg");
    bench.request = "Who is Anna Berg?";
    testing::protect_request(bench, "Anna Berg");
    bench.safe_request = bench.request;  // the sent form left behind its places
  });
  const auto before = store_revision(t.slot);
  const auto snap = api::workspace_snapshot(n, t.slot);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  ASSERT_TRUE(snap->trouble.has_value());
  EXPECT_TRUE(snap->trouble->is<api_error::PayloadRefused>()) << snap->trouble->describe();
  EXPECT_FALSE(snap->payload.has_value());
  EXPECT_FALSE(snap->payload_handle.has_value());
  EXPECT_EQ(snap->revision, before);
  EXPECT_EQ(snap->document.text, "Anna Berg wrote.");
  t.step([](Store& s) { EXPECT_FALSE(s.last_error.has_value()); });
}

// The home and vault snapshots of a locked vault show zeros instead; the
// privacy rules have nothing to show.
TEST(ApiSnapshots, ThePrivacyRulesOfALockedVaultAreRefused) {
  TestStore t;
  t.create_vault();
  ASSERT_TRUE(api::vault_lock(t.slot).has_value());
  ASSERT_EQ(api::vault_snapshot(t.slot)->vault_state, VaultState::Locked);
  EXPECT_EQ(api::privacy_rules_snapshot(std::nullopt, t.slot).error(),
            ApiError(api_error::VaultLocked{}));
}

TEST(ApiSnapshots, APrivacyRulesSnapshotWithoutAProfileNamesNoLanguages) {
  TestStore t;
  t.create_vault();
  const auto snap = api::privacy_rules_snapshot(std::nullopt, t.slot);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  EXPECT_FALSE(snap->profile.has_value());
  EXPECT_TRUE(snap->profile_languages.empty());
  EXPECT_EQ(snap->rule_sets.size(), 3u);
  EXPECT_TRUE(snap->flag);
  EXPECT_EQ(snap->revision, store_revision(t.slot));
}

}  // namespace
}  // namespace quillet
