/*
 * Derives the user's lists from the vault's contents and changes them as a whole. Reads go through
 * read_model and changes through change_model, which raises the revision once the vault has
 * accepted the update. The rows come from two sources, the list settings and the lists that names
 * and values mention, so removing a setting does not by itself make a list disappear.
 */
#include "ops/taught/user_lists.h"

#include "platform/checked_math.h"
#include "ops/conversation_entries.h"
#include "ops/taught/entities.h"
#include "ops/taught/list_language.h"
#include "ops/vault_access.h"

#include <algorithm>
#include <map>
#include <optional>

namespace quillet {
namespace {

struct ListCounts {
  std::uint32_t names = 0;
  std::uint32_t values = 0;
};

void count_one(std::uint32_t& counter) { counter = saturating_add<std::uint32_t>(counter, 1); }

std::map<std::string, ListCounts> counts_by_list(const VaultModel& model) {
  std::map<std::string, ListCounts> counts;
  // Indexing the map creates a missing entry with zero counts, so a list with no setting still
  // turns up here.
  for (const UserName& n : model.user_names) count_one(counts[n.list].names);
  for (const Identity& i : model.identities)
    for (const VaultValue& v : i.values) {
      // A value without a list is counted nowhere.
      if (!v.list) continue;
      ListCounts& c = counts[*v.list];
      // Two user names, one company value and three values of other kinds in a list give names 3
      // and values 3.
      count_one(v.kind == Kind::Person || v.kind == Kind::Company ? c.names : c.values);
    }
  return counts;
}

// Counts user names only, as forget_user_list leaves values alone, so the result can be lower than
// the names figure in the list's row.
std::uint32_t names_in_list(const VaultModel& model, std::string_view list) {
  return saturated_count(static_cast<std::size_t>(std::count_if(
      model.user_names.begin(), model.user_names.end(), [&](const UserName& n) { return n.list == list; })));
}

template <class Body>
auto read_model(StoreSlot& slot, Body&& body) {
  // The result type is worked out from what body returns for a model. Body runs inside the slot
  // and should return its own data, not a pointer or view into the model.
  return slot.run([&](Store& s) -> Result<decltype(body(std::declval<const VaultModel&>()))> {
    auto model = vault_read(s.vault);
    if (!model) return fail(std::move(model.error()));
    return body(**model);
  });
}

template <class Change>
auto change_model(StoreSlot& slot, Change&& change) {
  auto changed = slot.run([&](Store& s) { return s.vault.update(change); });
  // Raised after the slot run has ended, and only on success. An accepted update that moved or
  // removed nothing raises it too.
  if (changed) bump_revision(slot);
  return changed;
}

}  // namespace

std::vector<UserListRow> user_list_rows(const VaultModel& model) {
  const auto counts = counts_by_list(model);
  std::vector<UserListRow> rows;
  auto row_of = [&](const std::string& code, bool enabled) {
    const auto it = counts.find(code);
    const ListCounts c = it == counts.end() ? ListCounts{} : it->second;
    return UserListRow{code, c.names, c.values, enabled};
  };
  // Settings go first because they alone know whether a list is switched off. The loop below then
  // adds only lists without a row, and those count as enabled.
  for (const ListSetting& s : model.list_settings) rows.push_back(row_of(s.list, s.enabled));
  for (const auto& [code, c] : counts) {
    const bool has_row = std::any_of(rows.begin(), rows.end(),
                                     [&](const UserListRow& r) { return r.language == code; });
    if (!has_row) rows.push_back(row_of(code, true));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const UserListRow& a, const UserListRow& b) { return a.language < b.language; });
  return rows;
}

Result<std::vector<UserListRow>> user_lists(StoreSlot& slot) {
  return read_model(slot, [](const VaultModel& m) { return user_list_rows(m); });
}

Result<std::uint32_t> user_list_plan(std::string_view list, StoreSlot& slot) {
  return read_model(slot, [&](const VaultModel& m) { return names_in_list(m, list); });
}

Result<std::uint32_t> move_user_list(std::string_view from, std::string_view to, StoreSlot& slot) {
  auto source = check_list_language(from);
  if (!source) return fail(std::move(source.error()));
  auto target = check_list_language(to);
  if (!target) return fail(std::move(target.error()));
  // Compares the codes that the check returned, not the raw arguments.
  if (*source == *target) return fail(input_refused(std::string(kSameListLanguage)));
  return change_model(slot, [&](VaultModel& m) -> Result<std::uint32_t> {
    std::uint32_t moved = 0;
    for (UserName& n : m.user_names)
      if (n.list == *source) {
        n.list = *target;
        count_one(moved);
      }
    // A target setting is asked for only when a name has moved, while the source's setting goes in
    // either case. If a value still names the source list, that list keeps a row and shows as
    // enabled, like any list without a setting.
    if (moved > 0) ensure_list_setting(m, *target);
    std::erase_if(m.list_settings, [&](const ListSetting& s) { return s.list == *source; });
    return moved;
  });
}

Result<std::uint32_t> forget_user_list(std::string_view list, StoreSlot& slot) {
  return change_model(slot, [&](VaultModel& m) -> Result<std::uint32_t> {
    const std::size_t before = m.user_names.size();
    // The removed names are copied first, because their text and scope are still needed after the
    // erase to extend the exemptions.
    std::vector<UserName> gone;
    for (const UserName& n : m.user_names)
      if (n.list == list) gone.push_back(n);
    std::erase_if(m.user_names, [&](const UserName& n) { return n.list == list; });
    std::erase_if(m.list_settings, [&](const ListSetting& s) { return s.list == list; });
    for (const UserName& n : gone) add_exemption_reach(m, n.name, release_reach_of(n.scope));
    return saturated_count(before - m.user_names.size());
  });
}

Result<void> set_user_list_enabled(std::string_view list, bool enabled, StoreSlot& slot) {
  return change_model(slot, [&](VaultModel& m) -> Result<void> {
    auto it = std::find_if(m.list_settings.begin(), m.list_settings.end(),
                           [&](const ListSetting& s) { return s.list == list; });
    // A list that nothing mentions gets a setting here, and through it a row with zero counts.
    if (it == m.list_settings.end())
      m.list_settings.push_back(ListSetting{std::string(list), enabled});
    else
      it->enabled = enabled;
    return {};
  });
}

}  // namespace quillet
