/*
 * Keeps the vault's clear texts from lingering in memory and hands out record numbers. The copy
 * and move operations and the destructor of VaultModel all go through wipe_texts, so a text field
 * added to the model must be added there too.
 */
#include "vault/vault_model.h"

#include "platform/checked_math.h"

#include <utility>

namespace quillet {
namespace {

// Wipes a text's whole buffer, the unused room and the inline one included.
void wipe(std::string& s) { wipe_memory(s.data(), s.capacity()); }
void wipe(std::optional<std::string>& s) {
  if (s) wipe(*s);
}
void wipe(std::vector<std::string>& texts) {
  for (auto& t : texts) wipe(t);
}

// Overwrites the texts in place without shortening them, and empties the provider map. Afterwards
// the model is fit only to be assigned to or destroyed.
void wipe_texts(VaultModelFields& m) {
  for (auto& p : m.profiles) {
    wipe(p.id);
    wipe(p.name);
    wipe(p.languages);
  }
  for (auto& identity : m.identities) {
    wipe(identity.name);
    wipe(identity.profile);
    for (auto& v : identity.values) {
      wipe(v.text);
      wipe(v.aliases);
      wipe(v.list);
    }
  }
  // Map keys are const in place; a node taken out of the map hands its key over.
  while (!m.providers.empty()) {
    auto node = m.providers.extract(m.providers.begin());
    wipe(node.key());
    wipe(node.mapped().address);
    wipe(node.mapped().model);
    wipe(node.mapped().origin);
  }
  wipe(m.settings.pack_id);
  wipe(m.settings.language);
  for (auto* list : {&m.exceptions, &m.label_rules}) {
    for (auto& t : *list) {
      wipe(t.profile);
      wipe(t.text);
    }
  }
  for (auto& n : m.user_names) {
    wipe(n.scope);
    wipe(n.name);
    wipe(n.list);
    wipe(n.source);
    wipe(n.licence);
  }
  for (auto& l : m.list_settings) wipe(l.list);
  for (auto& s : m.sessions) {
    wipe(s.name);
    wipe(s.pack);
  }
  for (auto& e : m.exemptions) {
    wipe(e.text);
    wipe(e.tokens);
    for (auto& reach : e.reaches)
      if (auto* p = std::get_if<exemption_reach::Profile>(&reach)) wipe(p->id);
  }
}

}  // namespace

VaultModel::VaultModel(VaultModel&& other) noexcept : VaultModelFields(std::move(other)) {
  wipe_texts(other);
}

VaultModel& VaultModel::operator=(const VaultModel& other) {
  // Without this check a self-assignment would wipe the very texts it is about to copy.
  if (this != &other) {
    wipe_texts(*this);
    VaultModelFields::operator=(other);
  }
  return *this;
}

VaultModel& VaultModel::operator=(VaultModel&& other) noexcept {
  if (this != &other) {
    // The old texts go first, because the assignment may release their buffers, after which they
    // could no longer be reached.
    wipe_texts(*this);
    VaultModelFields::operator=(std::move(other));
    wipe_texts(other);
  }
  return *this;
}

VaultModel::~VaultModel() { wipe_texts(*this); }

VaultSettings default_vault_settings() { return VaultSettings{}; }

VaultModel empty_vault_model() { return VaultModel{}; }

Result<std::uint32_t> take_record_number(std::uint32_t& counter, bool largest_taken) {
  // At 4294967295 the counter can no longer rise. The first record to ask gets that number; while
  // a record holds it, the next request is refused.
  if (counter == std::numeric_limits<std::uint32_t>::max() && largest_taken)
    return fail(input_refused("the vault has no number left for another record of this kind"));
  const std::uint32_t number = counter;
  counter = saturating_add<std::uint32_t>(counter, 1);
  return number;
}

}  // namespace quillet
