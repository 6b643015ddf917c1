// The four pictures the UI rebuilds its screens from: one open document's
// workspace, the app as a whole, the vault screen and what the user taught.
// Each carries the store revision first, so the UI can tell a stale one.
//
// Each record is its fields in order, nothing between; encoding cannot fail.
#pragma once

#include "wire_serializer.h"

#include "ops/snapshots/app_snapshots.h"
#include "ops/taught/privacy_rules.h"
#include "ops/snapshots/workspace_snapshot.h"

namespace quillet {

void encode_workspace_snapshot(WireSerializer& out, const WorkspaceSnapshot& snapshot);
void encode_home_snapshot(WireSerializer& out, const HomeSnapshot& snapshot);
void encode_vault_snapshot(WireSerializer& out, const VaultSnapshot& snapshot);
void encode_privacy_rules_snapshot(WireSerializer& out, const PrivacyRulesSnapshot& snapshot);

}  // namespace quillet
