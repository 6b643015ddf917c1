#include "tokens/indexed_tokens.h"
#include "tokens/mint_token.h"
#include "tokens/token_naming.h"
#include "tokens/token_text.h"

#include "support/hex.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

// The session key and the expected namespace, value key and tags come from
// Python's hashlib.blake2b(key=..., digest_size=32) over the fixed labels.

namespace quillet {
namespace {

using testing::ScriptedRandom;

std::vector<std::byte> bytes(std::initializer_list<int> v) {
  std::vector<std::byte> out;
  for (int x : v) out.push_back(static_cast<std::byte>(x));
  return out;
}

SecretKey session_key() {
  return *SecretKey::from_bytes(
      testing::from_hex("ea981f4683c7e8d7cc2fa615a3e4eb5c340551b43844caaa96439c146410533e"));
}

TEST(TokenNaming, NewDocumentHasARandomNamespaceAndNoValueKey) {
  ScriptedRandom random(bytes({0x0A, 0xF0}));
  const TokenNaming naming = random_token_naming(random);
  EXPECT_EQ(naming.name_space, "0AF0");
  EXPECT_FALSE(naming.value_key.has_value());
}

TEST(TokenNaming, SessionNamingDerivesFromTheSessionKey) {
  const TokenNaming naming = token_naming_from_key(session_key());
  EXPECT_EQ(naming.name_space, "94ED");
  ASSERT_TRUE(naming.value_key.has_value());
  EXPECT_EQ(testing::to_hex(naming.value_key->bytes()),
            "88321ee95a7f3d78d7552746bc35b7dc2ad34bf7352014c8515d70b0244af525");
}

TEST(TokenNaming, SetTakesOverNamespaceAndKey) {
  ScriptedRandom random(bytes({0x12, 0x34}));
  TokenNaming naming = random_token_naming(random);
  set_token_naming(naming, token_naming_from_key(session_key()));
  EXPECT_EQ(naming.name_space, "94ED");
  EXPECT_EQ(mint_token(naming, Kind::Person, "Anna Schmidt", TokenTable{}), "__Q_94ED_PERSON_035BF11A__");
}

TEST(MintToken, MintsTheExactFormat) {
  const TokenNaming session = token_naming_from_key(session_key());
  ScriptedRandom random(bytes({0xBE, 0xEF}));
  const TokenNaming document = random_token_naming(random);  // namespace "BEEF"
  TokenTable table;
  insert_token(table, "__Q_94ED_PERSON_035BF11A__", TokenEntry{.value = "Anna Schmidt"});
  struct Case {
    const char* name;
    const TokenNaming* naming;
    Kind kind;
    std::string value;
    const TokenTable* table;
    std::string expected;
  };
  const TokenTable empty;
  const Case cases[] = {
      {"value tag", &session, Kind::Person, "Anna Schmidt", &empty, "__Q_94ED_PERSON_035BF11A__"},
      {"same value, other kind: same tag", &session, Kind::Company, "Anna Schmidt", &empty,
       "__Q_94ED_COMPANY_035BF11A__"},
      {"decomposed spelling: same tag", &session, Kind::Person, "Zoe\xCC\x88", &empty,
       "__Q_94ED_PERSON_798B8C4F__"},
      {"value tag taken: random 4-digit tag", &session, Kind::Person, "Anna Schmidt", &table,
       "__Q_94ED_PERSON_C0DE__"},
      {"no value key: random 4-digit tag", &document, Kind::Iban, "DE89", &empty, "__Q_BEEF_IBAN_C0DE__"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom tags(bytes({0xC0, 0xDE}));
    const std::string token = mint_token(*c.naming, c.kind, c.value, *c.table, tags);
    EXPECT_EQ(token, c.expected);
    EXPECT_TRUE(parse_token(token).has_value());
    ScriptedRandom same_tags(bytes({0xC0, 0xDE}));
    EXPECT_EQ(mint_token(*c.naming, c.kind, c.value, IndexedTokens(*c.table), same_tags), c.expected);
  }
}

TokenTable table_with_tags(std::string_view name_space, Kind kind, const std::vector<std::string>& tags) {
  TokenTable table;
  for (const auto& tag : tags) {
    insert_token(table, token_text(name_space, kind, tag), TokenEntry{.value = "v" + tag, .kind = kind});
  }
  return table;
}

// A random source that always gives the same bytes collides with itself from
// the second draw on; the minted token must still parse and be new.
TEST(MintToken, StillMintsAParseableNewTokenWhenEveryDrawCollides) {
  const TokenNaming session = token_naming_from_key(session_key());
  std::vector<std::string> crowded;
  for (int i = 0; i < 0x1000; ++i) {
    if (i == 1 || i == 2) continue;
    char tag[5];
    std::snprintf(tag, sizeof tag, "%04X", i);
    crowded.emplace_back(tag);
  }
  crowded.push_back("035BF11A");  // the value's own tag
  crowded.push_back("1000");      // the entry count, 4096, in hexadecimal
  struct Case {
    const char* name;
    TokenTable table;
    std::string expected;
  };
  const Case cases[] = {
      // The entry count (4) would be tag "4", which does not parse.
      {"every random tag taken: count up",
       table_with_tags("94ED", Kind::Person, {"035BF11A", "0000", "00000000", "00000004"}),
       "__Q_94ED_PERSON_00000005__"},
      // The entry count would be "1000" and replace another value's entry.
      {"table of 4096 entries", table_with_tags("94ED", Kind::Person, crowded), "__Q_94ED_PERSON_00000000__"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom always_zero(bytes({0x00}));
    const std::string token = mint_token(session, Kind::Person, "Anna Schmidt", c.table, always_zero);
    EXPECT_EQ(token, c.expected);
    EXPECT_TRUE(parse_token(token).has_value());
    EXPECT_FALSE(c.table.contains(token));
    ScriptedRandom still_zero(bytes({0x00}));
    EXPECT_EQ(mint_token(session, Kind::Person, "Anna Schmidt", IndexedTokens(c.table), still_zero), c.expected);
  }
}

// A document's table answers a draw of four digits without writing its text:
// the same draws must give the same token as the plain table's, whichever
// texts it holds and held. Each draw is two bytes asked for on its own, so a
// crowded table takes from the source only the draws it needs.
TEST(MintToken, TheDocumentTableDrawsAsThePlainTable) {
  ScriptedRandom beef(bytes({0xBE, 0xEF}));
  const TokenNaming naming = random_token_naming(beef);
  struct Case {
    const char* name;
    std::vector<std::string> held;
    std::vector<std::string> removed;  // inserted, then taken out again
    std::vector<int> draws;            // repeated as long as minting draws
    std::string expected;
    std::size_t asked;  // times the source is asked for bytes
  };
  const Case cases[] = {
      {"an empty table takes the first draw", {}, {}, {0x00, 0x2A}, "__Q_BEEF_PERSON_002A__", 1},
      {"taken draws are passed over in order",
       {"__Q_BEEF_PERSON_002A__", "__Q_BEEF_PERSON_1234__"}, {}, {0x00, 0x2A, 0x12, 0x34, 0xAB, 0xCD},
       "__Q_BEEF_PERSON_ABCD__", 3},
      {"another kind's or namespace's tag is free",
       {"__Q_BEEF_EMAIL_002A__", "__Q_BEE0_PERSON_002A__", "__Q_BEEF_PERSON_002A0000__"}, {}, {0x00, 0x2A},
       "__Q_BEEF_PERSON_002A__", 1},
      {"a lower-case tag is another text", {"__Q_BEEF_PERSON_00ab__"}, {}, {0x00, 0xAB},
       "__Q_BEEF_PERSON_00AB__", 1},
      {"a tag taken out again is free", {}, {"__Q_BEEF_PERSON_002A__"}, {0x00, 0x2A}, "__Q_BEEF_PERSON_002A__", 1},
      {"every short draw taken: a wide one", {"__Q_BEEF_PERSON_0101__"}, {}, {0x01},
       "__Q_BEEF_PERSON_01010101__", 65},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TokenTable plain;
    IndexedTokens indexed;
    for (const auto& token : c.removed) indexed.insert(token, TokenEntry{.value = token});
    for (const auto& token : c.removed) indexed.remove(token);
    for (const auto& token : c.held) {
      insert_token(plain, token, TokenEntry{.value = token});
      indexed.insert(token, TokenEntry{.value = token});
    }
    std::vector<std::byte> pattern;
    for (int b : c.draws) pattern.push_back(static_cast<std::byte>(b));
    ScriptedRandom for_plain(pattern), for_indexed(pattern);
    EXPECT_EQ(mint_token(naming, Kind::Person, "Anna", plain, for_plain), c.expected);
    EXPECT_EQ(mint_token(naming, Kind::Person, "Anna", indexed, for_indexed), c.expected);
    EXPECT_EQ(for_plain.draws(), c.asked);
    EXPECT_EQ(for_indexed.draws(), c.asked);
  }
}

}  // namespace
}  // namespace quillet
