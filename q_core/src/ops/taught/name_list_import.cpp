/*
 * Brings a name list into the vault row by row. The scope and profile are first turned into a
 * Reach, then the language and the text are checked, all before the first write. For each row the
 * known names are read, the row's values are stored, and then the name is added unless it is
 * known. Each of these is a slot.run step of its own, so the vault may change between them. A
 * refused name becomes a problem sentence and the import goes on; other failures end it.
 */
#include "ops/taught/name_list_import.h"

#include "platform/checked_math.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/trim.h"
#include "text/user_value.h"
#include "ops/taught/entities.h"
#include "ops/taught/list_language.h"
#include "ops/taught/name_list_text.h"
#include "ops/taught/user_name_rows.h"
#include "ops/taught/user_names.h"
#include "ops/vault_access.h"

#include <algorithm>
#include <utility>

namespace quillet {
namespace {

// Where the names of one import are kept: an empty profile means everywhere.
struct Reach {
  std::optional<std::string> profile;
  bool always = false;  // protected, or only offered
};

// Turns the answer into a Reach: no scope keeps the profile and only offers the names,
// Scope::Profile needs a profile and protects them there. Once and Conversation are refused with
// or without a profile.
Result<Reach> reach_of(std::optional<std::string> profile, std::optional<Scope> scope) {
  if (!scope) return Reach{std::move(profile), false};
  switch (*scope) {
    case Scope::Once:
    case Scope::Conversation:
      return fail(input_refused(std::string(kNameListNotAnAnswer)));
    case Scope::Profile:
      if (!profile) return fail(input_refused(std::string(kNameListWithoutClient)));
      return Reach{std::move(profile), true};
    case Scope::Always:
      break;
  }
  // Scope::Always drops a profile that was passed in, so the names are kept everywhere.
  return Reach{std::nullopt, true};
}

// Stays at the largest value instead of wrapping round to zero.
void count_one(std::uint32_t& counter) { counter = saturating_add<std::uint32_t>(counter, 1); }

// The rows of user_names in reach; the profile is checked here, before the
// first write of the import.
Result<std::vector<UserNameRow>> names_in_reach(const Reach& reach, StoreSlot& slot) {
  return slot.run([&](Store& s) -> Result<std::vector<UserNameRow>> {
    auto model = vault_read(s.vault);
    if (!model) return fail(std::move(model.error()));
    if (auto known = require_known_profile(**model, reach.profile); !known) return fail(known.error());
    return user_name_rows(**model, reach.profile);
  });
}

// The profile must be equal, not just cover the other: a name kept everywhere does not make the
// same name known for one profile. The kind counts too, so a word known as a given name can still
// be added as a family name.
bool already_known(const std::vector<UserNameRow>& rows, const Reach& reach, const NameListRow& row) {
  return std::any_of(rows.begin(), rows.end(), [&](const UserNameRow& r) {
    return r.profile == reach.profile && r.kind == row.kind && equals_ignoring_ascii_case(r.name, row.name);
  });
}

// Whether the vault gained the value.
Result<bool> add_value(const Reach& reach, const NameListValue& value, const std::string& language,
                       StoreSlot& slot) {
  std::string text = nfc_text(trim_white_space(value.text));
  return slot.run([&](Store& s) {
    const std::uint64_t now = s.vault.clock().unix_now();
    return s.vault.update([&](VaultModel& m) -> Result<bool> {
      // Checked again in each update, because the profile may have gone since the step that read
      // the known names.
      if (auto known = require_known_profile(m, reach.profile); !known) return fail(known.error());
      ensure_list_setting(m, language);
      auto added = add_name_as_value(m, reach.profile, value.kind, std::move(text),
                                     reach.always ? Policy::Always : Policy::Suggest, language, now);
      if (!added) return fail(std::move(added.error()));
      return added->has_value();
    });
  });
}

Result<void> import_row(const NameListRow& row, const Reach& reach, const std::string& language,
                        NameImport& result, std::vector<std::string>& refused_names,
                        StoreSlot& slot) {
  // Read afresh for each row, so that names added by earlier rows of the same list are seen. It
  // also stops the import at an unknown profile before this row writes anything.
  auto known = names_in_reach(reach, slot);
  if (!known) return fail(std::move(known.error()));
  // Values go in before the name is looked at, so a row whose name is already known, or is refused
  // below, still brings its values.
  for (const NameListValue& value : row.values) {
    auto added = add_value(reach, value, language, slot);
    if (!added) return fail(std::move(added.error()));
    if (*added) count_one(result.values);
  }
  if (already_known(*known, reach, row)) {
    count_one(result.already_known);
    return {};
  }
  auto number = add_user_name(row.name, row.kind, reach.always, reach.profile, language, slot);
  if (!number) {
    // Only a refusal of the input is turned into a sentence for the user; another error, such as
    // one from the vault, ends the import.
    const auto* refusal = number.error().get_if<api_error::InputRefused>();
    if (!refusal) return fail(std::move(number.error()));
    refused_names.push_back(quoted_value(row.name) + ": " + refusal->reason);
    return {};
  }
  count_one(result.added);
  const bool single_name = row.kind == UserNameKind::Given || row.kind == UserNameKind::Family;
  // Tests whether the fields are present, not whether they hold text: an empty source field still
  // counts. Person and company rows never get this far, so their source and licence are not
  // stored.
  if (single_name && (row.source || row.licence))
    return set_user_name_source(*number, row.source, row.licence, slot);
  return {};
}

}  // namespace

Result<NameImport> import_user_names(std::string_view text, std::optional<std::string> profile,
                                     std::string_view language, std::optional<Scope> scope,
                                     StoreSlot& slot) {
  auto reach = reach_of(std::move(profile), scope);
  if (!reach) return fail(std::move(reach.error()));
  auto code = check_list_language(language);
  if (!code) return fail(std::move(code.error()));
  auto list = read_name_list(text);
  if (!list) return fail(std::move(list.error()));

  NameImport result;
  result.problems = std::move(list->problems);
  result.columns_not_used = std::move(list->columns_not_used);
  std::vector<std::string> refused_names;
  for (const NameListRow& row : list->rows)
    if (auto done = import_row(row, *reach, *code, result, refused_names, slot); !done)
      return fail(std::move(done.error()));
  for (auto& sentence : refused_names) result.problems.push_back(std::move(sentence));
  // Counted after both groups are joined: two unusable lines and one refused name give 3.
  result.refused = saturated_count(result.problems.size());
  bump_revision(slot);
  return result;
}

}  // namespace quillet
