/*
 * Teaches and forgets the user's names. Given and family names become user name records of a
 * single word, while persons and companies become values under the identity kNamesYouAdded. A name
 * to be protected always is filed both ways, so forgetting it has to clear both. Input is checked
 * before the vault is opened for a change, and the revision is raised after the slot run, once a
 * change has been accepted.
 */
#include "ops/taught/user_names.h"

#include "scanner/scan_records.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/trim.h"
#include "ops/taught/entities.h"
#include "ops/taught/list_language.h"
#include "ops/store.h"
#include "ops/vault_access.h"

#include <algorithm>
#include <utility>

namespace quillet {
namespace {

// Trimmed and NFC-normalised; refused when nothing is left.
Result<std::string> name_text(std::string_view name) {
  std::string text = nfc_text(trim_white_space(name));
  if (text.empty()) return fail(input_refused(std::string(kNameNeedsWord)));
  return text;
}

// Absent equals only absent: a name for everywhere and the same name for one profile are separate
// records.
bool same_profile(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a == b;
}

// Teaching a name twice gives back the first record's number and leaves that record as it was.
// After the given name "Anna", "ANNA" with the same scope is a repeat, but "Anna" as a family name
// gets a record of its own.
Result<std::uint32_t> file_taught_name(VaultModel& m, std::string name, bool family,
                                       const std::optional<std::string>& profile,
                                       const std::string& language, std::uint64_t now) {
  if (auto known = require_known_profile(m, profile); !known) return fail(known.error());
  for (const UserName& n : m.user_names)
    if (n.family == family && same_profile(n.scope, profile) && equals_ignoring_ascii_case(n.name, name))
      return n.number;
  // Comes after the search for a repeat, so a repeated name does not touch the list settings.
  ensure_list_setting(m, language);
  auto number = take_record_number(m.next_user_name_number, m.user_names);
  if (!number) return fail(std::move(number.error()));
  m.user_names.push_back(UserName{.number = *number, .family = family, .scope = profile,
                                  .name = std::move(name), .taught = now, .list = language});
  return *number;
}

// The language of a name taught from a document: the document's pack, else
// the default privacy pack.
std::string teaching_language(Store& s, std::optional<std::uint32_t> session) {
  if (session)
    if (const Bench* bench = find_bench(s, *session); bench && !bench->pack.empty())
      return bench->pack;
  return s.file_settings.settings.default_privacy_pack;
}

Result<std::uint32_t> add_person_or_company(std::string name, Kind kind, bool always,
                                            const std::optional<std::string>& profile,
                                            const std::string& language, StoreSlot& slot) {
  auto added = slot.run([&](Store& s) {
    const std::uint64_t now = s.vault.clock().unix_now();
    return s.vault.update([&](VaultModel& m) -> Result<std::uint32_t> {
      // A value filed under a profile the vault lacks would apply to no
      // document, yet read as if it applied everywhere.
      if (auto known = require_known_profile(m, profile); !known) return fail(known.error());
      ensure_list_setting(m, language);
      auto number = add_name_as_value(m, profile, kind, std::move(name),
                                      always ? Policy::Always : Policy::Suggest, language, now);
      if (!number) return fail(std::move(number.error()));
      // 0 means that no new value was made, because the scope already holds the spelling. The call
      // still counts as a success and raises the revision.
      return number->value_or(0);
    });
  });
  if (added) bump_revision(slot);
  return added;
}

// Returns a copy, so the caller can use the name after its record has been removed. An unreadable
// vault is an error; an unknown number is an empty result.
Result<std::optional<UserName>> user_name_copy(std::uint32_t number, StoreSlot& slot) {
  return slot.run([&](Store& s) -> Result<std::optional<UserName>> {
    auto model = vault_read(s.vault);
    if (!model) return fail(std::move(model.error()));
    const UserName* found = find_record((*model)->user_names, number);
    if (!found) return std::nullopt;
    return *found;
  });
}

Result<void> remove_added_values(const UserName& name, StoreSlot& slot) {
  return slot.run([&](Store& s) {
    return s.vault.update([&](VaultModel& m) -> Result<void> {
      for (Identity& identity : m.identities) {
        // Only the added-names identity of exactly the name's own scope is searched; one for
        // another profile keeps its values.
        if (identity.name != kNamesYouAdded || !same_profile(identity.profile, name.scope)) continue;
        // Matches on any spelling, so a value goes whatever its kind or policy if the name is one
        // of its aliases. The caller raises the revision.
        std::erase_if(identity.values,
                      [&](const VaultValue& v) { return value_has_spelling(v, name.name); });
      }
      return {};
    });
  });
}

}  // namespace

// ---- Operations ----

Result<std::uint32_t> teach_name(std::string_view name, bool family,
                                 std::optional<std::string> profile,
                                 std::optional<std::uint32_t> session, StoreSlot& slot) {
  // The language is looked up in a slot run of its own, which ends before add_taught_name starts
  // its own.
  const std::string language = slot.run([&](Store& s) { return teaching_language(s, session); });
  return add_taught_name(name, family, std::move(profile), language, slot);
}

Result<std::uint32_t> add_user_name(std::string_view name, UserNameKind kind, bool always,
                                    std::optional<std::string> profile, std::string_view language,
                                    StoreSlot& slot) {
  auto code = check_list_language(language);
  if (!code) return fail(std::move(code.error()));
  auto text = name_text(name);
  if (!text) return fail(std::move(text.error()));
  // Persons and companies branch off before add_taught_name, whose one-word rule would refuse a
  // full name such as "Anna Berg".
  if (kind == UserNameKind::Person || kind == UserNameKind::Company)
    return add_person_or_company(std::move(*text), kind == UserNameKind::Person ? Kind::Person : Kind::Company,
                                 always, profile, *code, slot);

  auto number = add_taught_name(*text, kind == UserNameKind::Family, profile, *code, slot);
  if (!number || !always) return number;
  auto copied = slot.run([&](Store& s) {
    const std::uint64_t now = s.vault.clock().unix_now();
    return s.vault.update([&](VaultModel& m) -> Result<void> {
      // The copy is filed as a person even for a family name. Its Always policy is what makes
      // user_name_rows show the name as always protected.
      auto added = add_name_as_value(m, profile, Kind::Person, *text, Policy::Always, *code, now);
      if (!added) return fail(std::move(added.error()));
      return {};
    });
  });
  if (!copied) return fail(std::move(copied.error()));
  // add_taught_name has already raised the revision for the name itself; this one covers the added
  // value.
  bump_revision(slot);
  // The number is the user name's, not the value's, so it has to be passed to forget_user_name
  // without an entity.
  return number;
}

Result<void> forget_user_name(std::uint32_t number, std::optional<std::uint32_t> entity,
                              StoreSlot& slot) {
  // With an entity, the number belongs to a value of that identity and no user name is looked at.
  if (entity) return delete_value(*entity, number, slot);
  // The copy must be taken before forget_name, since the name and scope that select the added
  // values go with the record.
  auto copy = user_name_copy(number, slot);
  if (!copy) return fail(std::move(copy.error()));
  if (auto forgotten = forget_name(number, slot); !forgotten) return forgotten;
  // Without a copy there is no name to match values against. An unknown number does not normally
  // get this far, as forget_name refuses it.
  if (!*copy) return {};
  auto removed = remove_added_values(**copy, slot);
  if (removed) bump_revision(slot);
  return removed;
}

Result<void> forget_name(std::uint32_t number, StoreSlot& slot) {
  auto forgotten = slot.run([&](Store& s) {
    return s.vault.update([&](VaultModel& m) -> Result<void> {
      const UserName* found = find_record(m.user_names, number);
      if (!found) return fail(not_found(std::string(kNoTaughtName)));
      // The name and reach are taken out before the erase, because found points into the vector
      // that erase_if changes.
      const std::string name = found->name;
      const ExemptionReach reach = release_reach_of(found->scope);
      std::erase_if(m.user_names, [&](const UserName& n) { return n.number == number; });
      release_remembered_words(m, {name}, reach);
      return {};
    });
  });
  if (forgotten) bump_revision(slot);
  return forgotten;
}

// ---- Steps ----

Result<std::uint32_t> add_taught_name(std::string_view name, bool family,
                                      std::optional<std::string> profile,
                                      std::string_view language, StoreSlot& slot) {
  auto code = check_list_language(language);
  if (!code) return fail(std::move(code.error()));
  auto text = name_text(name);
  if (!text) return fail(std::move(text.error()));
  // "Anna Maria" is refused as two words, and so is text in which split_words finds no word at
  // all.
  if (split_words(*text).size() != 1) return fail(input_refused(std::string(kOneWordAtATime)));
  auto number = slot.run([&](Store& s) {
    const std::uint64_t now = s.vault.clock().unix_now();
    return s.vault.update([&](VaultModel& m) {
      return file_taught_name(m, *text, family, profile, *code, now);
    });
  });
  // A repeat that only returned an existing number raises the revision as well.
  if (number) bump_revision(slot);
  return number;
}

Result<void> set_user_name_source(std::uint32_t number, std::optional<std::string> source,
                                  std::optional<std::string> licence, StoreSlot& slot) {
  // Empty text is stored as absent. The text is moved out of the captured argument, so the change
  // can fill the fields only on its first run.
  auto kept = [](std::optional<std::string>& text) {
    if (text && text->empty()) text.reset();
    return std::move(text);
  };
  return slot.run([&](Store& s) {
    return s.vault.update([&](VaultModel& m) -> Result<void> {
      // An unknown number changes nothing and is no error. For a known one both fields are
      // overwritten, so an absent argument clears what was there, and the revision is not raised
      // here.
      if (UserName* found = find_record(m.user_names, number)) {
        found->source = kept(source);
        found->licence = kept(licence);
      }
      return {};
    });
  });
}

// ---- Inside a vault change ----

Result<std::optional<std::uint32_t>> add_name_as_value(VaultModel& model,
                                                       const std::optional<std::string>& profile,
                                                       Kind kind, std::string text, Policy policy,
                                                       std::string_view language,
                                                       std::uint64_t now) {
  // Each scope has its own added-names identity, made when the first name for that scope arrives.
  Identity* added = find_identity_named(model, kNamesYouAdded, profile);
  if (!added) {
    auto made = append_identity(model, EntityKind::Custom, std::string(kNamesYouAdded), profile);
    if (!made) return fail(std::move(made.error()));
    added = *made;
  }
  // An absent number tells the caller that the spelling is already held in this scope; it is not a
  // failure, and the existing value keeps its policy and list.
  if (scope_holds_spelling(model, profile, text)) return std::nullopt;
  auto number = append_value(model, *added, kind, std::move(text), policy, now);
  if (!number) return fail(std::move(number.error()));
  // Relies on append_value having put the new value at the end of this identity's values; the list
  // is set here because that call does not take one.
  added->values.back().list = std::string(language);
  return *number;
}

}  // namespace quillet
