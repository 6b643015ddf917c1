/*
 * Checks the codec that turns a vault model into stored bytes and back, for old and current model
 * versions. Small writers emit one section each and are chained in stored order, while matching
 * builders produce the model those bytes should decode to; the two sides must be changed together.
 * golden_blobs pairs them up, and the tests decode each blob, re-encode it, pad it and cut it at
 * every length. Further tests feed damaged codes, markers and counts and check the refusal.
 * Secrets inside the blobs are sealed under sub-keys of one fixed master key that the whole suite
 * shares.
 */
#include "vault/vault_model_codec.h"

#include "vault/allocation_probe.h"
#include "bytes/stored_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

// The blobs here are written by hand from the documented layout of each model
// version, independently of the encoder under test.

namespace quillet {
namespace {

const SecretKey& master() {
  // Built once and shared, so blobs sealed by one helper open in another. The bytes run 1, 8, 15
  // up to 31 * 7 + 1 = 218, all different, so a shifted or reordered key would not match.
  static const SecretKey key = [] {
    std::array<std::byte, kKeySize> b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::byte>(i * 7 + 1);
    return SecretKey(b);
  }();
  return key;
}

// A key of one repeated byte is easy to tell apart in expected models and to search for in encoded
// output.
SecretKey session_key(std::uint8_t fill) {
  std::array<std::byte, kKeySize> b{};
  b.fill(static_cast<std::byte>(fill));
  return SecretKey(b);
}

std::span<const std::byte> bytes_of(std::string_view s) { return std::as_bytes(std::span(s)); }

// Seals under the sub-key for the given purpose, as the decoder expects. The result differs from
// call to call, so blobs holding secrets can be compared only after decoding, never byte for byte.
std::vector<std::byte> sealed(KeyPurpose purpose, std::span<const std::byte> plaintext) {
  return *seal(derive_subkey(master(), purpose), plaintext);
}

std::string reason_of(const ApiError& e) {
  if (const auto* p = e.get_if<api_error::PayloadRefused>()) return p->reason;
  return e.describe();
}

// ---- The layout, written out by hand ----

using Blob = StoredWriter;

// A list of texts is a 4-byte count followed by the items, and the same shape serves aliases,
// languages and exemption tokens.
void texts(Blob& b, std::initializer_list<std::string_view> items) {
  b.u32(static_cast<std::uint32_t>(items.size()));
  for (auto t : items) b.text(t);
}

// Sections 1 to 3, present in every version. The two counters hold the next number to hand out, so
// they must lie above the numbers used: 8 above identity 7 and 4 above value 3.
void head(Blob& b, std::uint16_t version, std::uint32_t next_identity, std::uint32_t next_value) {
  b.u16(version);
  b.u32(next_identity);
  b.u32(next_value);
}

// Sections 4 and 5: one profile, one identity of kind person (code 2) with one
// email value (kind code 3, policy suggest 2) and the alias "a.b@x".
void profiles_and_identities(Blob& b, std::uint16_t version) {
  b.u32(1);
  b.text("p1");
  b.text("Work");
  b.u32(1);
  b.u32(7);
  b.u8(2);
  b.text("Anna Berg");
  // The owning profile is optional: a flag byte, then the id when there is one. The
  // damaged-contents cases write the absent form as a bare zero byte.
  b.optional_text(std::string("p1"));
  b.u32(1);
  b.u32(3);
  b.u8(3);
  b.u8(2);
  b.text("anna@berg.example");
  texts(b, {"a.b@x"});
  // Values carry a time only from version 4 on. Writing it for an older version would shift every
  // later field by 8 bytes.
  if (version >= 4) b.u64(1'700'000'123);
}

// A provider grew over the versions: its credential is either sealed bytes or plain text,
// depending on the vault file's format, and its origin is stored only from version 5 on. Before
// that the decoder has to derive the origin from the address.
void provider(Blob& b, std::uint16_t version, std::string_view id, std::string_view address,
              bool sealed_credential = true) {
  b.text(id);
  if (sealed_credential)
    b.byte_string(sealed(KeyPurpose::ProviderCredential, bytes_of("sk-secret")));
  else
    b.text("sk-secret");
  b.text(address);
  b.text("gpt-x");
  if (version >= 5) b.text("https://api.example.com:443");
}

// Each value differs from the defaults in default_settings, so a decoder that skipped this section
// would be noticed. stored_settings is what it must decode to.
void settings(Blob& b) {
  b.u8(0);  // scan on import
  b.u32(45);
  b.u32(0);
  b.text("fr");
  b.text("sv");
  b.u8(2);  // any non-zero flag reads as true
}

// Exceptions and label rules share this item layout: number, kind code, an optional text left
// absent here, the taught text and a time.
void taught_text(Blob& b, std::uint32_t number, std::uint8_t kind_code, std::string_view text) {
  b.u32(number);
  b.u8(kind_code);
  b.optional_text(std::nullopt);
  b.text(text);
  b.u64(1'700'000'500);
}

// The settings section that a fresh model must encode to;
// EmptyModelIsVersion15WithCountersOneAndNoItems compares it byte for byte.
void default_settings(Blob& b) {
  b.u8(1);
  b.u32(20);
  b.u32(15);
  b.text("de");
  b.text("en");
  b.u8(0);
}

// Sections 6 to 15 with no items, the given settings and every counter 1.
void empty_providers_to_value_lists(Blob& b, void (*settings_section)(Blob&)) {
  // Sections that number their items start with the next number and then the item count, hence a 1
  // followed by a 0. Providers, profile languages and the last four sections have a count only.
  b.u32(0);  // providers
  settings_section(b);
  b.u32(1);  // exceptions
  b.u32(0);
  b.u32(0);  // profile languages
  b.u32(1);  // label rules
  b.u32(0);
  b.u32(1);  // user names
  b.u32(0);
  for (int i = 0; i < 4; ++i) b.u32(0);  // sources, list settings, name and value lists
}

// Sections 1 to 15 of an empty version-15 model with the given settings
// section: what comes before the sessions.
void v15_up_to_sessions(Blob& b, void (*settings_section)(Blob&) = settings) {
  // With no profiles or identities, both counters still stand at 1, the first number to be given
  // out.
  head(b, 15, 1, 1);
  b.u32(0);  // profiles
  b.u32(0);  // identities
  empty_providers_to_value_lists(b, settings_section);
}

// Sections 1 to 15 of a model of `version` (12 to 14): the profile and
// identity above, the stored settings, and nothing else before the sessions.
void base_up_to_sessions(Blob& b, std::uint16_t version) {
  // Continues the chain with counters that fit the identity and value written on the next line.
  head(b, version, 8, 4);
  profiles_and_identities(b, version);
  empty_providers_to_value_lists(b, settings);
}

// A session item up to its key, the key filled with `key_fill`.
void session_head(Blob& b, std::uint32_t number, std::string_view name, std::uint64_t created,
                  std::uint8_t key_fill) {
  // Stops after the sealed key because what follows depends on the version: a document marker in
  // version 12, and a pack marker as well by version 14.
  b.u32(number);
  b.text(name);
  b.u64(created);
  b.byte_string(sealed(KeyPurpose::SessionKey, session_key(key_fill).bytes()));
}

// What the sections above decode to.
VaultModel base_model(std::uint16_t version) {
  VaultModel m;
  m.next_identity_number = 8;
  m.next_value_number = 4;
  m.profiles = {{"p1", "Work", {}}};
  Identity anna{7, EntityKind::Person, "Anna Berg", "p1", {}};
  // Versions before 4 stored no time, so it decodes to 0. The last member is the value's list,
  // which stays unset until a stored value list names this value.
  anna.values.push_back(VaultValue{3, Kind::Email, Policy::Suggest, "anna@berg.example", {"a.b@x"},
                                   version >= 4 ? 1'700'000'123u : 0u, std::nullopt});
  m.identities.push_back(anna);
  return m;
}

ProviderEntry openai_entry(std::string origin) {
  return ProviderEntry{SecretText("sk-secret"), "https://api.example.com/v1", "gpt-x",
                       std::move(origin)};
}

// The flag byte 2 written by settings reads back as plain true, which is why first_run_completed
// is true here.
VaultSettings stored_settings() {
  VaultSettings s;
  s.scan_on_import = false;
  s.reveal_seconds = 45;
  s.auto_lock_minutes = 0;
  s.pack_id = "fr";
  s.language = "sv";
  s.first_run_completed = true;
  return s;
}

// One stored blob with the model it must decode to. The writer and the expected model are built
// separately, so an error in the codec cannot hide by appearing on both sides.
struct Golden {
  const char* name;
  std::function<void(Blob&)> write;
  std::function<VaultModel()> expected;
  // Passed on to decode. It is false when the blob holds its provider credentials as plain text,
  // since nothing in the blob itself tells the two forms apart.
  bool credentials_sealed = true;
};

// The chosen versions are those where the layout or its reading changes in a way worth pinning.
// Each blob ends exactly after its last section, which EveryCutIsTruncated relies on.
std::vector<Golden> golden_blobs() {
  std::vector<Golden> out;
  // Versions 0 and 1 end after the identities, so providers, settings and everything later must
  // come out as defaults.
  for (std::uint16_t v : {0, 1}) {
    out.push_back({v == 0 ? "model 0" : "model 1",
                   [v](Blob& b) {
                     head(b, v, 8, 4);
                     profiles_and_identities(b, v);
                   },
                   [v] { return base_model(v); }});
  }
  out.push_back({"model 2: origin derived from the address, a later duplicate id wins",
                 [](Blob& b) {
                   head(b, 2, 8, 4);
                   profiles_and_identities(b, 2);
                   // Three entries are stored but only two survive: providers are keyed by id, and
                   // the second "openai" replaces the first, including its upper-case address.
                   // There is no settings section in version 2.
                   b.u32(3);
                   provider(b, 2, "openai", "HTTPS://API.example.com/v1");
                   provider(b, 2, "local", "http://127.0.0.1:11434/");
                   provider(b, 2, "openai", "https://api.example.com/v1");
                 },
                 [] {
                   VaultModel m = base_model(2);
                   // The derived origin is scheme, host and port without the path, and the port is
                   // filled in even when the address omits it: https gives 443.
                   m.providers["openai"] = openai_entry("https://api.example.com:443");
                   m.providers["local"] = ProviderEntry{SecretText("sk-secret"),
                                                        "http://127.0.0.1:11434/", "gpt-x",
                                                        "http://127.0.0.1:11434"};
                   return m;
                 }});
  out.push_back({"model 3: an unreadable address binds no origin",
                 [](Blob& b) {
                   head(b, 3, 8, 4);
                   profiles_and_identities(b, 3);
                   b.u32(1);
                   // No origin can be derived from this text. The entry must still load, with an
                   // empty origin, rather than make the whole vault unreadable.
                   provider(b, 3, "odd", "not an address");
                   settings(b);
                 },
                 [] {
                   VaultModel m = base_model(3);
                   m.providers["odd"] =
                       ProviderEntry{SecretText("sk-secret"), "not an address", "gpt-x", ""};
                   m.settings = stored_settings();
                   return m;
                 }});
  out.push_back({"model 4 of a format-1 file: plain credential",
                 [](Blob& b) {
                   head(b, 4, 8, 4);
                   profiles_and_identities(b, 4);
                   b.u32(1);
                   // The credential is written as plain text, so this case works only with
                   // credentials_sealed set to false at the end of the entry.
                   provider(b, 4, "openai", "https://api.example.com/v1", false);
                   settings(b);
                 },
                 [] {
                   VaultModel m = base_model(4);
                   m.providers["openai"] = openai_entry("https://api.example.com:443");
                   m.settings = stored_settings();
                   return m;
                 },
                 false});
  out.push_back({"model 7: profile languages, extra lists dropped; label rules",
                 [](Blob& b) {
                   head(b, 7, 8, 4);
                   profiles_and_identities(b, 7);
                   b.u32(1);
                   // The address and the stored origin name different hosts on purpose: the
                   // expected origin is the stored one, so a decoder that still derived it from
                   // the address would fail here.
                   provider(b, 7, "openai", "https://ignored.example/");
                   settings(b);
                   // The next exception number is 5 and one item follows, numbered 4.
                   b.u32(5);  // exceptions
                   b.u32(1);
                   taught_text(b, 4, 12, "ACME");
                   // The first list belongs to p1 by position. The second has no profile and is
                   // dropped, but its bytes must still be consumed, or the label rules after it
                   // would be read from the wrong place.
                   b.u32(2);  // profile languages: one list too many
                   texts(b, {"de", "en"});
                   texts(b, {"ar"});
                   b.u32(9);  // label rules
                   b.u32(1);
                   taught_text(b, 8, 6, "Steuer-ID");
                 },
                 [] {
                   VaultModel m = base_model(7);
                   m.providers["openai"] = openai_entry("https://api.example.com:443");
                   // openai_entry fills in its usual address, so the different one from the blob
                   // is set afterwards.
                   m.providers["openai"].address = "https://ignored.example/";
                   m.settings = stored_settings();
                   m.next_exception_number = 5;
                   m.exceptions = {{4, Kind::Custom, std::nullopt, "ACME", 1'700'000'500}};
                   m.profiles[0].languages = {"de", "en"};
                   m.next_label_rule_number = 9;
                   m.label_rules = {{8, Kind::TaxId, std::nullopt, "Steuer-ID", 1'700'000'500}};
                   return m;
                 }});
  out.push_back({"model 11: names with sources and lists, value lists; unknown numbers skipped",
                 [](Blob& b) {
                   head(b, 11, 8, 4);
                   profiles_and_identities(b, 11);
                   b.u32(0);  // providers
                   settings(b);
                   b.u32(1);  // exceptions
                   b.u32(0);
                   // Languages are matched to profiles by position, and p1 has no list here, so
                   // its languages stay empty.
                   b.u32(0);  // profile languages: fewer lists than profiles
                   b.u32(1);  // label rules
                   b.u32(0);
                   // The next name number is 3 and two names follow, numbered 1 and 2. Their
                   // sources and lists are kept in later sections that refer back to these
                   // numbers.
                   b.u32(3);  // user names
                   b.u32(2);
                   b.u32(1);
                   b.u8(0);
                   b.optional_text(std::nullopt);
                   b.text("Anna");
                   b.u64(11);
                   b.u32(2);
                   b.u8(1);
                   b.optional_text(std::string("p1"));
                   b.text("Berg");
                   b.u64(12);
                   // Sources are attached by name number: 2 gives Berg its source and licence. No
                   // name is numbered 99, so that entry is read and discarded, and name 1 is left
                   // without either.
                   b.u32(2);  // name sources
                   b.u32(2);
                   b.optional_text(std::string("col"));
                   b.optional_text(std::string("CC0"));
                   b.u32(99);
                   b.optional_text(std::string("lost"));
                   b.optional_text(std::nullopt);
                   b.u32(1);  // list settings
                   b.text("sv");
                   b.u8(0);
                   // Number 1 puts Anna in the list "sv", while 42 matches no name and is skipped.
                   // Berg has no entry and therefore gets "de".
                   b.u32(2);  // name lists
                   b.u32(1);
                   b.text("sv");
                   b.u32(42);
                   b.text("ar");
                   // These entries refer to identity values, not names: 3 is the email value of
                   // identity 7 and gets the list "en", and 77 matches nothing.
                   b.u32(2);  // value lists
                   b.u32(3);
                   b.text("en");
                   b.u32(77);
                   b.text("fr");
                 },
                 [] {
                   VaultModel m = base_model(11);
                   m.settings = stored_settings();
                   m.identities[0].values[0].list = "en";
                   m.next_user_name_number = 3;
                   m.user_names = {
                       {1, false, std::nullopt, "Anna", 11, "sv", std::nullopt, std::nullopt},
                       {2, true, "p1", "Berg", 12, "de", "col", "CC0"}};
                   m.list_settings = {{"sv", false}};
                   return m;
                 }});
  out.push_back({"model 12: a session holds no pack byte",
                 [](Blob& b) {
                   base_up_to_sessions(b, 12);
                   // Sessions are stored as 3 and then 2, and the expected model keeps that order,
                   // so decoding must not sort them by number.
                   b.u32(4);  // sessions
                   b.u32(2);
                   session_head(b, 3, "Old", 1'600'000'000, 0x33);
                   // A zero marker ends the session in version 12. A decoder that looked for a
                   // pack marker here would take the first byte of the next session's number for
                   // it.
                   b.u8(0);
                   session_head(b, 2, "Older", 1'600'000'001, 0x44);
                   b.u8(1);
                   // The digest follows marker 1 as 32 raw bytes with no length in front.
                   b.raw(std::vector<std::byte>(32, std::byte{0xCD}));
                 },
                 [] {
                   VaultModel m = base_model(12);
                   m.settings = stored_settings();
                   m.next_session_number = 4;
                   m.sessions.push_back(
                       {3, "Old", 1'600'000'000, session_key(0x33), std::nullopt, std::nullopt});
                   // Digest{} makes the optional hold a value, which the fill below needs before
                   // it can write through it.
                   SessionEntry older{2, "Older", 1'600'000'001, session_key(0x44), Digest{},
                                      std::nullopt};
                   older.document_marker->fill(std::byte{0xCD});
                   m.sessions.push_back(older);
                   return m;
                 }});
  out.push_back({"model 14: sessions with marker and pack, reaches as session numbers",
                 [](Blob& b) {
                   base_up_to_sessions(b, 14);
                   b.u32(3);  // sessions
                   b.u32(2);
                   session_head(b, 1, "Letter", 1'700'000'900, 0x11);
                   b.u8(1);
                   b.raw(std::vector<std::byte>(32, std::byte{0xAB}));
                   // By version 14 a second marker follows the document marker, with the pack id
                   // after it when it is 1. The second session has both markers at zero.
                   b.u8(1);
                   b.text("de");
                   session_head(b, 2, "Notes", 1'700'000'901, 0x22);
                   b.u8(0);
                   b.u8(0);
                   b.u32(6);  // exemptions
                   b.u32(1);
                   b.u32(5);
                   b.u8(1);
                   b.text("Anna");
                   b.u64(33);
                   texts(b, {"__Q_AB12_PERSON_1234ABCD__"});
                   // Each reach is a bare session number in version 14. Sessions 3 and 7 are not
                   // among the stored sessions 1 and 2, yet the expected model keeps both: reaches
                   // are not checked against existing sessions.
                   b.u32(2);
                   b.u32(3);
                   b.u32(7);
                 },
                 [] {
                   VaultModel m = base_model(14);
                   m.settings = stored_settings();
                   m.next_session_number = 3;
                   SessionEntry letter{1, "Letter", 1'700'000'900, session_key(0x11), Digest{}, "de"};
                   letter.document_marker->fill(std::byte{0xAB});
                   m.sessions.push_back(letter);
                   m.sessions.push_back(
                       {2, "Notes", 1'700'000'901, session_key(0x22), std::nullopt, std::nullopt});
                   m.next_exemption_number = 6;
                   m.exemptions = {{5, Kind::Person, "Anna", 33, {"__Q_AB12_PERSON_1234ABCD__"},
                                    {exemption_reach::Session{3}, exemption_reach::Session{7}}}};
                   return m;
                 }});
  out.push_back({"model 15: tagged reaches",
                 [](Blob& b) {
                   v15_up_to_sessions(b);
                   b.u32(1);  // sessions
                   b.u32(0);
                   b.u32(2);  // exemptions
                   b.u32(1);
                   b.u32(1);
                   b.u8(19);
                   b.text("E-77");
                   b.u64(5);
                   b.u32(0);
                   // Version 15 puts a tag byte before each reach: 1 is followed by a session
                   // number, 2 by a profile id, and 3 by nothing. As in version 14, the targets
                   // need not exist in the model.
                   b.u32(3);
                   b.u8(1);
                   b.u32(4);
                   b.u8(2);
                   b.text("p-a");
                   b.u8(3);
                 },
                 [] {
                   VaultModel m;
                   m.settings = stored_settings();
                   m.next_exemption_number = 2;
                   m.exemptions = {{1, Kind::EmployeeNo, "E-77", 5, {},
                                    {exemption_reach::Session{4}, exemption_reach::Profile{"p-a"},
                                     exemption_reach::Everywhere{}}}};
                   return m;
                 }});
  return out;
}

// Copies the bytes out, because the writer that owns them is gone once this function returns.
std::vector<std::byte> blob_of(const std::function<void(Blob&)>& write) {
  Blob b;
  write(b);
  return std::vector<std::byte>(b.bytes().begin(), b.bytes().end());
}

// Most blobs seal their credentials, so that is the default; only the entry for a format-1 file
// needs false.
Result<VaultModel> decode(std::span<const std::byte> stored, bool sealed = true) {
  return decode_vault_model(stored, master(), sealed);
}

TEST(VaultModelCodec, EmptyModelIsVersion15WithCountersOneAndNoItems) {
  const VaultModel empty = empty_vault_model();
  auto stored = encode_vault_model(empty, master());
  ASSERT_TRUE(stored) << stored.error().describe();

  // A byte-for-byte comparison is possible because an empty model holds no secret, so no random
  // nonce enters the output. This pins the encoder's exact layout, which a round trip alone would
  // not do.
  const auto expected = blob_of([](Blob& b) {
    v15_up_to_sessions(b, default_settings);
    b.u32(1);  // sessions
    b.u32(0);
    b.u32(1);  // exemptions
    b.u32(0);
  });
  EXPECT_EQ(std::vector<std::byte>(stored->begin(), stored->end()), expected);

  auto back = decode(*stored);
  ASSERT_TRUE(back) << back.error().describe();
  EXPECT_EQ(*back, empty);
}

TEST(VaultModelCodec, ReadsEveryVersionAndWritesTheNewest) {
  for (const auto& g : golden_blobs()) {
    SCOPED_TRACE(g.name);
    const auto stored = blob_of(g.write);
    auto model = decode(stored, g.credentials_sealed);
    ASSERT_TRUE(model) << model.error().describe();
    EXPECT_EQ(*model, g.expected());

    // Bytes after the last section of the stored version are not read.
    auto padded = stored;
    padded.insert(padded.end(), {std::byte{0xFF}, std::byte{0}, std::byte{7}});
    auto same = decode(padded, g.credentials_sealed);
    ASSERT_TRUE(same) << same.error().describe();
    EXPECT_EQ(*same, *model);

    // Re-encoded, it is version 15 with every secret sealed.
    auto again = encode_vault_model(*model, master());
    ASSERT_TRUE(again);
    // The version is the first field, so it can be read before anything else is decoded.
    StoredReader r(*again);
    EXPECT_EQ(r.u16(), 15);
    // Always read as sealed, even when the original held a plain credential: encoding must have
    // sealed it, or opening it would fail here.
    auto reread = decode(*again, true);
    ASSERT_TRUE(reread) << reread.error().describe();
    EXPECT_EQ(*reread, *model);
  }
}

TEST(VaultModelCodec, SecretsNeverStandInTheClear) {
  // One provider and one session cover both kinds of secret the model stores, a credential and a
  // session key.
  VaultModel m = empty_vault_model();
  m.providers["openai"] = openai_entry("https://api.example.com:443");
  m.sessions.push_back({1, "S", 0, session_key(0x5A), std::nullopt, std::nullopt});
  auto stored = encode_vault_model(m, master());
  ASSERT_TRUE(stored);
  // The length is given explicitly because the encoding contains zero bytes, which would otherwise
  // end the view early.
  const std::string_view text(reinterpret_cast<const char*>(stored->data()), stored->size());
  EXPECT_EQ(text.find("sk-secret"), std::string_view::npos);
  // The session key is 32 bytes of 0x5A, so finding that run would mean the key was written
  // unsealed.
  EXPECT_EQ(text.find(std::string(32, '\x5A')), std::string_view::npos);
  // Fresh nonces: the same model never encodes to the same bytes twice.
  EXPECT_NE(*encode_vault_model(m, master()), *stored);
}

TEST(VaultModelCodec, RefusesDamagedContents) {
  const std::string truncated = "the vault's contents are truncated";
  // A version-15 header followed by one identity with one value, for the code
  // and count cases.
  auto identity_with = [](std::uint8_t entity, std::uint8_t kind, std::uint8_t policy,
                          std::uint32_t aliases = 0) {
    // The blob stops after the identity although version 15 has more sections. A bad code must
    // therefore be reported when it is read, before the missing rest can turn the answer into
    // truncation.
    return [=](Blob& b) {
      head(b, 15, 1, 1);
      b.u32(0);
      b.u32(1);
      b.u32(1);
      b.u8(entity);
      b.text("X");
      // A zero flag means the identity belongs to no profile.
      b.u8(0);
      b.u32(1);
      b.u32(1);
      b.u8(kind);
      b.u8(policy);
      b.text("v");
      b.u32(aliases);
      b.u64(0);
    };
  };
  // Everything up to the sessions of a version-15 model, then `rest`.
  auto up_to_sessions = [](std::function<void(Blob&)> rest) {
    return [=](Blob& b) {
      v15_up_to_sessions(b);
      rest(b);
    };
  };
  auto one_session = [](std::span<const std::byte> key_plain, std::uint8_t marker,
                        std::uint8_t pack) {
    // The key is copied into the closure because the argument may be a temporary, and the closure
    // runs only later, in the loop over the cases.
    return [=, key = std::vector<std::byte>(key_plain.begin(), key_plain.end())](Blob& b) {
      b.u32(2);
      b.u32(1);
      // The session is numbered 9, which is the number the expected messages name.
      b.u32(9);
      b.text("S");
      b.u64(0);
      b.byte_string(sealed(KeyPurpose::SessionKey, key));
      b.u8(marker);
      // Only marker 1 is followed by a digest. For an unknown marker such as 2 nothing is added,
      // because decoding has to stop at the marker itself.
      if (marker == 1) b.raw(std::vector<std::byte>(32));
      b.u8(pack);
    };
  };
  const auto good_key = session_key(1);
  // A version-2 model with one provider whose credential is `plain` sealed
  // under the sub-key of `purpose`.
  auto credential_sealed_as = [](KeyPurpose purpose, std::string_view plain) {
    // The plain text is captured as a view, so it must outlive the closure; the string literals
    // passed below do.
    return [=](Blob& b) {
      head(b, 2, 1, 1);
      b.u32(0);
      b.u32(0);
      b.u32(1);
      b.text("openai");
      b.byte_string(sealed(purpose, bytes_of(plain)));
      b.text("https://a.example");
      b.text("m");
    };
  };

  // Pairs a writer with the exact refusal expected, so a blob that is refused for some other cause
  // still fails the test.
  struct Case {
    const char* name;
    std::function<void(Blob&)> write;
    std::string reason;  // payloadRefused; empty for vaultAuthenticationFailed
  };
  // The code cases sit just outside the accepted ranges: 0 and 20 for kinds, 0 and 6 for identity
  // kinds, 0 and 4 for policies. The newer-version blob is two bytes long, so the version must be
  // judged before the counters are read.
  const Case cases[] = {
      {"empty", [](Blob&) {}, truncated},
      {"one byte", [](Blob& b) { b.u8(0); }, truncated},
      {"newer version", [](Blob& b) { b.u16(16); },
       "this vault's contents were written by a newer version (model 16, this build knows 15)"},
      {"version only", [](Blob& b) { b.u16(0); }, truncated},
      {"absurd identity count",
       [](Blob& b) {
         head(b, 0, 1, 1);
         b.u32(0);
         // The count claims 4294967295 identities and no bytes follow, so it must be refused
         // against the input that is left.
         b.u32(0xFFFFFFFF);
       },
       truncated},
      {"absurd alias count", identity_with(1, 1, 1, 0xFFFFFFFF), truncated},
      {"text longer than the input",
       [](Blob& b) {
         head(b, 0, 1, 1);
         b.u32(1);
         // The first profile's id announces 2147483647 bytes, and the input ends right after that
         // length.
         b.u32(0x7FFFFFFF);
       },
       truncated},
      {"kind code 0", identity_with(1, 0, 1), "this vault holds a kind (0) this build does not know"},
      {"kind code 20", identity_with(1, 20, 1), "this vault holds a kind (20) this build does not know"},
      {"entity kind 0", identity_with(0, 1, 1),
       "this vault holds an identity kind (0) this build does not know"},
      {"entity kind 6", identity_with(6, 1, 1),
       "this vault holds an identity kind (6) this build does not know"},
      {"policy 0", identity_with(1, 1, 0), "this vault holds a policy (0) this build does not know"},
      {"policy 4", identity_with(1, 1, 4), "this vault holds a policy (4) this build does not know"},
      {"text not UTF-8",
       [](Blob& b) {
         head(b, 0, 1, 1);
         b.u32(1);
         // The byte 0xC3 opens a two-byte UTF-8 sequence that never continues. The rest is a
         // complete version-0 model, so this text is the only reason to refuse it.
         b.text("p\xC3");
         b.text("x");
         b.u32(0);
       },
       "this vault holds text that is not valid UTF-8"},
      {"credential not UTF-8", credential_sealed_as(KeyPurpose::ProviderCredential, "\xFF\xFE"),
       "a stored credential is not valid UTF-8"},
      {"credential sealed under another purpose", credential_sealed_as(KeyPurpose::SessionKey, "sk"),
       ""},
      {"session key of 31 bytes",
       up_to_sessions(one_session(std::vector<std::byte>(31), 0, 0)), "session 9's key is not 32 bytes"},
      {"document marker 2", up_to_sessions(one_session(good_key.bytes(), 2, 0)),
       "session 9 has an unknown document marker 2"},
      {"language marker 5", up_to_sessions(one_session(good_key.bytes(), 1, 5)),
       "session 9 has an unknown language marker 5"},
      {"reach tag 4",
       up_to_sessions([](Blob& b) {
         b.u32(1);
         b.u32(0);
         b.u32(1);
         b.u32(1);
         b.u32(1);
         b.u8(1);
         b.text("w");
         b.u64(0);
         b.u32(0);
         b.u32(1);
         // Tags 1 to 3 are known, so 4 is the first one past the range. What a reach with an
         // unknown tag holds cannot be told, so it cannot be skipped and the model is refused.
         b.u8(4);
       }),
       "this vault holds an exemption reach (4) this build does not know"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = decode(blob_of(c.write));
    ASSERT_FALSE(r);
    if (c.reason.empty()) {
      // The credential sealed under the session purpose ends here: the bytes are whole, but the
      // sub-key for credentials does not open them.
      EXPECT_TRUE(r.error().is<api_error::VaultAuthenticationFailed>()) << r.error().describe();
    } else {
      EXPECT_EQ(reason_of(r.error()), c.reason);
    }
  }
}

// Counts are not trusted: a blob of a few bytes that claims billions of items
// gets no allocation sized from the claim.
TEST(VaultModelCodec, AllocatesNothingFromAnUncheckedCount) {
  // The claims hit three different places: the first count of the oldest layout, a list that
  // belongs to no profile, and a count nested inside an item.
  const std::function<void(Blob&)> claims[] = {
      [](Blob& b) {
        head(b, 0, 1, 1);
        b.u32(0xFFFFFFFF);
        b.u32(0);
      },
      [](Blob& b) {
        head(b, 7, 1, 1);
        b.u32(0);
        b.u32(0);
        b.u32(0);
        settings(b);
        b.u32(1);
        b.u32(0);
        // Each list needs at least 4 bytes for its own count, so 0x40000000 lists need 2^32 bytes,
        // a product that becomes 0 in 32-bit arithmetic. Only 8 bytes follow, room for two empty
        // lists.
        b.u32(0x40000000);  // profile languages
        b.u32(0);
        b.u32(0);
      },
      [](Blob& b) {
        v15_up_to_sessions(b);
        b.u32(1);
        b.u32(0);
        b.u32(1);
        b.u32(1);  // one exemption claiming 2^32-1 reaches of one byte
        b.u32(1);
        b.u8(1);
        b.text("w");
        b.u64(0);
        b.u32(0);
        b.u32(0xFFFFFFFF);
        // One valid reach follows. At one byte each, the smallest a reach can be, the claim would
        // need almost 4 GiB of input.
        b.u8(3);
      },
  };
  for (const auto& write : claims) {
    const auto stored = blob_of(write);
    // Created only after the blob is built, directly before the decoding it is meant to watch.
    testing::LargestAllocation probe;
    auto r = decode(stored);
    ASSERT_FALSE(r);
    EXPECT_EQ(reason_of(r.error()), "the vault's contents are truncated");
    EXPECT_LT(probe.bytes(), 1024u);
  }
}

// Every proper prefix of a full version-15 model is refused as truncated.
TEST(VaultModelCodec, EveryCutIsTruncated) {
  for (const auto& g : golden_blobs()) {
    const auto stored = blob_of(g.write);
    // Starts at 0, the empty input, and stops one byte short of the full blob, which would decode.
    // Cuts inside a sealed credential or key must also count as truncated, so the length is
    // checked before anything is opened.
    for (std::size_t cut = 0; cut < stored.size(); ++cut) {
      auto r = decode(std::span(stored).first(cut), g.credentials_sealed);
      ASSERT_FALSE(r) << g.name << " cut at " << cut;
      ASSERT_EQ(reason_of(r.error()), "the vault's contents are truncated") << g.name << " " << cut;
    }
  }
}

TEST(VaultModelCodec, WrongMasterKeyOpensNoSecret) {
  VaultModel m = empty_vault_model();
  // The credential gives the decoder something to open. An empty model holds no sealed part, so
  // the wrong key would have nothing to fail on.
  m.providers["openai"] = openai_entry("https://api.example.com:443");
  auto stored = encode_vault_model(m, master());
  ASSERT_TRUE(stored);
  auto r = decode_vault_model(*stored, session_key(9), true);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().is<api_error::VaultAuthenticationFailed>());
}

// Numbers are handed out by returning the counter and then raising it. At the largest value it
// cannot rise, so the existing records decide whether that number is still free.
TEST(VaultModel, CounterGivesItsLargestNumberOnceThenRefuses) {
  std::uint32_t counter = 1;
  std::vector<SessionEntry> sessions;
  EXPECT_EQ(take_record_number(counter, sessions), 1u);
  EXPECT_EQ(counter, 2u);

  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  counter = kMax;
  auto last = take_record_number(counter, sessions);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, kMax);
  // The counter stays at 4294967295 instead of wrapping to 0, from where it would hand out numbers
  // already in use.
  EXPECT_EQ(counter, kMax);
  // The caller has to store the record before asking again. The counter is the same in both calls,
  // so only this entry tells the second one that the last number is taken.
  sessions.push_back({kMax, "last", 0, session_key(1), std::nullopt, std::nullopt});
  auto refused = take_record_number(counter, sessions);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().is<api_error::InputRefused>());
  // A refusal leaves the counter as it was, so later calls are refused in the same way while that
  // record exists.
  EXPECT_EQ(counter, kMax);
}

}  // namespace
}  // namespace quillet
