/*
 * Pins the key handling to fixed outputs: subkey derivation, keyed digests, sealing and passphrase
 * keys. A master key or a passphrase leads to a SecretKey, derive_subkey splits a master by
 * purpose, and seal and open_sealed work with the resulting key. The tables hold bytes computed
 * elsewhere, so a changed expectation means that data sealed or named earlier no longer matches.
 * The other tests use random keys and check properties that must hold for whichever key is drawn.
 */
#include "crypto/keys.h"

#include "support/hex.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <set>

// Expected values come from independent implementations: Python's
// hashlib.blake2b(key=..., digest_size=32), the ChaCha20Poly1305 and Argon2id
// of the "cryptography" package, and the reference argon2 command line.

namespace quillet {
namespace {

using testing::from_hex;
using testing::to_hex;

// Dereferences the result unchecked, so the hex must spell exactly 32 bytes, that is 64 digits.
SecretKey key_of(std::string_view hex) { return *SecretKey::from_bytes(from_hex(hex)); }

// Returns a view, not a copy: the text must outlive the span. String literals do, a temporary
// std::string would not.
std::span<const std::byte> bytes_of(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// Another kind of error comes back as a marked description, so a failed comparison prints what
// really arrived instead of reading through a null pointer.
std::string reason_of(const ApiError& e) {
  const auto* p = e.get_if<api_error::PayloadRefused>();
  return p ? p->reason : "(not payloadRefused) " + e.describe();
}

TEST(Keys, SubkeysAgreeWithIndependentBlake2b) {
  const SecretKey master =
      key_of("ea981f4683c7e8d7cc2fa615a3e4eb5c340551b43844caaa96439c146410533e");
  struct Case {
    KeyPurpose purpose;
    const char* expected;
  };
  const Case cases[] = {
      {KeyPurpose::VaultContents, "755f2c9f3fc5e492ec49ae06cc00c2ec658360f110280398cf722c1c064a53a3"},
      {KeyPurpose::ProviderCredential, "374e1460d5bcaba2e90458103066555bceff1c00ef23b9ffbb4cf574120507e9"},
      {KeyPurpose::Profile, "78ad39abc0c551e3af062d1c7d4cb4c8f0db037c5e908cd7ac9dba5e52abd669"},
      {KeyPurpose::SessionKey, "15b443242d5a7086527a7652f12eb0fd272f7312edc7cefcfcf4fed8d0838eed"},
      {KeyPurpose::TokenName, "ad0b7922b6a6849c9f9835fab915af863e9eb46dd1ea8ae5f89ba635cc5574f2"},
      {KeyPurpose::SessionSeal, "213ac08bdb6b5f9edae6d3f234d8493194b037c9347c7f0810e18e4f8d5408a2"},
      {KeyPurpose::SessionNamespace, "94edc743f8f9f339d685bf8b8151d6a4ed1f731a8a4a175fb8b68bc366adf1c2"},
      {KeyPurpose::SessionValue, "88321ee95a7f3d78d7552746bc35b7dc2ad34bf7352014c8515d70b0244af525"},
  };
  // Collects the derived keys apart from the table. If two purposes shared a key and the table
  // repeated it, the comparisons would pass but the set would stay below eight.
  std::set<std::string> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.purpose));
    const std::string got = to_hex(derive_subkey(master, c.purpose).bytes());
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(to_hex(derive_subkey(master, c.purpose).bytes()), got);  // stable
    seen.insert(got);
  }
  EXPECT_EQ(seen.size(), 8u);  // every purpose its own key
}

// The data column is hex and the label is plain text. The rows cover an empty label, empty data,
// and labels and data of several lengths.
TEST(Keys, KeyedDigestAgreesWithIndependentBlake2b) {
  struct Case {
    const char* key;
    const char* label;
    const char* data;
    const char* expected;
  };
  const Case cases[] = {
      {"5239b712eeb57f4ca5110c51c2f47e6f1977d1ef91a9b1a438e30f0cc899eae6", "", "",
       "432fe88152cb1f8d8b3b1d5ab9d68783a6c941793af2b65b4caee5c436372666"},
      {"80c6a56166f51c40f26f0a07e35bced08d3df7b307a279bdb1727192c48476d9", "value", "",
       "0357354ce8aef277d5de82136db235bf29e30352f73b1fc9e7f094799a9da5bb"},
      {"8a887d68a63bf3eecfb4410447d1eb8ac51a682dde5a81c51dede4799d77b72f", "ab", "63",
       "9d64f0144502642d651e52d7f8e37bc62fae14caf8e29a730690e84798881c39"},
      {"b08fc1ad682d5dfc727fcdea51dbd614788472b0418e216c9e8c8472d5d24cfd", "a", "6263",
       "23a3ca78ec0501e66f929889c954ca045ded6253d775ca0483398859f9f5cb7c"},
      {"969b1eda6ba4b2ea59352ff7dbc83d1b33edd0b77ca5181a848fe7fa998ef10e", "document",
       "f1a7394b7518e7c72b35afa0228e3309b6c718807aef276b27d4dc947ed7fc660c9bedea39",
       "40606cadc6e8351db18b3d7488164b1a167e7bcb5dfe718601aafcee6b433402"},
      {"d26054b19cee5eea7c54b08f002a95090baef2f049a0e5f45aaf523e1f6d1ce7",
       "quillet.a-longer-label-of-forty-bytes!!!",
       "b77cbb5c221f3ef870aabc402bd01d5fb1de617c09851e18b57a3d6c6ce21a64ed8fa6f8733370063a61a66679d9f9e2941a",
       "ee95a4a39b909c149225a87e4314648b3dbbc7797399de9d2a60adefd73fadb1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(to_hex(keyed_digest(key_of(c.key), c.label, from_hex(c.data))), c.expected);
  }
}

// Both calls feed the same three letters "abc" in total and differ only in where the label ends. A
// digest over the plain concatenation would be equal for the two, and one label's values could
// then pass for another's.
TEST(Keys, KeyedDigestSeparatesLabelFromData) {
  const SecretKey key = SecretKey::random(system_random());
  EXPECT_NE(keyed_digest(key, "ab", bytes_of("c")), keyed_digest(key, "a", bytes_of("bc")));
}

// The text holds a two-byte letter and a line break, so a change to its encoding or its line
// endings before hashing would show up in the digest.
TEST(Keys, DocumentMarkerAgreesWithIndependentBlake2b) {
  const SecretKey session =
      key_of("73416d3214be98d40d8fee1d9bde162a48c1b256ead88e6d4760b0ebdea0bcab");
  EXPECT_EQ(to_hex(document_marker(session, "Sehr geehrte Frau Müller,\nanbei der Vertrag.")),
            "3dd597306229c7220f2572694d943e3fb804443e617c2f65f795d852dcaa0335");
}

// The count is in hex digits, not bytes. Three digits of 0A F0 give "0AF", which cuts the second
// byte in half.
TEST(Keys, HexPrefixWritesUpperCaseDigitsWithLeadingZeros) {
  // Only bytes 0, 1, 2 and 31 are set. In the full output, bytes 0 to 3 give "0AF00100", the 27
  // zero bytes 4 to 30 give 54 zeros and the last byte gives "FF": 8 + 54 + 2 = 64 digits.
  Digest digest{};
  digest[0] = std::byte{0x0A};
  digest[1] = std::byte{0xF0};
  digest[2] = std::byte{0x01};
  digest[31] = std::byte{0xFF};
  struct Case {
    std::size_t n;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {3, "0AF"},
      {4, "0AF0"},
      {8, "0AF00100"},
      {64, "0AF00100" + std::string(54, '0') + "FF"},
      {100, "0AF00100" + std::string(54, '0') + "FF"},  // never past the digest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(hex_prefix(digest, c.n), c.expected);
  }
}

// The sealed column is laid out as nonce, ciphertext, tag. The first row has no plaintext, so its
// 28 bytes are the 12-byte nonce followed by the 16-byte tag.
TEST(Keys, SealAgreesWithIndependentChaCha20Poly1305BothWays) {
  struct Case {
    const char* key;
    const char* nonce;
    const char* plaintext;
    const char* sealed;
  };
  const Case cases[] = {
      {"4a8c88d14871b8e06f2225519abc1e5def21d4a01864ea414098d7c48641abf9", "df6dfa22ea0062db678a0962", "",
       "df6dfa22ea0062db678a09621721fd5a0f5287b1b95e6541809ccbf6"},
      {"da75b57ed6f640d93ca91932a324429d77c8922e66c9140b413fdfea9d7fc1b4", "e722ef075dd67a35084d319b", "c3",
       "e722ef075dd67a35084d319b8cc1f863b0db8d72915ad37d8cc3a56cef"},
      {"91433e822252977029f5860a5558cdd58bcd7ca65fccdbd2ab28910550a64ebf", "c7e62805039aab7191b61817",
       "956791fb0b09fe139ef02176afab84bf545023dd36b34cdb9f694f5d97f394e0ce845f0e9504c1a5b05a75ced5edfdaa7de8cc3982"
       "18ed524a04aa6283673db5",
       "c7e62805039aab7191b61817f5e747cf3c4463bc1ccbded165836f0763d432ef12e4af4c88de8c3442be3f2f1a979a10f14f3484"
       "1b72ed1579a8e0e6bbdea9ca17080e2b0d924348ac3fb5e23b27984a637ff3d1fe60b7bc0c17c7bf"},
      {"03fe38973daaaa5398f512ec653639b1582370386ca8e455e9580daff22a79bb", "fdd6d88a9cfee3c45e0cb9fa",
       "f8147016f69cc180b9cc475874e4b3546bc129f0c7526129746b7fe590ea4a6b97df0a2f13417b28e7c344c8dfbf41ec8c8b8c50"
       "0364872d47329e65e1b166df5bfe896b140eaddcd8331f12d0e5b56846d2ab9622dd76bdfe962fb84db561eee9e38cf5cf096da2"
       "dd6004e8dac62cc055699e6341140019cabf3d791a636da3c994174b307799c2e1135c3e12d3341b7dabbbf79b55",
       "fdd6d88a9cfee3c45e0cb9fa3a91bd1ee770a8e7625d869f32cb13feca1c587a880013c4679048a57dc00b3462689ec21fdc367e"
       "4c0ad773a0ce210503843656769163586d8a3603b0f43a71dc36a724a7cfca18ffc74ff0ff7d679f019468e12a81e724e6287e36"
       "5e9f9c5131d3ceef3b44c878e01e21d709005b22d2571440081d686c4067303f7e6c02894d43a8800b743376565d931aa10e2ebe"
       "5288a636d803c2d0c4ef4878e3602b4bd57afae863cf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plaintext);
    const SecretKey key = key_of(c.key);
    const auto plaintext = from_hex(c.plaintext);

    // Feeds seal the row's nonce in place of random bytes. Without a fixed nonce the output would
    // differ on each run and could not be compared with the table.
    testing::ScriptedRandom nonce(from_hex(c.nonce));
    auto sealed = seal(key, plaintext, nonce);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(to_hex(*sealed), c.sealed);
    // The overhead is constant: 12 bytes of nonce and 16 of tag, with a ciphertext as long as the
    // plaintext.
    EXPECT_EQ(sealed->size(), plaintext.size() + 28);

    // Opens the bytes from the table, not the ones just sealed, so a mistake made alike in both
    // directions cannot cancel itself out.
    auto opened = open_sealed(key, from_hex(c.sealed));
    ASSERT_TRUE(opened.has_value()) << opened.error().describe();
    EXPECT_EQ(to_hex(*opened), c.plaintext);
  }
}

// Key and plaintext are the same for both calls, so only the nonce can make the results differ.
// ChaCha20-Poly1305 loses its protection when a nonce is used twice under one key, which makes
// this a rule to keep and not a detail.
TEST(Keys, EverySealDrawsAFreshNonce) {
  const SecretKey key = SecretKey::random(system_random());
  auto first = seal(key, {});
  auto second = seal(key, {});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->size(), 28u);
  EXPECT_NE(*first, *second);
  auto opened = open_sealed(key, *first);
  ASSERT_TRUE(opened.has_value());
  // An empty plaintext is a valid content: opening it yields a success with no bytes, not an
  // error.
  EXPECT_TRUE(opened->empty());
}

// Input that ends within or right after the nonce is called truncated. From 13 bytes on the
// failure is one of authentication, even at 27 bytes, where nonce and tag together do not fit.
TEST(Keys, OpeningRefusesShortWrongAndChangedBytes) {
  const SecretKey key = SecretKey::random(system_random());
  const SecretKey other = SecretKey::random(system_random());
  const auto good = *seal(key, bytes_of("Kontonummer 1234"));
  // Works on a copy, so good stays intact for the later rows. One changed bit is enough for the
  // tag check to fail.
  auto flipped = [&](std::size_t at) {
    auto b = good;
    b[at] ^= std::byte{0x01};
    return b;
  };
  const ApiError truncated = payload_refused("this vault file is truncated");
  const ApiError forged = api_error::VaultAuthenticationFailed{};
  struct Case {
    const char* name;
    std::vector<std::byte> sealed;
    // Points at one of the two keys above, which live until the test ends.
    const SecretKey* key;
    ApiError expected;
  };
  // The plaintext has 16 bytes, so the sealed form has 44: offset 0 lies in the nonce, offset 12
  // is the first byte of ciphertext and offset 43 the last byte of the tag.
  const Case cases[] = {
      {"empty", {}, &key, truncated},
      {"nonce only", std::vector<std::byte>(12), &key, truncated},
      {"13 bytes", std::vector<std::byte>(13), &key, forged},
      {"27 bytes", std::vector<std::byte>(27), &key, forged},
      {"bit in nonce", flipped(0), &key, forged},
      {"bit in ciphertext", flipped(12), &key, forged},
      {"bit in tag", flipped(good.size() - 1), &key, forged},
      {"wrong key", good, &other, forged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto opened = open_sealed(*c.key, c.sealed);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error(), c.expected) << opened.error().describe();
  }
  // The shared helper must build the same error that open_sealed reports, since errors are
  // compared by their content.
  EXPECT_EQ(truncated_vault_error(), truncated);
}

// Seals with a subkey derived by hand and opens through the master key, which shows that
// open_with_subkey derives the same key itself.
TEST(Keys, OpenWithSubkeyUsesThePurposeKey) {
  const SecretKey master = SecretKey::random(system_random());
  const auto sealed = *seal(derive_subkey(master, KeyPurpose::VaultContents), bytes_of("contents"));
  auto opened = open_with_subkey(master, KeyPurpose::VaultContents, sealed);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(to_hex(*opened), to_hex(bytes_of("contents")));
  auto other = open_with_subkey(master, KeyPurpose::SessionSeal, sealed);
  ASSERT_FALSE(other.has_value());
  EXPECT_TRUE(other.error().is<api_error::VaultAuthenticationFailed>());
  // The master key does not open what its subkey sealed: it serves for derivation, not as a key
  // for contents.
  EXPECT_FALSE(open_sealed(master, sealed).has_value());
}

// Covers costs from 8 KiB with one pass up to 65536 KiB with three. The stored parameters are used
// as given, so a vault made with other costs still yields its key. The two umlaut rows show one
// visible word in two byte forms leading to two different keys.
TEST(Keys, PassphraseKeyAgreesWithIndependentArgon2id) {
  struct Case {
    const char* name;
    std::string passphrase;
    const char* salt;
    std::uint32_t memory_kib, time_cost, lanes;
    const char* expected;
  };
  // The leading-space and decomposed cases share their salt with the case
  // above them: the passphrase's bytes are used exactly as typed.
  const Case cases[] = {
      {"default costs of a new vault", "correct horse battery staple", "87e9fd7a8344c9e435f1f5d82f94918a", 65536,
       3, 1, "d7bc0fcdab222e9bc539615af6afd0c2fad70d3e000d0c0cec9d6b9d073071f7"},
      {"two lanes", "correct horse battery staple", "f252a89dc0a9a7bc6e6f6c4e822e7a04", 256, 2, 2,
       "b2a32a65f4809874bc899875a2ff4e7e5aae06d3dfe1ec090ad3fbcc76cf92bf"},
      {"leading space", " correct horse battery staple", "f252a89dc0a9a7bc6e6f6c4e822e7a04", 256, 2, 2,
       "b94031d1a620a3e18e56357050c1537b9e6621c20920e32221af422e7430f262"},
      {"four lanes", "Geheimnis-2024", "55a644e648abf95c1c566943e6ad4be1", 128, 1, 4,
       "df4f202562f5bdb782efc8458c84d641183b6110843feeb897941904c7ca744e"},
      {"composed umlaut", "Sch\xC3\xB6n", "b3ad005a2bed0847e7c3edea994e0b99", 64, 1, 1,
       "94a3c5f463f1f87ab4326b24dbafea53f1fa9dfb705fe3238712efad197ff574"},
      {"decomposed umlaut", "Scho\xCC\x88n", "b3ad005a2bed0847e7c3edea994e0b99", 64, 1, 1,
       "651fa5dd0767e65deeee2296f6706b8cc92c443c57a3cb4d60934e4abc04f003"},
      {"empty passphrase", "", "b3ad005a2bed0847e7c3edea994e0b99", 8, 1, 1,
       "cd7a93c02a121aa34e420969407d95ad0e03da01c0e8c3bb6303d548a1d1ebd4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KdfParams params;
    const auto salt = from_hex(c.salt);
    // Copies as many bytes as the row holds, with no check of the target's size. The salts in the
    // table are 16 bytes each, and a longer one would write past the field.
    std::copy(salt.begin(), salt.end(), params.salt.begin());
    params.memory_kib = c.memory_kib;
    params.time_cost = c.time_cost;
    params.lanes = c.lanes;
    auto key = passphrase_key(SecretText(c.passphrase), params);
    ASSERT_TRUE(key.has_value()) << key.error().describe();
    EXPECT_EQ(to_hex(key->bytes()), c.expected);
  }
}

// Unusable parameters must come back as a refusal that carries Argon2's own message, not as a key
// made with adjusted costs.
TEST(Keys, PassphraseKeyRefusesParametersArgon2Rejects) {
  const std::string unusable = "the vault's stored KDF parameters are not usable: ";
  struct Case {
    const char* name;
    std::uint32_t memory_kib, time_cost, lanes;
    std::string expected;
  };
  // Argon2 wants at least 8 KiB for each lane, so 16 KiB falls short of the 32 KiB that four lanes
  // need. The last row asks for 2^24 lanes, one above the limit, and gives exactly 8 KiB for each
  // (134217728 = 8 * 16777216), so that the lane count is at fault and not the memory.
  const Case cases[] = {
      {"memory under 8 KiB", 4, 1, 1, unusable + "Memory cost is too small"},
      {"memory under 8 KiB per lane", 16, 1, 4, unusable + "Memory cost is too small"},
      {"no passes", 8, 0, 1, unusable + "Time cost is too small"},
      {"no lanes", 8, 1, 0, unusable + "Too few lanes"},
      {"too many lanes", 134217728, 1, 16777216, unusable + "Too many lanes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KdfParams params;
    params.memory_kib = c.memory_kib;
    params.time_cost = c.time_cost;
    params.lanes = c.lanes;
    auto key = passphrase_key(SecretText("pass"), params);
    ASSERT_FALSE(key.has_value());
    EXPECT_EQ(reason_of(key.error()), c.expected);
  }
}

// Neither a short nor a long input is padded or cut to fit. The sizes tried are the neighbours on
// both sides of 32.
TEST(Keys, SecretKeyTakesExactlyThirtyTwoBytes) {
  EXPECT_FALSE(SecretKey::from_bytes(std::vector<std::byte>(31)).has_value());
  EXPECT_FALSE(SecretKey::from_bytes(std::vector<std::byte>(33)).has_value());
  EXPECT_TRUE(SecretKey::from_bytes(std::vector<std::byte>(32)).has_value());
}

// Emptying a vector normally keeps its memory for reuse. The capacity of zero shows that the
// buffer itself was given back.
TEST(Keys, FreeSecretBytesLeavesNoAllocation) {
  SecretBytes buffer(100, std::byte{0x5A});
  free_secret_bytes(buffer);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.capacity(), 0u);
}

}  // namespace
}  // namespace quillet
