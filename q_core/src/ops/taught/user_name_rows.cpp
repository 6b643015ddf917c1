/*
 * Merges two kinds of vault record into one list of names: user names, and person or company
 * values under the identity kNamesYouAdded. User names are collected first, so that a value
 * repeating one of them can be left out. The row builder works on a model that the caller has
 * already read; the two operations read the vault inside the slot and return rows with their own
 * text.
 */
#include "ops/taught/user_name_rows.h"

#include "scanner/word_tests.h"
#include "ops/taught/entities.h"
#include "ops/scan_inputs.h"
#include "ops/vault_access.h"

#include <algorithm>

namespace quillet {
namespace {

std::vector<const Identity*> added_identities_in_scope(const VaultModel& model,
                                                      const std::optional<std::string>& profile) {
  // The pointers lead into the model and hold only while it stays alive and unchanged.
  std::vector<const Identity*> out;
  for (const Identity& i : model.identities)
    if (i.name == kNamesYouAdded && applies_to_profile(i.profile, profile)) out.push_back(&i);
  return out;
}

bool protected_always(const std::vector<const Identity*>& identities, std::string_view name) {
  return std::any_of(identities.begin(), identities.end(), [&](const Identity* i) {
    return std::any_of(i->values.begin(), i->values.end(), [&](const VaultValue& v) {
      // The name may match any spelling of the value, not just its main text, and the value's kind
      // plays no part.
      return v.policy == Policy::Always && value_has_spelling(v, name);
    });
  });
}

}  // namespace

std::vector<UserNameRow> user_name_rows(const VaultModel& model,
                                        const std::optional<std::string>& profile) {
  const auto identities = added_identities_in_scope(model, profile);
  std::vector<UserNameRow> rows;
  // The views refer to strings in the model, not in rows, so they stay valid while rows grows.
  std::vector<std::string_view> names;
  for (const UserName& n : model.user_names) {
    if (!applies_to_profile(n.scope, profile)) continue;
    names.push_back(n.name);
    // A user name's always flag is not read from its own record: it is true when an added value in
    // scope protects the same name.
    rows.push_back({n.number, std::nullopt, n.name, n.family ? UserNameKind::Family : UserNameKind::Given,
                    protected_always(identities, n.name), n.scope, n.taught, n.list});
  }
  for (const Identity* i : identities) {
    for (const VaultValue& v : i->values) {
      if (v.kind != Kind::Person && v.kind != Kind::Company) continue;
      // add_user_name with always set files both a user name and a value, and this check keeps
      // them to one row. With "Anna" listed, a value "anna" is skipped.
      if (std::any_of(names.begin(), names.end(),
                      [&](std::string_view n) { return equals_ignoring_ascii_case(n, v.text); }))
        continue;
      // The identity's number goes along because forget_user_name needs it to tell a value's
      // number from a user name's.
      rows.push_back({v.number, i->number, v.text,
                      v.kind == Kind::Person ? UserNameKind::Person : UserNameKind::Company,
                      v.policy == Policy::Always, i->profile, v.taught,
                      v.list.value_or(std::string(kDefaultNameList))});
    }
  }
  std::sort(rows.begin(), rows.end(), [](const UserNameRow& a, const UserNameRow& b) {
    if (a.taught != b.taught) return a.taught > b.taught;
    return a.name < b.name;
  });
  return rows;
}

Result<std::vector<UserNameRow>> user_names(std::optional<std::string> profile, StoreSlot& slot) {
  return slot.run([&](Store& s) -> Result<std::vector<UserNameRow>> {
    auto model = vault_read(s.vault);
    if (!model) return fail(std::move(model.error()));
    return user_name_rows(**model, profile);
  });
}

Result<std::vector<TaughtNameRow>> taught_names(StoreSlot& slot) {
  return slot.run([&](Store& s) -> Result<std::vector<TaughtNameRow>> {
    auto model = vault_read(s.vault);
    if (!model) return fail(std::move(model.error()));
    std::vector<TaughtNameRow> rows;
    for (const UserName& n : (*model)->user_names)
      rows.push_back({n.number, n.name, n.family, n.scope, n.taught});
    std::sort(rows.begin(), rows.end(), [](const TaughtNameRow& a, const TaughtNameRow& b) {
      if (a.taught != b.taught) return a.taught > b.taught;
      // Names taught at the same time fall back to their number, which keeps the order definite.
      return a.number > b.number;
    });
    return rows;
  });
}

}  // namespace quillet
