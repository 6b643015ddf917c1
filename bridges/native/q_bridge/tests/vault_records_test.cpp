/*
 * Pins the byte layout of the settings, vault and list records that cross the bridge, and how
 * their arguments are read back. Fixed values are encoded and compared with hex written out by
 * hand, and settings are also decoded from that same hex, so both directions are held to one text.
 * The malformed cases then check which fault ends a read. The settings constants are shared: the
 * shorter one stops just before the optional location, and serves as the cut-off input.
 */
#include "records/all_records.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

// Each field set here differs from its default, so one that is dropped or swapped shows up in the
// bytes. The two flags not set keep their defaults, which are true: the default record writes the
// flags as 01 01 00 01 and this one as 00 01 01 01, alike in the second and fourth place.
Settings stored_settings() {
  Settings s;
  s.original_pane_percent = 62;
  s.columns_in_step = false;
  s.review_panel_wide = true;
  s.reveal_seconds = 300;
  s.auto_lock_minutes = 1440;
  s.pack_id = "sv";
  s.language = "ar";
  s.first_run_completed = true;
  s.this_run_only = true;
  s.vault_location = "/q";
  return s;
}

// pane 62, in step no, safe column yes, wide yes, scan yes, 300 s, 1440 min,
// "sv", "ar", first run done, this run only, at "/q".
const std::string kSettingsToField11 =
    wire({"3E 00 00 00", "00 01 01 01", "2C 01 00 00", "A0 05 00 00", str("sv"), str("ar"), "01",
          "01"});
// The twelfth field is optional: 01 says that a location follows, then comes its text. Building on
// the constant above works because namespace-scope objects in one source file are initialized in
// the order of their definitions, so keep that order.
const std::string kStoredSettings = wire({kSettingsToField11, "01", str("/q")});

// The three enums with a Company value give it different indexes: 1 in Kind, 2 in EntityKind and 3
// in UserNameKind. The cases below write all three, so encoding a row through the wrong enum
// changes its bytes.
TEST(VaultRecords, WriteTheGoldenBytes) {
  const GoldenCase cases[] = {
      {"settings with a location", [](auto& out) { encode_settings(out, stored_settings()); },
       kStoredSettings},
      {"default settings, no data directory", [](auto& out) { encode_settings(out, Settings{}); },
       wire({"32 00 00 00", "01 01 00 01", "14 00 00 00", "0F 00 00 00", str("de"), str("en"),
             "00", "00", "00"})},
      {"vault unlocked with 2 identities and 5 values",
       [](auto& out) { encode_vault_unlock_outcome(out, VaultUnlockOutcome{2, 5}); },
       "00 00 00 00 02 00 00 00 05 00 00 00"},
      {"entity row in a profile",
       [](auto& out) {
         encode_entity_row(out, {7, EntityKind::Company, "Acme", "p-a-1", 3, "2 always · 1 manual only"});
       },
       wire({"07 00 00 00", "02 00 00 00", str("Acme"), "01", str("p-a-1"), "03 00 00 00",
             str("2 always \xC2\xB7 1 manual only")})},
      {"entity card with one value",
       [](auto& out) {
         encode_entity_card(out, {4, EntityKind::Person, "Eva", std::nullopt,
                                  {{9, Kind::Iban, 2, Policy::Manual}}});
       },
       wire({"04 00 00 00", "01 00 00 00", str("Eva"), "00", "01 00 00 00", "09 00 00 00",
             "04 00 00 00", "02 00 00 00", "02 00 00 00"})},
      {"forget plan",
       [](auto& out) {
         encode_forget_plan(out, {"Anna", 2, 1, 1, {"Everywhere"}, {"a", "b"}, {"CLIENT #07"}});
       },
       wire({str("Anna"), "02 00 00 00", "01 00 00 00", "01 00 00 00", "01 00 00 00",
             str("Everywhere"), "02 00 00 00", str("a"), str("b"), "01 00 00 00",
             str("CLIENT #07")})},
      {"kind row", [](auto& out) { encode_kind_row(out, {Kind::Custom, "Something else", false}); },
       wire({"12 00 00 00", str("Something else"), "00"})},
      {"taught value row without its profile's name",
       [](auto& out) {
         // Profile id and profile name have separate presence bytes, 01 and 00 here, so an id can
         // arrive without a name. The 64-bit number has a different digit in each of its five low
         // bytes, which makes the little-endian order visible.
         encode_taught_value_row(out, {3, "Acme", 8, Kind::Email, "p-x-2", std::nullopt, 1,
                                       0x0102030405ull, "n", KnowledgeSource::UserTaughtValue});
       },
       wire({"03 00 00 00", str("Acme"), "08 00 00 00", "02 00 00 00", "01", str("p-x-2"), "00",
             "01 00 00 00", "05 04 03 02 01 00 00 00", str("n"), "01 00 00 00"})},
      {"taught exception row",
       [](auto& out) {
         encode_taught_exception_row(out, {5, "Bank", Kind::Company, std::nullopt, std::nullopt,
                                           1, "n", KnowledgeSource::UserException});
       },
       wire({"05 00 00 00", str("Bank"), "01 00 00 00", "00", "00", "01 00 00 00 00 00 00 00",
             str("n"), "02 00 00 00"})},
      {"label rule row",
       [](auto& out) {
         encode_label_rule_row(out, {6, "Ref", Kind::Contract, "p-a-1", "A", 2});
       },
       wire({"06 00 00 00", str("Ref"), "0A 00 00 00", "01", str("p-a-1"), "01", str("A"),
             "02 00 00 00 00 00 00 00"})},
      {"rule set row", [](auto& out) { encode_rule_set_row(out, {"de", "Deutsch (DE)", 12}); },
       wire({str("de"), str("Deutsch (DE)"), "0C 00 00 00"})},
      {"taught surname",
       [](auto& out) { encode_taught_name_row(out, {2, "Berg", true, std::nullopt, 9}); },
       wire({"02 00 00 00", str("Berg"), "01", "00", "09 00 00 00 00 00 00 00"})},
      {"user name row of a vault value",
       [](auto& out) {
         encode_user_name_row(out, {11, 4, "Acme AB", UserNameKind::Company, true, std::nullopt,
                                    3, "de"});
       },
       wire({"0B 00 00 00", "01 04 00 00 00", str("Acme AB"), "03 00 00 00", "01", "00",
             "03 00 00 00 00 00 00 00", str("de")})},
      {"user list row", [](auto& out) { encode_user_list_row(out, {"sv", 3, 1, false}); },
       wire({str("sv"), "03 00 00 00", "01 00 00 00", "00"})},
      {"name import",
       [](auto& out) { encode_name_import(out, {1, 2, 1, {"line 3: x"}, 0, {"avtal"}}); },
       wire({"01 00 00 00", "02 00 00 00", "01 00 00 00", "01 00 00 00", str("line 3: x"),
             "00 00 00 00", "01 00 00 00", str("avtal")})},
      {"profile row", [](auto& out) { encode_profile_row(out, {"p-a-1", "A", {"de", "sv"}}); },
       wire({str("p-a-1"), str("A"), "02 00 00 00", str("de"), str("sv")})},
      {"pack row the registry lacks",
       [](auto& out) { encode_pack_row(out, {"xx", "X", "", "", {}, "", 0, 0}); },
       wire({str("xx"), str("X"), str(""), str(""), "00 00 00 00", str(""), "00 00 00 00",
             "00 00 00 00"})},
      {"language row", [](auto& out) { encode_language_row(out, {"fi", "suomi", false}); },
       wire({str("fi"), str("suomi"), "00"})},
      {"vault state unlocked", [](auto& out) { encode_vault_state(out, VaultState::Unlocked); },
       "02 00 00 00"},
  };
  expect_golden(cases);
}

// Decoding takes over ten of the twelve fields. The last two still have to be read off the wire,
// or end() would find bytes left over, but their values are dropped: the bytes say 01 and "/q",
// yet the result holds false and no location.
TEST(VaultRecords, SettingsComeBackWithoutTheComputedFields) {
  const auto bytes = hex_bytes(kStoredSettings);
  WireDeserializer in(bytes, bytes.size());
  const Settings read = decode_settings(in);
  ASSERT_TRUE(in.end().has_value());
  Settings expected = stored_settings();
  expected.this_run_only = false;
  expected.vault_location.reset();
  EXPECT_EQ(read, expected);
  // What the core writes back reads the same apart from those two fields.
  EXPECT_EQ(encoded([&](auto& out) { encode_settings(out, read); }),
            encoded([&](auto& out) { encode_settings(out, expected); }));
}

// The cut settings end right where the location's presence byte should be. With no room behind
// them the read runs out of bytes. With 8 spare bytes it succeeds inside the spare space, and only
// comparing the read position with the used length refuses it.
TEST(VaultRecords, RefuseMalformedArguments) {
  const auto settings = [](WireDeserializer& in) { decode_settings(in); };
  const std::string cut = kSettingsToField11;
  const RefusedCase cases[] = {
      {"settings without the last presence byte", cut, settings, WireFault::bytes_missing},
      {"the same in a buffer with spare room", cut, settings, WireFault::end_mismatch, "", 8},
      {"settings with text that is not UTF-8",
       wire({"32 00 00 00", "01 01 00 01", "14 00 00 00", "0F 00 00 00", "01 00 00 00 FF",
             str("en"), "00 00 00"}),
       settings, WireFault::invalid_utf8},
      {"entity kind 5", "05 00 00 00", [](auto& in) { decode_entity_kind(in); },
       WireFault::enum_out_of_range, "EntityKind has no value with index 5"},
      {"policy 3", "03 00 00 00", [](auto& in) { decode_policy(in); },
       WireFault::enum_out_of_range, "Policy has no value with index 3"},
      {"user name kind -1", "FF FF FF FF", [](auto& in) { decode_user_name_kind(in); },
       WireFault::enum_out_of_range, "UserNameKind has no value with index -1"},
  };
  expect_refused(cases);
}

// Indexes 4, 2 and 3 are the highest these enums have; the refused cases use 5 for the first and 3
// for the second, one step further. A value added to either of those two has to move both tests.
TEST(VaultRecords, ReadTheLastValueOfEachArgumentEnum) {
  const auto bytes = hex_bytes("04 00 00 00 02 00 00 00 03 00 00 00");
  WireDeserializer in(bytes, bytes.size());
  EXPECT_EQ(decode_entity_kind(in), EntityKind::Custom);
  EXPECT_EQ(decode_policy(in), Policy::Manual);
  EXPECT_EQ(decode_user_name_kind(in), UserNameKind::Company);
  EXPECT_TRUE(in.end().has_value());
}

}  // namespace
}  // namespace quillet
