/*
 * Writes the unlocked model as one run of bytes and reads it back, including what earlier model
 * versions stored. The encoder writes the current version in full; the decoder reads sections in
 * the same order and skips those the stored version lacks, leaving their fields at the defaults.
 * Later sections refer back to earlier records by position or number, so the order of sections is
 * part of the format. Provider credentials and session keys are sealed separately under their own
 * sub-keys, inside contents that are sealed as a whole. A read error latches in the decoder and is
 * returned at the end of the run.
 */
#include "vault/vault_model_codec.h"

#include "providers/provider_url.h"
#include "text/utf8.h"
#include "bytes/latching_reader.h"
#include "bytes/stored_bytes.h"

#include <string>
#include <unordered_map>

namespace quillet {
namespace {

// The first model version that holds each section.
constexpr std::uint16_t kSinceProviders = 2;
constexpr std::uint16_t kSinceSettings = 3;
constexpr std::uint16_t kSinceValueTaught = 4;
constexpr std::uint16_t kSinceProviderOrigin = 5;
constexpr std::uint16_t kSinceExceptions = 6;
constexpr std::uint16_t kSinceLabelRules = 7;  // and profile languages
constexpr std::uint16_t kSinceUserNames = 8;
constexpr std::uint16_t kSinceNameSources = 9;
constexpr std::uint16_t kSinceNameLists = 10;  // and list settings
constexpr std::uint16_t kSinceValueLists = 11;
constexpr std::uint16_t kSinceSessions = 12;
constexpr std::uint16_t kSinceSessionPack = 13;
constexpr std::uint16_t kSinceExemptions = 14;
// Not a new section but a new form of an existing one: version 14 stores each reach as a bare
// session number, version 15 puts a tag before it.
constexpr std::uint16_t kSinceTaggedReaches = 15;

// Tags of the exemption reaches from version 15.
constexpr std::uint8_t kReachSession = 1;
constexpr std::uint8_t kReachProfile = 2;
constexpr std::uint8_t kReachEverywhere = 3;

// The least number of stored bytes of one item of each list, so that a count
// the remaining bytes cannot hold is refused before any item is read.
constexpr std::size_t kMinText = 4;
// Two texts with a 4-byte length each. With 100 bytes left, a count of 12 profiles (96 bytes) can
// stand and 13 (104 bytes) cannot. A minimum set too high would refuse valid vaults.
constexpr std::size_t kMinProfile = 8;
// Number 4, entity kind 1, name length 4, absent profile 1, count of values 4.
constexpr std::size_t kMinIdentity = 14;
// Number 4, kind 1, policy 1, text length 4, count of aliases 4. The 8 bytes of the taught time
// are left out because versions before 4 do not store them.
constexpr std::size_t kMinValue = 14;
// Four lengths of 4: id, credential, address and model. The origin is not counted, as it is absent
// before version 5.
constexpr std::size_t kMinProvider = 16;
// Number 4, kind 1, absent profile 1, text length 4, taught time 8.
constexpr std::size_t kMinTaughtText = 18;
constexpr std::size_t kMinUserName = 18;
constexpr std::size_t kMinNameSource = 6;
constexpr std::size_t kMinListSetting = 5;
constexpr std::size_t kMinNumberedList = 8;
// Number 4, name length 4, creation time 8, sealed key length 4, document marker 1. The pack
// marker only exists from version 13.
constexpr std::size_t kMinSession = 21;
// Number 4, kind 1, text length 4, taught time 8, and the counts of tokens and reaches, 4 each.
constexpr std::size_t kMinExemption = 25;
constexpr std::size_t kMinReachV14 = 4;
constexpr std::size_t kMinReach = 1;

// Stored codes are the enumerator's value plus one, so the enumerators of EntityKind and Policy
// must keep their order: moving one would change the meaning of vaults already written.
std::uint8_t entity_kind_code(EntityKind k) { return static_cast<std::uint8_t>(k) + 1; }
std::uint8_t policy_code(Policy p) { return static_cast<std::uint8_t>(p) + 1; }

// ---- Encoding ----

class Encoder {
public:
  // Both sub-keys are derived once and reused for each credential and session key, instead of once
  // per record.
  Encoder(const SecretKey& master_key, RandomSource& random)
      : credential_key_(derive_subkey(master_key, KeyPurpose::ProviderCredential)),
        session_key_(derive_subkey(master_key, KeyPurpose::SessionKey)),
        random_(random) {}

  // Runs once per encoder, since it gives the writer's bytes away at the end. The order of the
  // calls must match Decoder::run.
  Result<SecretBytes> run(const VaultModel& m) {
    out_.u16(kVaultModelVersion);
    out_.u32(m.next_identity_number);
    out_.u32(m.next_value_number);
    // Languages are left out here and written after the exceptions, where version 7 added them;
    // older versions have no place for them in the profile itself.
    out_.list(m.profiles, [&](const Profile& p) {
      out_.text(p.id);
      out_.text(p.name);
    });
    out_.list(m.identities, [&](const Identity& i) { identity(i); });
    // Written as a count and a loop rather than through list(), because sealing a credential can
    // fail and the error has to end the run. The sessions below are handled the same way.
    out_.u32(static_cast<std::uint32_t>(m.providers.size()));
    for (const auto& [id, entry] : m.providers)
      if (auto written = provider(id, entry); !written) return fail(written.error());
    settings(m.settings);
    out_.u32(m.next_exception_number);
    out_.list(m.exceptions, [&](const TaughtException& e) { taught_text(e); });
    // One list for each profile, empty ones included, because the decoder matches them to the
    // profiles by position.
    out_.list(m.profiles, [&](const Profile& p) { out_.texts(p.languages); });
    out_.u32(m.next_label_rule_number);
    out_.list(m.label_rules, [&](const LabelRule& r) { taught_text(r); });
    user_names(m);
    out_.list(m.list_settings, [&](const ListSetting& s) {
      out_.text(s.list);
      out_.flag(s.enabled);
    });
    name_lists(m);
    value_lists(m);
    out_.u32(m.next_session_number);
    out_.u32(static_cast<std::uint32_t>(m.sessions.size()));
    for (const auto& s : m.sessions)
      if (auto written = session(s); !written) return fail(written.error());
    out_.u32(m.next_exemption_number);
    out_.list(m.exemptions, [&](const Exemption& e) { exemption(e); });
    return out_.take();
  }

private:
  void identity(const Identity& i) {
    out_.u32(i.number);
    out_.u8(entity_kind_code(i.entity_kind));
    out_.text(i.name);
    out_.optional_text(i.profile);
    out_.list(i.values, [&](const VaultValue& v) {
      out_.u32(v.number);
      out_.u8(kind_to_stored_code(v.kind));
      out_.u8(policy_code(v.policy));
      out_.text(v.text);
      out_.texts(v.aliases);
      out_.u64(v.taught);
    });
  }

  // An empty credential is sealed like any other, so the stored entry has the same shape with or
  // without one.
  Result<void> provider(const std::string& id, const ProviderEntry& entry) {
    out_.text(id);
    auto sealed = seal(credential_key_, entry.credential.bytes(), random_);
    if (!sealed) return fail(sealed.error());
    out_.byte_string(*sealed);
    out_.text(entry.address);
    out_.text(entry.model);
    out_.text(entry.origin);
    return {};
  }

  void settings(const VaultSettings& s) {
    out_.flag(s.scan_on_import);
    out_.u32(s.reveal_seconds);
    out_.u32(s.auto_lock_minutes);
    out_.text(s.pack_id);
    out_.text(s.language);
    out_.flag(s.first_run_completed);
  }

  void taught_text(const TaughtText& t) {
    out_.u32(t.number);
    out_.u8(kind_to_stored_code(t.kind));
    out_.optional_text(t.profile);
    out_.text(t.text);
    out_.u64(t.taught);
  }

  void user_names(const VaultModel& m) {
    out_.u32(m.next_user_name_number);
    out_.list(m.user_names, [&](const UserName& n) {
      out_.u32(n.number);
      out_.flag(n.family);
      out_.optional_text(n.scope);
      out_.text(n.name);
      out_.u64(n.taught);
    });
    // Only names with a source or a licence get an item here; the decoder leaves both absent for
    // the rest.
    std::vector<const UserName*> sourced;
    for (const auto& n : m.user_names)
      if (n.source || n.licence) sourced.push_back(&n);
    out_.list(sourced, [&](const UserName* n) {
      out_.u32(n->number);
      out_.optional_text(n->source);
      out_.optional_text(n->licence);
    });
  }

  void name_lists(const VaultModel& m) {
    std::vector<const UserName*> listed;
    // A name on the default list is not written, since a decoded UserName starts with that list. A
    // name numbered 7 on list "fr" is stored as (7, "fr"). Changing the default would move names
    // stored without an item to the new list.
    for (const auto& n : m.user_names)
      if (n.list != kDefaultNameList) listed.push_back(&n);
    out_.list(listed, [&](const UserName* n) {
      out_.u32(n->number);
      out_.text(n->list);
    });
  }

  // Gathers values across all identities into one flat list of (number, list). This relies on
  // value numbers being unique in the whole vault, not just within one identity.
  void value_lists(const VaultModel& m) {
    std::vector<const VaultValue*> listed;
    for (const auto& i : m.identities)
      for (const auto& v : i.values)
        if (v.list) listed.push_back(&v);
    out_.list(listed, [&](const VaultValue* v) {
      out_.u32(v->number);
      out_.text(*v->list);
    });
  }

  Result<void> session(const SessionEntry& s) {
    out_.u32(s.number);
    out_.text(s.name);
    out_.u64(s.created);
    auto sealed = seal(session_key_, s.key.bytes(), random_);
    if (!sealed) return fail(sealed.error());
    out_.byte_string(*sealed);
    // The marker byte says whether a digest follows. The digest has a fixed size, so it is written
    // without a length.
    out_.flag(s.document_marker.has_value());
    if (s.document_marker) out_.raw(*s.document_marker);
    out_.optional_text(s.pack);
    return {};
  }

  void exemption(const Exemption& e) {
    out_.u32(e.number);
    out_.u8(kind_to_stored_code(e.kind));
    out_.text(e.text);
    out_.u64(e.taught);
    out_.texts(e.tokens);
    out_.list(e.reaches, [&](const ExemptionReach& reach) {
      if (const auto* s = std::get_if<exemption_reach::Session>(&reach)) {
        out_.u8(kReachSession);
        out_.u32(s->number);
      } else if (const auto* p = std::get_if<exemption_reach::Profile>(&reach)) {
        out_.u8(kReachProfile);
        out_.text(p->id);
      } else {
        out_.u8(kReachEverywhere);
      }
    });
  }

  SecretKey credential_key_;
  SecretKey session_key_;
  RandomSource& random_;
  StoredWriter out_;
};

// ---- Decoding ----

ApiError truncated_contents() { return payload_refused("the vault's contents are truncated"); }

// Reads a stored model of any version up to the current one. Values read after a failure are not
// meaningful, so code that acts on them, rather than merely passing them along, asks ok() first.
class Decoder : LatchingReader {
public:
  Decoder(std::span<const std::byte> stored, const SecretKey& master_key, bool credentials_sealed)
      : LatchingReader(stored, truncated_contents(), "this vault holds text that is not valid UTF-8"),
        master_key_(master_key),
        credentials_sealed_(credentials_sealed) {}

  Result<VaultModel> run() {
    version_ = u16();
    // The version has to be sound before anything else, as it decides which sections are read.
    if (!ok()) return fail(*take_error());
    if (version_ > kVaultModelVersion)
      return fail(payload_refused("this vault's contents were written by a newer version (model " +
                                  std::to_string(version_) + ", this build knows " +
                                  std::to_string(kVaultModelVersion) + ")"));
    VaultModel m;
    m.next_identity_number = u32();
    m.next_value_number = u32();
    m.profiles = profiles();
    m.identities = identities();
    // From here on each section is read only if the stored version has it. A version 12 vault, for
    // instance, yields sessions without packs, no exemptions, and a next exemption number of 1.
    if (since(kSinceProviders)) providers(m);
    if (since(kSinceSettings)) settings(m.settings);
    if (since(kSinceExceptions)) {
      m.next_exception_number = u32();
      m.exceptions = taught_texts();
    }
    if (since(kSinceLabelRules)) {
      // Needs the profiles to be in place already, since the lists are assigned to them by
      // position.
      profile_languages(m);
      m.next_label_rule_number = u32();
      m.label_rules = taught_texts();
    }
    if (since(kSinceUserNames)) {
      m.next_user_name_number = u32();
      m.user_names = user_names();
    }
    if (since(kSinceNameSources)) name_sources(m);
    if (since(kSinceNameLists)) {
      m.list_settings = list_settings();
      // Takes pointers into m.user_names, so the names must be complete and must not be added to
      // while the items are read.
      lists_by_number(all_user_names(m));
    }
    if (since(kSinceValueLists)) lists_by_number(all_values(m));
    if (since(kSinceSessions)) {
      m.next_session_number = u32();
      m.sessions = items<SessionEntry>(kMinSession, [&] { return session(); });
    }
    if (since(kSinceExemptions)) {
      m.next_exemption_number = u32();
      m.exemptions = items<Exemption>(kMinExemption, [&] { return exemption(); });
    }
    // The first point after the version where a latched error is looked at; a model filled in part
    // is dropped, never returned.
    if (auto error = take_error()) return fail(std::move(*error));
    return m;
  }

private:
  bool since(std::uint16_t version) const { return version_ >= version; }
  EntityKind entity_kind() {
    return indexed_code<EntityKind>(5, "this vault holds an identity kind");
  }
  Policy policy() { return indexed_code<Policy>(3, "this vault holds a policy"); }

  // A secret sealed under a sub-key of the master key, opened into wiping memory.
  SecretBytes sealed_secret(KeyPurpose purpose) {
    // The sealed bytes are opened only if they were read whole; a failure to open them latches
    // like a read error.
    const auto sealed = blob();
    if (!ok()) return {};
    auto opened = open_with_subkey(master_key_, purpose, sealed);
    if (!opened) {
      refuse(opened.error());
      return {};
    }
    return std::move(*opened);
  }

  // Braced initialisers run in order, so the fields below are read in the
  // order they are stored.
  std::vector<Profile> profiles() {
    // The languages stay empty until profile_languages fills them in.
    return items<Profile>(kMinProfile, [&] { return Profile{text(), text(), {}}; });
  }

  std::vector<Identity> identities() {
    return items<Identity>(kMinIdentity, [&] {
      return Identity{u32(), entity_kind(), text(), optional_text(),
                      items<VaultValue>(kMinValue, [&] { return value(); })};
    });
  }

  VaultValue value() {
    VaultValue v{u32(), kind(), policy(), text(), texts()};
    // Stored as the last field of a value from version 4; before that the time stays 0, which
    // means unknown.
    if (since(kSinceValueTaught)) v.taught = u64();
    return v;
  }

  void providers(VaultModel& m) {
    each(kMinProvider, [&] {
      std::string id = text();
      ProviderEntry entry;
      entry.credential = credential();
      entry.address = text();
      entry.model = text();
      // Versions before 5 stored no origin, so it is derived from the address given with the
      // credential.
      if (since(kSinceProviderOrigin)) {
        entry.origin = text();
      } else if (ok()) {
        // An address that cannot be read leaves the credential bound to no
        // origin (to be connected again) rather than the whole vault unopenable.
        auto origin = parse_provider_url(entry.address);
        if (origin) entry.origin = std::move(*origin);
      }
      // An entry cut short by an error is not added. If an id occurs twice, the later entry
      // replaces the earlier one.
      if (ok()) m.providers.insert_or_assign(std::move(id), std::move(entry));
    });
  }

  SecretText credential() {
    // Decided by the format of the vault file, not by the model version, so the caller has to pass
    // the flag that belongs to the file the bytes came from.
    if (!credentials_sealed_) {
      // Older files keep it in plain; it is read straight into wiping memory.
      const auto bytes = blob();
      std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      if (ok() && !is_valid_utf8(view))
        refuse(payload_refused("this vault holds text that is not valid UTF-8"));
      return ok() ? SecretText(view) : SecretText();
    }
    const SecretBytes opened = sealed_secret(KeyPurpose::ProviderCredential);
    std::string_view view(reinterpret_cast<const char*>(opened.data()), opened.size());
    if (ok() && !is_valid_utf8(view))
      refuse(payload_refused("a stored credential is not valid UTF-8"));
    return ok() ? SecretText(view) : SecretText();
  }

  void settings(VaultSettings& s) {
    s.scan_on_import = flag();
    s.reveal_seconds = u32();
    s.auto_lock_minutes = u32();
    s.pack_id = text();
    s.language = text();
    s.first_run_completed = flag();
  }

  std::vector<TaughtText> taught_texts() {
    return items<TaughtText>(kMinTaughtText,
                             [&] { return TaughtText{u32(), kind(), optional_text(), text(), u64()}; });
  }

  // The i-th list belongs to the i-th profile; lists beyond the profiles are
  // read and dropped.
  void profile_languages(VaultModel& m) {
    // An empty list still takes the 4 bytes of its own count, which gives the minimum for each.
    const std::uint32_t lists = count(kMinText);
    for (std::uint32_t i = 0; ok() && i < lists; ++i) {
      auto languages = texts();
      // With 2 profiles and 3 stored lists, the third is still read, so that the next section
      // starts at the right byte, and then dropped.
      if (i < m.profiles.size()) m.profiles[i].languages = std::move(languages);
    }
  }

  std::vector<UserName> user_names() {
    return items<UserName>(kMinUserName,
                           [&] { return UserName{u32(), flag(), optional_text(), text(), u64()}; });
  }

  // Items refer to a record by number: the first record with it takes the
  // item; an item whose number no record has is read and dropped.
  template <class Record>
  static std::unordered_map<std::uint32_t, Record*> first_by_number(std::vector<Record*> records) {
    std::unordered_map<std::uint32_t, Record*> out;
    // try_emplace leaves an existing entry alone, which is what makes the first of several records
    // with one number win.
    for (Record* r : records) out.try_emplace(r->number, r);
    return out;
  }

  static std::vector<UserName*> all_user_names(VaultModel& m) {
    std::vector<UserName*> out;
    for (auto& u : m.user_names) out.push_back(&u);
    return out;
  }

  void name_sources(VaultModel& m) {
    const auto by_number = first_by_number(all_user_names(m));
    each(kMinNameSource, [&] {
      const std::uint32_t number = u32();
      auto source = optional_text();
      auto licence = optional_text();
      // Both texts are read before the lookup, so an item with an unknown number still consumes
      // its bytes. The ok() test keeps a text from a failed read out of the record.
      if (auto it = by_number.find(number); ok() && it != by_number.end()) {
        it->second->source = std::move(source);
        it->second->licence = std::move(licence);
      }
    });
  }

  std::vector<ListSetting> list_settings() {
    return items<ListSetting>(kMinListSetting, [&] { return ListSetting{text(), flag()}; });
  }

  // (number, list) items: the list of the first record with that number.
  template <class Record>
  void lists_by_number(std::vector<Record*> records) {
    // Works for user names and vault values alike: both have a number and a list. The pointers
    // must stay valid until the last item is read.
    const auto by_number = first_by_number(std::move(records));
    each(kMinNumberedList, [&] {
      const std::uint32_t number = u32();
      auto list = text();
      if (auto it = by_number.find(number); ok() && it != by_number.end())
        it->second->list = std::move(list);
    });
  }

  static std::vector<VaultValue*> all_values(VaultModel& m) {
    std::vector<VaultValue*> out;
    for (auto& i : m.identities)
      for (auto& v : i.values) out.push_back(&v);
    return out;
  }

  SessionEntry session() {
    // The key, document marker and pack keep their defaults until they are read below.
    SessionEntry s{u32(), text(), u64()};
    const SecretBytes key = sealed_secret(KeyPurpose::SessionKey);
    // Stops here if the key could not be opened, so the length check below cannot report a wrong
    // reason.
    if (!ok()) return s;
    auto session_key = SecretKey::from_bytes(key);
    if (!session_key) {
      refuse(payload_refused("session " + std::to_string(s.number) + "'s key is not 32 bytes"));
      return s;
    }
    s.key = std::move(*session_key);
    const std::uint8_t marker = u8();
    // Only 0 and 1 are known. Another value would leave it unclear whether a digest follows, and
    // so where the next field starts.
    if (ok() && marker > 1)
      refuse(payload_refused("session " + std::to_string(s.number) +
                             " has an unknown document marker " + std::to_string(marker)));
    if (marker == 1) {
      const auto bytes = take(sizeof(Digest));
      if (ok()) std::copy(bytes.begin(), bytes.end(), s.document_marker.emplace().begin());
    }
    // The counterpart of optional_text in the encoder, read by hand: a marker byte, then the text
    // if it is 1. This way the refusal can name the session.
    if (since(kSinceSessionPack)) {
      const std::uint8_t pack = u8();
      if (ok() && pack > 1)
        refuse(payload_refused("session " + std::to_string(s.number) +
                               " has an unknown language marker " + std::to_string(pack)));
      if (pack == 1) s.pack = text();
    }
    return s;
  }

  Exemption exemption() {
    Exemption e{u32(), kind(), text(), u64(), texts()};
    // Both forms end up as the same variant. Session 7 is the bare number 7 in version 14 and tag
    // 1 followed by 7 from version 15.
    if (since(kSinceTaggedReaches))
      e.reaches = items<ExemptionReach>(kMinReach, [&] { return tagged_reach(); });
    else
      e.reaches = items<ExemptionReach>(kMinReachV14,
                                        [&] { return exemption_reach::Session{u32()}; });
    return e;
  }

  ExemptionReach tagged_reach() {
    const std::uint8_t tag = u8();
    switch (tag) {
      case kReachSession: return exemption_reach::Session{u32()};
      case kReachProfile: return exemption_reach::Profile{text()};
      case kReachEverywhere: return exemption_reach::Everywhere{};
      // The length of an unknown reach is not known either, so reading cannot go on past it. The
      // value returned only satisfies the return type; the refusal makes run() fail.
      default:
        refuse_unknown("this vault holds an exemption reach", tag);
        return exemption_reach::Everywhere{};
    }
  }

  // Held by reference, so the key must outlive the decoder; decode_vault_model uses the decoder
  // within a single call.
  const SecretKey& master_key_;
  bool credentials_sealed_;
  std::uint16_t version_ = 0;
};

}  // namespace

// The result still holds names and texts in clear; only credentials and session keys are sealed in
// it. Sealing the whole is left to reseal_contents.
Result<SecretBytes> encode_vault_model(const VaultModel& model, const SecretKey& master_key,
                                       RandomSource& random) {
  return Encoder(master_key, random).run(model);
}

// Takes the bytes that open_contents yields, together with the same master key, which is needed
// again for the secrets sealed inside.
Result<VaultModel> decode_vault_model(std::span<const std::byte> stored,
                                      const SecretKey& master_key, bool credentials_sealed) {
  return Decoder(stored, master_key, credentials_sealed).run();
}

}  // namespace quillet
