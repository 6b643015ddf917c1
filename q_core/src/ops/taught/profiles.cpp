/*
 * Creates, renames and lists profiles and sets their languages. The operations check their input
 * first, then run a vault function inside slot.run, and raise the revision once a change has
 * succeeded. Work that needs several steps runs them one after another, not nested: creating a
 * profile first looks up a starting language, and setting languages reads the row back afterwards.
 * The id is made once, at creation, and identifies the profile from then on.
 */
#include "ops/taught/profiles.h"

#include "text/ascii.h"
#include "text/trim.h"
#include "text/utf8.h"
#include "ops/taught/entities.h"
#include "ops/store.h"
#include "ops/taught/rule_sets.h"
#include "ops/vault_access.h"

#include <algorithm>

namespace quillet {
namespace {

// The pointer goes into model.profiles, so use it only inside the same update and before anything
// is added to or removed from that vector.
Profile* find_profile(VaultModel& model, std::string_view id) {
  auto it = std::find_if(model.profiles.begin(), model.profiles.end(),
                         [&](const Profile& p) { return p.id == id; });
  return it == model.profiles.end() ? nullptr : &*it;
}

// The pack of the open document, else the default privacy pack.
std::string first_language(std::optional<std::uint32_t> document, StoreSlot& slot) {
  if (document) {
    auto pack = slot.run([&](Store& s) -> std::optional<std::string> {
      const Bench* bench = find_bench(s, *document);
      // A document without a bench is no failure; the caller falls through to the default pack.
      if (!bench) return std::nullopt;
      return bench->pack;
    });
    if (pack) return *pack;
  }
  return slot.run([](Store& s) { return s.file_settings.settings.default_privacy_pack; });
}

}  // namespace

// ---- Operations ----

Result<std::string> create_profile(std::string_view name, std::optional<std::uint32_t> document,
                                   StoreSlot& slot) {
  const std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return fail(input_refused(std::string(kProfileNeedsName)));
  // Finished before the creating step starts, because it enters slot.run itself.
  std::string language = first_language(document, slot);
  auto made = slot.run([&](Store& s) {
    return create_profile_in_vault(s.vault, std::string(trimmed), std::move(language));
  });
  if (made) bump_revision(slot);
  return made;
}

Result<void> rename_profile(std::string_view id, std::string_view name, StoreSlot& slot) {
  const std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return fail(input_refused(std::string(kProfileNeedsName)));
  auto renamed =
      slot.run([&](Store& s) { return rename_profile_in_vault(s.vault, id, std::string(trimmed)); });
  if (renamed) bump_revision(slot);
  return renamed;
}

Result<ProfileRow> set_profile_languages(std::string_view id, std::vector<std::string> codes,
                                         StoreSlot& slot) {
  // A code that label_rule_languages does not give back is unknown. The check comes before the
  // vault step, so one unknown code leaves the profile's languages as they were.
  const std::vector<std::string> known = label_rule_languages(codes);
  for (const auto& code : codes)
    if (std::find(known.begin(), known.end(), code) == known.end())
      return fail(not_found("there is no rule set called \u00AB" + code + "\u00BB"));
  auto set = slot.run(
      [&](Store& s) { return set_profile_languages_in_vault(s.vault, id, std::move(codes)); });
  if (!set) return fail(std::move(set.error()));
  bump_revision(slot);
  // A second step, after the change is stored and the revision raised; a failure from here on does
  // not undo the change.
  auto rows = profiles(slot);
  if (!rows) return fail(std::move(rows.error()));
  for (auto& row : *rows)
    if (row.id == id) return std::move(row);
  // Reached when the profile is no longer in the list by the time it is read back.
  return fail(api_error::InvalidSession{});
}

Result<std::vector<ProfileRow>> profiles(StoreSlot& slot) {
  return slot.run([](Store& s) { return profile_rows_in_vault(s.vault); });
}

// ---- Vault functions ----

Result<std::string> create_profile_in_vault(Vault& vault, std::string name, std::string language) {
  return vault.update([&](VaultModel& m) -> Result<std::string> {
    // Built before name is moved away. With two profiles in the vault, "Müller AB" gets
    // "p-müller-ab-3". A name without letters or digits has an empty slug, so "!!!" in an empty
    // vault gives "p--1".
    std::string id = "p-" + profile_slug(name) + "-" + std::to_string(m.profiles.size() + 1);
    m.profiles.push_back({id, std::move(name), {std::move(language)}});
    return id;
  });
}

Result<void> rename_profile_in_vault(Vault& vault, std::string_view id, std::string name) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    Profile* p = find_profile(m, id);
    if (!p) return fail(not_found(std::string(kUnknownProfile)));
    // The id keeps the slug of the first name, so whatever was stored under that id still belongs
    // to the profile.
    p->name = std::move(name);
    return {};
  });
}

Result<void> set_profile_languages_in_vault(Vault& vault, std::string_view id,
                                            std::vector<std::string> codes) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    Profile* p = find_profile(m, id);
    if (!p) return fail(api_error::InvalidSession{});
    // Replaces the whole list; codes left out of the new one are gone.
    p->languages = std::move(codes);
    return {};
  });
}

Result<std::vector<ProfileRow>> profile_rows_in_vault(Vault& vault) {
  auto read = vault_read(vault);
  if (!read) return fail(std::move(read.error()));
  std::vector<ProfileRow> rows;
  for (const auto& p : (*read)->profiles) rows.push_back({p.id, p.name, p.languages});
  return rows;
}

// ---- Small functions ----

std::string profile_slug(std::string_view name) {
  const std::string_view trimmed = trim_white_space(name);
  std::string slug;
  for (std::size_t at = 0; at < trimmed.size();) {
    const DecodedChar c = decode_at(trimmed, at);
    // Only ASCII letters are lower-cased; other letters are copied as they are, and each remaining
    // character becomes one hyphen. "Öberg & Co" gives "Öberg---co": the capital Ö stays and the
    // three hyphens are not merged.
    if (c.cp < 0x80 && is_letter_or_digit(c.cp))
      slug.push_back(ascii_lower(static_cast<char>(c.cp)));
    else if (is_letter_or_digit(c.cp))
      slug.append(trimmed.substr(at, c.length));
    else
      slug.push_back('-');
    at += c.length;
  }
  const auto first = slug.find_first_not_of('-');
  // Nothing but hyphens, or nothing at all, gives an empty slug.
  if (first == std::string::npos) return {};
  // Cuts hyphens at both ends: for "--ab-" first is 2 and the last other character is at 3, so the
  // length is 2.
  return slug.substr(first, slug.find_last_not_of('-') - first + 1);
}

}  // namespace quillet
