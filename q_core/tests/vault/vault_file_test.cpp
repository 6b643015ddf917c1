/*
 * Exercises the sealed vault container: building, encoding and parsing it, unwrapping its master
 * key with a passphrase, and opening or resealing its contents. The passphrase yields a key that
 * wraps the master key, and the master key, directly or through a purpose sub-key, seals the
 * contents, so a failure can be pinned to one layer. Valid inputs come mainly from file_for, with
 * chosen keys and cheap costs; malformed ones are written field by field or cut from a valid
 * encoding.
 */
#include "vault/vault_file.h"

#include "support/scripted_random.h"
#include "bytes/stored_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

// The span borrows the characters behind s, without a terminating zero, so they must outlive its
// use.
std::span<const std::byte> bytes_of(std::string_view s) { return std::as_bytes(std::span(s)); }

// Falls back to describe() for other error types, so a comparison against an expected reason fails
// with a readable message instead of an empty one.
std::string reason_of(const ApiError& e) {
  if (const auto* p = e.get_if<api_error::PayloadRefused>()) return p->reason;
  if (const auto* k = e.get_if<api_error::UnsupportedKdfParameters>()) return k->reason;
  return e.describe();
}

SecretKey key_filled(std::uint8_t b) {
  std::array<std::byte, kKeySize> bytes{};
  bytes.fill(std::byte{b});
  return SecretKey(bytes);
}

// Cheap costs keep these tests fast; the costs of a new vault are tested once.
KdfParams cheap_kdf() {
  KdfParams kdf;
  kdf.salt.fill(std::byte{3});
  kdf.memory_kib = 8;
  kdf.time_cost = 1;
  kdf.lanes = 1;
  return kdf;
}

// Assembles a file from its parts, because new_vault_file lets a test choose neither the master
// key nor an old format.
VaultFile file_for(const SecretText& passphrase, const SecretKey& master,
                   std::span<const std::byte> contents, std::uint16_t format) {
  VaultFile f;
  f.kdf = cheap_kdf();
  f.wrapped_master_key = *seal(*passphrase_key(passphrase, f.kdf), master.bytes());
  // From format 2 on the contents are sealed under a sub-key derived for that purpose. Formats 0
  // and 1 used the master key itself, and the older-format test needs files sealed that way.
  f.sealed_contents = format >= 2
                          ? *seal(derive_subkey(master, KeyPurpose::VaultContents), contents)
                          : *seal(master, contents);
  f.format_version = format;
  return f;
}

TEST(VaultFile, NewFileHasTheDocumentedHeaderAndParsesBack) {
  const SecretText passphrase("correct horse");
  auto made = new_vault_file(passphrase, bytes_of("contents"));
  ASSERT_TRUE(made) << made.error().describe();
  const auto encoded = encode_vault_file(made->file);

  // The 43 bytes are 19 of fixed header, 16 of salt and two 4-byte lengths. The 60 are the wrapped
  // 32-byte key with its 28 bytes of sealing, and the last part is the 8 bytes of "contents" plus
  // the same overhead.
  EXPECT_EQ(encoded.size(), 43u + 60u + (8u + kSealOverhead));
  // Numbers are stored with the high byte first: format 2, cipher suite 1, then memory 0x00010000
  // = 65536 KiB, time cost 3 and one lane.
  const std::vector<std::uint8_t> header = {'Q', 'V', 'L', 'T', 0, 2, 1, 0, 1, 0, 0,
                                            0,   0,   0,   3,   0, 0, 0, 1};
  for (std::size_t i = 0; i < header.size(); ++i)
    EXPECT_EQ(std::to_integer<std::uint8_t>(encoded[i]), header[i]) << "byte " << i;

  auto parsed = parse_vault_file(encoded);
  ASSERT_TRUE(parsed) << parsed.error().describe();
  EXPECT_EQ(*parsed, made->file);
  // Goes through the parsed copy, so the salt, costs and wrapped key must all have survived
  // encoding for the passphrase to work.
  auto master = unwrap_master_key(*parsed, passphrase);
  ASSERT_TRUE(master) << master.error().describe();
  EXPECT_EQ(*master, made->master_key);
  auto contents = open_contents(*parsed, *master);
  ASSERT_TRUE(contents);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(contents->data()), contents->size()),
            "contents");
}

std::vector<std::byte> file_bytes(const std::function<void(StoredWriter&)>& write) {
  StoredWriter w;
  write(w);
  return {w.bytes().begin(), w.bytes().end()};
}

// Writes the first 35 bytes of a file: 4 of magic, 2 of version, 1 of cipher suite, 12 of costs
// and 16 of salt. The two length-prefixed sealed parts come after it.
void header(StoredWriter& w, std::uint16_t version, std::uint32_t memory, std::uint32_t time,
            std::uint32_t lanes) {
  w.raw(bytes_of("QVLT"));
  w.u16(version);
  w.u8(1);
  w.u32(memory);
  w.u32(time);
  w.u32(lanes);
  w.raw(std::vector<std::byte>(16, std::byte{9}));
}

TEST(VaultFile, RefusesMalformedFiles) {
  const std::string truncated = "this vault file is truncated";
  const auto good = encode_vault_file(
      file_for(SecretText("p"), key_filled(1), bytes_of("x"), kVaultFormatVersion));
  auto prefix = [&](std::size_t n) { return std::vector<std::byte>(good.begin(), good.begin() + n); };
  // Both sealed parts are empty here, yet the expected reason names the cost, so costs must be
  // checked before the parts are used.
  auto with_costs = [](std::uint32_t m, std::uint32_t t, std::uint32_t p) {
    return file_bytes([=](StoredWriter& w) {
      header(w, 2, m, t, p);
      w.u32(0);
      w.u32(0);
    });
  };
  auto range = [](const char* name, std::uint32_t v, const char* bounds) {
    return std::string(name) + " " + std::to_string(v) + " is outside the supported range " + bounds;
  };

  struct Case {
    const char* name;
    std::vector<std::byte> content;
    std::string reason;  // empty: trailingVaultData
  };
  auto with_trailing = good;
  with_trailing.push_back(std::byte{0});
  // Prefixes that end inside a field must be reported as truncated, not as a wrong magic or
  // version. Each cost case breaks one rule only: 5 lanes come with 64 KiB, above the 8 * 5 = 40
  // they need, while 16 KiB for 4 lanes falls short of 8 * 4 = 32.
  const Case cases[] = {
      {"empty", {}, "this vault file holds no bytes at all, so there is nothing in it to open"},
      {"one byte", prefix(1), truncated},
      {"three bytes", prefix(3), truncated},
      {"wrong magic", file_bytes([](StoredWriter& w) { w.raw(bytes_of("QVLX")); }),
       "this is not a Quillet vault file"},
      {"magic only", prefix(4), truncated},
      {"five bytes", prefix(5), truncated},
      {"version 3 in six bytes",
       file_bytes([](StoredWriter& w) {
         // Nothing follows the version, so it has to be judged before the rest is read; otherwise
         // a newer file would be called truncated.
         w.raw(bytes_of("QVLT"));
         w.u16(3);
       }),
       "this vault was written by a newer version of Quillet (format 3, this build knows 2)"},
      {"six bytes", prefix(6), truncated},
      {"cipher suite 2",
       file_bytes([](StoredWriter& w) {
         w.raw(bytes_of("QVLT"));
         w.u16(2);
         w.u8(2);
       }),
       "this vault uses cipher suite 2, which this build does not know"},
      {"salt cut short", prefix(30), truncated},
      {"memory too large", with_costs(131073, 1, 1), range("m_cost", 131073, "8..=131072")},
      {"memory too small", with_costs(7, 1, 1), range("m_cost", 7, "8..=131072")},
      {"time 0", with_costs(8, 0, 1), range("t_cost", 0, "1..=8")},
      {"time 9", with_costs(8, 9, 1), range("t_cost", 9, "1..=8")},
      {"lanes 5", with_costs(64, 1, 5), range("p_cost", 5, "1..=4")},
      {"memory per lane", with_costs(16, 1, 4),
       "m_cost 16 is too small for p_cost 4; at least 32 is required"},
      {"length past the end",
       file_bytes([](StoredWriter& w) {
         // The first sealed part claims 4294967295 bytes and none follow.
         header(w, 2, 8, 1, 1);
         w.u32(0xFFFFFFFF);
       }),
       truncated},
      {"one byte missing", prefix(good.size() - 1), truncated},
      {"one byte extra", with_trailing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = parse_vault_file(c.content);
    ASSERT_FALSE(r);
    if (c.reason.empty()) {
      EXPECT_TRUE(r.error().is<api_error::TrailingVaultData>()) << r.error().describe();
    } else {
      EXPECT_EQ(reason_of(r.error()), c.reason);
    }
  }
  // The unaltered file parses, so the refusals of its prefixes and of its extended copy come from
  // the alteration alone.
  EXPECT_TRUE(parse_vault_file(good));
}

TEST(VaultFile, ChangingThePassphraseRewrapsOnlyTheKey) {
  const SecretKey master = key_filled(0x42);
  const VaultFile before = file_for(SecretText("old"), master, bytes_of("model"), 2);
  VaultFile file = before;

  testing::ScriptedRandom random({std::byte{0x77}});
  ASSERT_TRUE(change_vault_passphrase(file, SecretText("old"), SecretText("new"), random));
  // The contents depend on the master key, which stays the same, so they must remain byte for byte
  // as they were. Only the salt and the wrapping change, and the costs are carried over.
  EXPECT_EQ(file.sealed_contents, before.sealed_contents);
  EXPECT_EQ(file.format_version, before.format_version);
  EXPECT_NE(file.wrapped_master_key, before.wrapped_master_key);
  EXPECT_NE(file.kdf.salt, before.kdf.salt);
  EXPECT_EQ(file.kdf.memory_kib, before.kdf.memory_kib);
  EXPECT_EQ(file.kdf.time_cost, before.kdf.time_cost);
  EXPECT_EQ(file.kdf.lanes, before.kdf.lanes);

  auto old_unwrap = unwrap_master_key(file, SecretText("old"));
  ASSERT_FALSE(old_unwrap);
  EXPECT_TRUE(old_unwrap.error().is<api_error::VaultAuthenticationFailed>());
  auto new_unwrap = unwrap_master_key(file, SecretText("new"));
  ASSERT_TRUE(new_unwrap);
  EXPECT_EQ(*new_unwrap, master);

  // A wrong old passphrase changes nothing.
  const VaultFile kept = file;
  // The file now answers to "new", so "old" has become the wrong passphrase.
  auto wrong = change_vault_passphrase(file, SecretText("old"), SecretText("newer"));
  ASSERT_FALSE(wrong);
  EXPECT_TRUE(wrong.error().is<api_error::VaultAuthenticationFailed>());
  EXPECT_EQ(file, kept);
}

TEST(VaultFile, OlderFormatOpensWithTheMasterKeyUntilResealed) {
  const SecretKey master = key_filled(0x10);
  // Both old formats must keep their number through encoding and parsing, since that number
  // decides which key opens the contents.
  for (std::uint16_t format : {0, 1}) {
    SCOPED_TRACE(format);
    VaultFile file = file_for(SecretText("p"), master, bytes_of("old model"), format);
    auto parsed = parse_vault_file(encode_vault_file(file));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->format_version, format);
    EXPECT_FALSE(credentials_sealed(*parsed));
    auto opened = open_contents(*parsed, master);
    ASSERT_TRUE(opened) << opened.error().describe();

    // Resealing is what moves the file to format 2; parsing and opening leave the format alone.
    ASSERT_TRUE(reseal_contents(*parsed, master, bytes_of("new model")));
    EXPECT_EQ(parsed->format_version, 2);
    EXPECT_TRUE(credentials_sealed(*parsed));
    auto reopened = open_contents(*parsed, master);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->size(), 9u);
    // The bare master key must no longer open the contents, which shows that resealing switched to
    // the sub-key and did not just raise the number.
    auto under_master = open_sealed(master, parsed->sealed_contents);
    EXPECT_FALSE(under_master);
  }
}

TEST(VaultFile, UnwrapRefusesWrongPassphraseAndWrongKeyLength) {
  const VaultFile file = file_for(SecretText("right"), key_filled(5), bytes_of("m"), 2);
  // The leading space counts: passphrases are not trimmed before the key is derived.
  auto wrong = unwrap_master_key(file, SecretText(" right"));
  ASSERT_FALSE(wrong);
  EXPECT_TRUE(wrong.error().is<api_error::VaultAuthenticationFailed>());

  VaultFile short_key = file;
  // Sealed correctly under the right passphrase, these 31 bytes pass authentication, so only the
  // length check can refuse them.
  short_key.wrapped_master_key =
      *seal(*passphrase_key(SecretText("right"), file.kdf), std::vector<std::byte>(31));
  auto r = unwrap_master_key(short_key, SecretText("right"));
  ASSERT_FALSE(r);
  EXPECT_EQ(reason_of(r.error()), "the wrapped master key has the wrong length");
}

}  // namespace
}  // namespace quillet
