// The vault's records as the operations build them and the bridge writes
// them, for the cases the UI depends on.
#include "records/all_records.h"
#include "record_test_support.h"

#include "support/test_store.h"
#include "ops/snapshots/app_snapshots.h"
#include "ops/taught/forgetting.h"
#include "ops/snapshots/kind_rows.h"
#include "ops/taught/settings.h"
#include "ops/taught/user_name_rows.h"
#include "ops/taught/vault_lifecycle.h"
#include "ops/taught/vault_views.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

using testing::TestStore;

// How far the store is prepared before the operation runs. `NoDataDir` leaves it as constructed,
// and `fill` is then not called. `Locked` goes through the same steps as `Unlocked` and locks at
// the end.
enum class Start { NoDataDir, Unlocked, Locked };

// One case runs left to right: prepare the store as `start` says, put data into the vault with
// `fill`, run the operation and encode its result with `write`, then compare with `hex`. The
// expected bytes are a function because settings records contain the data directory, which is
// known only once the case's store exists.
struct Case {
  const char* name;
  Start start;
  std::function<void(VaultModel&)> fill;
  // Runs the operation and writes its record.
  std::function<void(StoreSlot&, WireSerializer&)> write;
  // The expected bytes, given the data directory as text.
  std::function<std::string(const std::string& dir)> hex;
};

// Adapts a constant expectation to the shape of `Case::hex` for records that do not mention the
// data directory.
std::function<std::string(const std::string&)> fixed(std::string hex) {
  return [hex](const std::string&) { return hex; };
}

template <class T>
const T& ok(const Result<T>& result) {
  // The reference returned points into the result passed in. Callers that pass a temporary
  // therefore copy the value or finish with it in the same expression, as the encode calls below
  // do.
  EXPECT_TRUE(result.has_value()) << result.error().describe();
  return *result;
}

// A person value without other spellings. Cases name only the number, the spelling and, where the
// record shows it, the policy.
VaultValue value(std::uint32_t number, std::string text, Policy policy = Policy::Always) {
  return {number, Kind::Person, policy, std::move(text), {}, 100, std::nullopt};
}

std::string the_four_sentences(const char* last) {
  // The first three sentences are the same for both scopes of forgetting; only the last tells
  // whether another identity or profile is concerned. The leading 4 is the list count.
  return wire({"04 00 00 00", str("Documents you have already protected keep their tokens"),
               str("Answers you have already received are unchanged"),
               str("Documents already protected still read their names back"), str(last)});
}

std::string the_kind_rows() {
  // Rows stand in display order and the first column is the enum's number, so the numbers do not
  // ascend: Client, 0C, comes third. Sorting this table would break the order the test is there to
  // check.
  const std::pair<const char*, const char*> rows[] = {
      {"00", "Person"}, {"01", "Company"}, {"0C", "Client"}, {"0B", "Project"},
      {"0A", "Contract"}, {"02", "E-mail"}, {"03", "Phone"}, {"09", "Address"},
      {"04", "IBAN"}, {"05", "BIC"}, {"06", "Account number"}, {"07", "Tax ID"},
      {"08", "Customer number"}, {"0D", "Identity card number"}, {"0E", "Date of birth"},
      {"0F", "Vehicle plate"}, {"10", "Social-insurance number"}, {"11", "Personnel number"},
      {"12", "Something else"}};
  // 0x13 is 19, the number of rows above. A row is the index filled up to four bytes, the name,
  // and 00 for not reserved.
  std::string hex = "13 00 00 00";
  for (const auto& [index, name] : rows) hex += " " + wire({index, "00 00 00", str(name), "00"});
  return hex;
}

// Settings as saved or read: the three numbers, this run only, the location;
// the rest at their defaults.
std::string settings_hex(const char* pane, const char* reveal, const char* lock,
                         const char* this_run_only, const std::optional<std::string>& dir) {
  // The location is optional: 01 and the path when there is one, a single 00 otherwise.
  return wire({pane, "01 01 00 01", reveal, lock, str("de"), str("en"), "00", this_run_only,
               dir ? "01 " + str(*dir) : "00"});
}
// Named after the number, not the setting, because one number serves several: 20 is the default
// for revealing and also the lower limit of the pane.
const char* const k50 = "32 00 00 00";
const char* const k20 = "14 00 00 00";
const char* const k15 = "0F 00 00 00";

// Holds the values before they are clamped, one beyond a limit for each number. Saving brings 5 up
// to 20, 0 up to 3 and 5000 down to 1440, which is A0 05 00 00 on the wire.
Settings clamped_settings() {
  Settings s;
  s.original_pane_percent = 5;
  s.reveal_seconds = 0;
  s.auto_lock_minutes = 5000;
  return s;
}

// The cases share one runner but no state, so they can be reordered or removed singly. What
// differs is the vault's content and the operation whose record is written.
TEST(VaultRecordsFromTheVault, CarryWhatTheOperationsBuilt) {
  // Builds a vault with the single client Acme, number 1, in no profile. The inner lambda holds
  // its own copy of the values, since it is called long after this one has returned.
  const auto acme = [](std::vector<VaultValue> values) {
    return [values](VaultModel& m) {
      m.identities = {{1, EntityKind::Client, "Acme", std::nullopt, values}};
    };
  };
  const auto entity_rows = [](StoreSlot& slot, WireSerializer& out) {
    const auto rows = ok(entities(std::nullopt, slot));
    out.put_list(rows, [&out](const EntityRow& row) { encode_entity_row(out, row); });
  };
  const auto card_of_1 = [](StoreSlot& slot, WireSerializer& out) {
    encode_entity_card(out, ok(entity(1, slot)));
  };
  // Gives a function, like the other expectations, so rows nested in a list are called with the
  // directory even though they ignore it. The last text sums up the policies and is empty when
  // there are no values.
  const auto row_of_acme = [](const char* values, const std::string& policies) {
    return fixed(wire({"01 00 00 00", "00 00 00 00", str("Acme"), "00", values,
                       str(policies)}));
  };
  const auto nothing = [](VaultModel&) {};
  const Case cases[] = {
      {"an identity without values has an empty card", Start::Unlocked, acme({}), card_of_1,
       fixed(wire({"01 00 00 00", "00 00 00 00", str("Acme"), "00", "00 00 00 00"}))},
      {"and a row with no values and no policies", Start::Unlocked, acme({}), entity_rows,
       [&](const std::string& dir) { return wire({"01 00 00 00", row_of_acme("00 00 00 00", "")(dir)}); }},
      {"three values always protected make one part", Start::Unlocked,
       acme({value(1, "a"), value(2, "b"), value(3, "c")}), entity_rows,
       [&](const std::string& dir) {
         return wire({"01 00 00 00", row_of_acme("03 00 00 00", "3 always")(dir)});
       }},
      {"one value of each policy makes three parts", Start::Unlocked,
       acme({value(1, "a", Policy::Manual), value(2, "b", Policy::Suggest), value(3, "c")}),
       entity_rows,
       [&](const std::string& dir) {
         // The parts come as always, suggest, manual only, although the values were added in the
         // opposite order. The bytes C2 B7 are the middle dot in UTF-8.
         return wire({"01 00 00 00",
                      row_of_acme("03 00 00 00", "1 always \xC2\xB7 1 suggest \xC2\xB7 1 manual only")(dir)});
       }},
      {"a value without other spellings counts none", Start::Unlocked, acme({value(4, "Anna")}),
       card_of_1,
       fixed(wire({"01 00 00 00", "00 00 00 00", str("Acme"), "00", "01 00 00 00", "04 00 00 00",
                   "00 00 00 00", "00 00 00 00", "00 00 00 00"}))},
      {"forgetting everywhere what only its identity knows", Start::Unlocked,
       acme({value(1, "Anna")}),
       [](StoreSlot& slot, WireSerializer& out) { encode_forget_plan(out, ok(forget_plan(1, 1, true, slot))); },
       fixed(wire({str("Anna"), "01 00 00 00", "00 00 00 00", "01 00 00 00", "01 00 00 00",
                   str("Everywhere"),
                   the_four_sentences("No other identity in this vault knows this value"),
                   "00 00 00 00"}))},
      {"forgetting in a profile while a client elsewhere knows it", Start::Unlocked,
       [](VaultModel& m) {
         // Anna is known twice, to Eva in profile A and to the client Beta in profile B.
         // Forgetting her for Eva with the scope limited to A must list Beta as untouched, and the
         // plan names it by kind and number, "CLIENT #07", not by its name.
         m.profiles = {{"p-a-1", "A", {}}, {"p-b-2", "B", {}}};
         m.identities = {{1, EntityKind::Person, "Eva", "p-a-1", {value(1, "Anna"), value(2, "Other")}},
                         {7, EntityKind::Client, "Beta", "p-b-2", {value(3, "Anna")}}};
       },
       [](StoreSlot& slot, WireSerializer& out) { encode_forget_plan(out, ok(forget_plan(1, 1, false, slot))); },
       fixed(wire({str("Anna"), "01 00 00 00", "00 00 00 00", "00 00 00 00", "01 00 00 00",
                   str("A"),
                   the_four_sentences("Other profiles that know it separately are left alone"),
                   "01 00 00 00", str("CLIENT #07")}))},
      {"the 19 kinds in display order, none reserved", Start::NoDataDir, nothing,
       [](StoreSlot&, WireSerializer& out) {
         out.put_list(kinds(), [&out](const KindRow& row) { encode_kind_row(out, row); });
       },
       fixed(the_kind_rows())},
      {"a taught value whose profile was removed", Start::Unlocked,
       [](VaultModel& m) {
         // The identity points to a profile that is not in the model. The row keeps the id
         // "p-gone-9", gives the profile's name as absent, and its sentence speaks of the scope as
         // Everywhere.
         m.identities = {{3, EntityKind::Client, "Old", "p-gone-9",
                          {{4, Kind::Phone, Policy::Always, "0701", {}, 100, std::nullopt}}}};
       },
       [](StoreSlot& slot, WireSerializer& out) {
         encode_taught_value_row(out, ok(vault_snapshot(slot)).taught_values.at(0));
       },
       fixed(wire({"03 00 00 00", str("Old"), "04 00 00 00", "03 00 00 00", "01", str("p-gone-9"),
                   "00", "00 00 00 00", "64 00 00 00 00 00 00 00",
                   str("You taught Quillet this value. Scope: Everywhere."), "01 00 00 00"}))},
      {"saved settings are held within their limits", Start::Unlocked, nothing,
       [](StoreSlot& slot, WireSerializer& out) {
         // Encodes what `save_settings` returns, not what was passed in, so the limits have to
         // show in the reply itself.
         encode_settings(out, ok(save_settings(clamped_settings(), slot)));
       },
       [](const std::string& dir) { return settings_hex(k20, "03 00 00 00", "A0 05 00 00", "00", dir); }},
      {"settings saved while the vault is locked hold for this run", Start::Locked, nothing,
       [](StoreSlot& slot, WireSerializer& out) {
         // With the vault locked the save still succeeds. The record differs from the one read
         // from an open vault only in the this-run-only flag, which is 01.
         encode_settings(out, ok(save_settings(Settings{}, slot)));
       },
       [](const std::string& dir) { return settings_hex(k50, k20, k15, "01", dir); }},
      {"settings read while the vault is open are the vault's", Start::Unlocked, nothing,
       [](StoreSlot& slot, WireSerializer& out) { encode_settings(out, settings(slot)); },
       [](const std::string& dir) { return settings_hex(k50, k20, k15, "00", dir); }},
      {"an added name that names no list is in the German list", Start::Unlocked,
       [](VaultModel& m) {
         // The identity carries the reserved name `kNamesYouAdded` without any list in it, and the
         // row then has to report "de".
         m.identities = {{2, EntityKind::Person, std::string(kNamesYouAdded), std::nullopt,
                          {{5, Kind::Person, Policy::Always, "Eva Berg", {}, 100, std::nullopt}}}};
       },
       [](StoreSlot& slot, WireSerializer& out) {
         const auto rows = ok(user_names(std::nullopt, slot));
         // A failed ASSERT inside this lambda leaves only the lambda. The output then stays empty,
         // and the comparison in the loop fails too.
         ASSERT_EQ(rows.size(), 1u);
         encode_user_name_row(out, rows.at(0));
       },
       fixed(wire({"05 00 00 00", "01 02 00 00 00", str("Eva Berg"), "02 00 00 00", "01", "00",
                   "64 00 00 00 00 00 00 00", str("de")}))},
      {"no data directory, no vault location", Start::NoDataDir, nothing,
       [](StoreSlot& slot, WireSerializer& out) { encode_settings(out, settings(slot)); },
       [](const std::string&) { return settings_hex(k50, k20, k15, "01", std::nullopt); }},
  };
  // A new store for each case keeps numbers such as identity 1 valid without regard to the cases
  // before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const std::string dir = t.dir.path().string();
    if (c.start != Start::NoDataDir) {
      // The order matters: the directory is set before the vault is created, the data goes in
      // while the vault is open, and locking comes last.
      ASSERT_TRUE(set_data_dir(dir, t.slot).has_value());
      ASSERT_TRUE(vault_create_with_passphrase(SecretText("correct horse"), t.slot).has_value());
      t.teach(c.fill);
      if (c.start == Start::Locked) vault_lock(t.slot);
    }
    EXPECT_EQ(encoded([&](WireSerializer& out) { c.write(t.slot, out); }), c.hex(dir));
  }
}

}  // namespace
}  // namespace quillet
