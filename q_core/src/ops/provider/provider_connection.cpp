/*
 * Turns what the user gives for a provider preset into a stored entry, and takes such an entry
 * away again. Connecting and configuring run the same path: find the preset, settle the address,
 * derive its origin through the address rule, build an entry, keep it, and answer with the row
 * read back from the store. They differ in the credential: connecting binds a new one to the
 * origin, while configuring carries the old one along only when credential_stays allows it.
 */
#include "ops/provider/provider_connection.h"

#include "ops/provider/provider_credentials.h"
#include "ops/provider/provider_entries.h"
#include "ops/provider/provider_listing.h"
#include "ops/provider/resolve_provider.h"
#include "providers/catalogue.h"
#include "providers/provider_url.h"
#include "text/trim.h"
#include "text/utf8.h"

#include <string>

namespace quillet {
namespace {

constexpr std::string_view kControlInCredential =
    "a credential cannot hold line breaks or control characters";

// The given text trimmed, unless it is absent or blank.
std::optional<std::string> given_text(std::optional<std::string_view> given) {
  // Blank input ends up the same as absent input, so callers can chain value_or to a stored or
  // default value.
  if (!given) return std::nullopt;
  const std::string_view trimmed = trim_white_space(*given);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// The origin of an address the address rule lets through.
Result<std::string> checked_origin(std::string_view address) {
  if (auto allowed = check_provider_url(address); !allowed) return fail(std::move(allowed.error()));
  return parse_provider_url(address);
}

// A credential goes into a request header as it is; a line break there ends
// the header and starts another, so no control character may pass.
bool has_control_character(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // Characters are decoded because the controls U+0080 to U+009F take two bytes in UTF-8, and
    // bytes of those values also occur inside ordinary letters: É is C3 89, so a test on single
    // bytes would refuse it.
    const DecodedChar c = decode_at(text, at);
    if (c.cp < 0x20 || (c.cp >= 0x7F && c.cp <= 0x9F)) return true;
    at += c.length;
  }
  return false;
}

// Whether the existing entry's credential may follow it to the new address.
bool credential_stays(const Provider& preset, const ProviderEntry& existing,
                      std::string_view address, std::string_view origin) {
  if (origin == existing.origin) return true;
  // Between different origins a stored credential never moves, even when the new address needs
  // none. What may move is an entry without a credential that is usable where it stands, and only
  // to an address that needs none.
  return existing.credential.empty() && provider_usable(preset, existing) &&
         !preset.needs_credential(address);
}

ProviderEntry moved_entry(const Provider& preset, const ProviderEntry& existing, std::string address,
                          std::string origin, std::string model) {
  ProviderEntry entry;
  // Example: an entry bound to origin A is moved to address B, which needs a credential. It is
  // stored with address B, origin A and an empty credential, and provider_usable rejects it
  // because the two origins differ. Moving it back to A makes the origins agree again, but the
  // credential is gone and has to be given anew.
  if (credential_stays(preset, existing, address, origin)) {
    entry.credential = existing.credential;
    entry.origin = std::move(origin);
  } else {
    entry.origin = existing.origin;  // unusable until connected again
  }
  entry.address = std::move(address);
  entry.model = std::move(model);
  return entry;
}

}  // namespace

Result<ProviderRow> connect_provider(std::string_view id, const SecretText& credential,
                                     std::optional<std::string_view> address,
                                     std::optional<std::string_view> model, StoreSlot& slot) {
  auto preset = find_preset(id);
  if (!preset) return fail(std::move(preset.error()));
  const Provider& p = **preset;
  SecretText trimmed(trim_white_space(credential.view()));
  std::string at = given_text(address).value_or(std::string(p.base_url()));
  auto origin = checked_origin(at);
  if (!origin) return fail(std::move(origin.error()));
  if (has_control_character(trimmed.view())) return fail(input_refused(std::string(kControlInCredential)));
  // The question is asked of the address just settled, not of the preset's default, so the same
  // preset may take an empty credential at one address and refuse it at another.
  if (trimmed.empty() && p.needs_credential(at))
    return fail(input_refused(std::string(p.display_name()) +
                              " needs a credential at that address; a model on this machine does not"));

  ProviderEntry entry;
  entry.credential = std::move(trimmed);
  entry.address = std::move(at);
  entry.origin = std::move(*origin);
  // An earlier entry is not consulted: leaving the model out here resets it to the preset's
  // default, whereas configure_provider keeps the stored one.
  entry.model = given_text(model).value_or(std::string(p.default_model()));
  keep_provider_entry(slot, id, entry);
  bump_revision(slot);
  return provider_row(id, slot);
}

Result<ProviderRow> configure_provider(std::string_view id, std::optional<std::string_view> address,
                                       std::optional<std::string_view> model, StoreSlot& slot) {
  auto preset = find_preset(id);
  if (!preset) return fail(std::move(preset.error()));
  const Provider& p = **preset;
  const std::optional<ProviderEntry> existing = entry_of_preset(slot, id);
  // The given address comes first, then the stored one, then the preset's default. Changing only
  // the model therefore leaves a usable entry's origin as it was and its credential in place.
  std::string at = given_text(address).value_or(existing ? existing->address : std::string(p.base_url()));
  auto origin = checked_origin(at);
  if (!origin) return fail(std::move(origin.error()));

  ProviderEntry entry;
  if (existing) {
    std::string chosen = given_text(model).value_or(existing->model);
    entry = moved_entry(p, *existing, std::move(at), std::move(*origin), std::move(chosen));
  } else {
    if (p.needs_credential(at)) return fail(not_connected(id));
    entry.address = std::move(at);
    entry.origin = std::move(*origin);
    entry.model = given_text(model).value_or(std::string(p.default_model()));
  }
  keep_provider_entry(slot, id, entry);
  return provider_row(id, slot);
}

Result<ProviderRow> disconnect_provider(std::string_view id, StoreSlot& slot) {
  if (auto preset = find_preset(id); !preset) return fail(std::move(preset.error()));
  auto removed = slot.run([&](Store& s) -> Result<void> {
    // The lookup has to come before the removal, which succeeds whether or not there was an entry.
    // A locked vault makes this an error, and the test below then passes over the failed removal.
    auto held = provider_credentials_in_vault(s.vault, id);
    auto outcome = remove_provider_credential_in_vault(s.vault, id);
    s.run_providers.erase(std::string(id));
    // A vault that keeps the entry would hand the credential out again after
    // a reported success; with none to remove, its failure does not matter.
    if (held && *held && !outcome) return outcome;
    return {};
  });
  if (!removed) return fail(std::move(removed.error()));
  return provider_row(id, slot);
}

}  // namespace quillet
