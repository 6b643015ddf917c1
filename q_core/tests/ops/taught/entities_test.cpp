/*
 * Checks the operations on a vault's identities, their values and the aliases of those values
 * against a real vault file in a temporary directory. A fixture opens an unlocked vault. The cases
 * then call the operations through its store slot and read the outcome back from a copy of the
 * model, from the bytes of `vault.qv`, or from the reach of an exemption. Helpers that edit the
 * model directly set up states without going through the operations under test. The last test
 * locks the vault and expects nine operations to be refused without touching the file.
 */
#include "ops/taught/entities.h"

#include "support/temp_dir.h"
#include "support/test_store.h"
#include "ops/scan_inputs.h"
#include "ops/taught/vault_lifecycle.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

using namespace std::chrono_literals;

// An unlocked vault in a data directory of its own, with one profile "p-acme-1".
struct Fixture {
  // The order matters: the vault is created in the data directory set just before, and `change`
  // needs the unlocked vault that creation leaves behind. The checks are EXPECT because
  // GoogleTest's ASSERT macros return from the function, which a constructor does not allow.
  Fixture() {
    EXPECT_TRUE(set_data_dir(dir.path().string(), t.slot));
    EXPECT_TRUE(vault_create_with_passphrase(SecretText("passphrase"), t.slot));
    change([](VaultModel& m) { m.profiles.push_back({"p-acme-1", "Acme", {}}); });
  }
  // Hands out a copy, so a case can look at it after the step has ended and later operations do
  // not alter it. The model is dereferenced unchecked, so the vault must be unlocked.
  VaultModel model() {
    return t.step([](Store& s) { return *s.vault.model(); });
  }
  // Edits the model in one update, past the operations under test. `fill` returns nothing, so the
  // update goes through even when an ASSERT inside `fill` fails: that only leaves `fill` early.
  void change(const std::function<void(VaultModel&)>& fill) {
    auto done = t.step([&](Store& s) {
      return s.vault.update([&](VaultModel& m) -> Result<void> {
        fill(m);
        return {};
      });
    });
    EXPECT_TRUE(done.has_value());
  }
  // Reads the stored bytes without a store step, so it also works while the vault is locked. Equal
  // bytes before and after a call show that the call wrote nothing new.
  std::string file() const { return testing::read_file(dir / "vault.qv"); }
  std::uint32_t entity(EntityKind kind, const char* name,
                       std::optional<std::string> profile = std::nullopt) {
    // A failure is recorded and 0 returned, so the case goes on with a number that only stands for
    // the failure. The text after `<<` is evaluated only when the check fails, so `error()` is not
    // asked of a success.
    auto made = create_entity(kind, name, std::move(profile), t.slot);
    EXPECT_TRUE(made.has_value()) << made.error().describe();
    return made.value_or(0);
  }
  std::uint32_t value(std::uint32_t identity, std::string text, Kind kind = Kind::Person) {
    // Passing no value number asks for a new value; passing one, as some cases do directly,
    // changes the value that has it.
    auto made = set_value(identity, std::nullopt, kind, std::move(text), Policy::Always, t.slot);
    EXPECT_TRUE(made.has_value()) << made.error().describe();
    return made.value_or(0);
  }
  // Remembers `text` as a word the user protected in a document.
  void remember(std::string text) {
    // Cases that delete a value or an alias call this first, so that there is a remembered
    // spelling to release.
    change([&](VaultModel& m) {
      ASSERT_TRUE(add_protected_word(m, Kind::Person, text, "__Q_AB12_PERSON_1111__", 1));
    });
  }
  // Returns an empty list when no exemption has the text, so a check against a filled list also
  // proves that the exemption exists. The model is kept in a local because `e` must stay valid
  // until its reaches are copied.
  std::vector<ExemptionReach> reaches_of(std::string_view text) {
    const VaultModel m = model();
    const Exemption* e = first_exemption_with(m, text);
    return e ? e->reaches : std::vector<ExemptionReach>{};
  }
  // The result refers into `m`, so `m` must outlive it. Passing `f.model()` directly is fine
  // within one expression; a case that keeps the reference longer names the model first. An
  // unknown number fails the test and falls back to the first identity, which needs a model that
  // has one.
  const Identity& identity(const VaultModel& m, std::uint32_t number) {
    for (const auto& i : m.identities)
      if (i.number == number) return i;
    ADD_FAILURE() << "no identity " << number;
    return m.identities.front();
  }

  // Declared before `t`, so it is destroyed after it: the store goes before the directory it works
  // in.
  testing::TempDir dir;
  testing::TestStore t;
};

// The one refusal expected for an identity, value or alias that is not there.
ApiError unknown() { return api_error::UnknownToken{}; }

// Each case gets a fresh vault.
TEST(Entities, EdgeCases) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> run;
  };
  const Case cases[] = {
      {"an empty name is kept as given",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Client, "");
         EXPECT_EQ(f.identity(f.model(), n).name, "");
       }},
      {"a known profile is kept; an unknown one refused and nothing written",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Client, "Acme GmbH", "p-acme-1");
         EXPECT_EQ(f.identity(f.model(), n).profile, "p-acme-1");
         const std::string before = f.file();
         // The id differs from the known one only by a trailing space, so this also shows that
         // profile ids are not trimmed before they are compared.
         EXPECT_EQ(create_entity(EntityKind::Client, "Lost", "p-acme-1 ", f.t.slot).error(),
                   not_found("that profile is not in this vault"));
         EXPECT_EQ(f.file(), before);
         EXPECT_EQ(f.model().identities.size(), 1u);
         // The counter stood at n + 1 after the first identity, and the refused call must not use
         // up a number.
         EXPECT_EQ(f.model().next_identity_number, n + 1);
       }},
      {"renaming trims; a blank name is refused, an unknown identity too",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Anna");
         EXPECT_EQ(rename_entity(n, "  ", f.t.slot).error(), input_refused("an identity needs a name"));
         EXPECT_EQ(rename_entity(n + 1, "Bo", f.t.slot).error(), unknown());
         ASSERT_TRUE(rename_entity(n, " Anna Berg\t", f.t.slot));
         EXPECT_EQ(f.identity(f.model(), n).name, "Anna Berg");
       }},
      {"moving checks the profile before the identity",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Anna");
         f.value(n, "Anna Berg");
         // Both arguments are wrong here, so the error tells which is looked at first. With no
         // profile to check, the next call gets as far as the missing identity.
         EXPECT_EQ(move_entity(n + 5, "nope", f.t.slot).error(),
                   not_found("that profile is not in this vault"));
         EXPECT_EQ(move_entity(n + 5, std::nullopt, f.t.slot).error(), unknown());
         ASSERT_TRUE(move_entity(n, "p-acme-1", f.t.slot));
         EXPECT_EQ(f.identity(f.model(), n).profile, "p-acme-1");
         EXPECT_EQ(f.identity(f.model(), n).values.size(), 1u);
         ASSERT_TRUE(move_entity(n, std::nullopt, f.t.slot));
         EXPECT_EQ(f.identity(f.model(), n).profile, std::nullopt);
       }},
      {"a value of one space or none is refused; other text is kept untrimmed",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Anna");
         const std::string before = f.file();
         // The last entry is a no-break space and a tab, so blankness covers more than the plain
         // space.
         for (const char* blank : {"", " ", "\u00A0\t"})
           EXPECT_EQ(set_value(n, std::nullopt, Kind::Person, blank, Policy::Always, f.t.slot).error(),
                     input_refused("an empty value would match everything and protect nothing"));
         EXPECT_EQ(f.file(), before);
         const auto v = f.value(n, " Anna ");
         EXPECT_EQ(f.identity(f.model(), n).values.at(0).text, " Anna ");
         // An unknown value number is refused rather than taken as a request for a new value. The
         // next line has a value number that exists, but under another identity.
         EXPECT_EQ(set_value(n, v + 1, Kind::Person, "x", Policy::Always, f.t.slot).error(), unknown());
         EXPECT_EQ(set_value(n + 1, v, Kind::Person, "x", Policy::Always, f.t.slot).error(), unknown());
       }},
      {"changing a value keeps its aliases and taught time",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Anna");
         const auto v = f.value(n, "Anna");
         ASSERT_TRUE(add_value_alias(n, v, "Anni", f.t.slot));
         // The value was taught at 1'700'000'000. Moving the clock on by 100'000'000 seconds makes
         // a fresh time stamp visible in the last check of this case.
         f.t.clock.set_unix(1'800'000'000);
         EXPECT_EQ(set_value(n, v, Kind::Email, "anna@example.org", Policy::Manual, f.t.slot), v);
         const VaultModel m = f.model();
         const VaultValue& value = f.identity(m, n).values.at(0);
         EXPECT_EQ(value.text, "anna@example.org");
         EXPECT_EQ(value.kind, Kind::Email);
         EXPECT_EQ(value.policy, Policy::Manual);
         EXPECT_EQ(value.aliases, std::vector<std::string>{"Anni"});
         EXPECT_EQ(value.taught, 1'700'000'000u);
       }},
      {"value numbers run across identities",
       [](Fixture& f) {
         const auto a = f.entity(EntityKind::Person, "Anna");
         const auto b = f.entity(EntityKind::Person, "Bo");
         const auto first = f.value(a, "Anna");
         EXPECT_EQ(f.value(b, "Bo"), first + 1);
         // The deleted number is not handed out again: Anna's value has `first`, Bo's had `first +
         // 1`, and his next one gets `first + 2`.
         ASSERT_TRUE(delete_value(b, first + 1, f.t.slot));
         EXPECT_EQ(f.value(b, "Bo"), first + 2);
       }},
      {"an alias differing only in composition adds nothing, yet the vault is written",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Jörg");
         const auto v = f.value(n, "J\u00F6rg");
         const std::string before = f.file();
         // The value holds the single character U+00F6 and the alias an "o" followed by the
         // combining mark U+0308, which compose to the same text. The spelling in capitals below
         // does count as a new alias, so case is not folded.
         ASSERT_TRUE(add_value_alias(n, v, "Jo\u0308rg", f.t.slot));
         EXPECT_NE(f.file(), before);
         EXPECT_TRUE(f.identity(f.model(), n).values.at(0).aliases.empty());
         ASSERT_TRUE(add_value_alias(n, v, "JÖRG", f.t.slot));
         EXPECT_EQ(f.identity(f.model(), n).values.at(0).aliases, std::vector<std::string>{"JÖRG"});
         EXPECT_EQ(add_value_alias(n, v, " ", f.t.slot).error(),
                   input_refused("an empty spelling is not a spelling"));
         EXPECT_EQ(add_value_alias(n, v, "", f.t.slot).error(),
                   input_refused("an empty spelling is not a spelling"));
         EXPECT_EQ(add_value_alias(n, v + 1, "x", f.t.slot).error(), unknown());
       }},
      {"removing aliases compares after composition; the value's own text is no alias",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Jörg");
         const auto v = f.value(n, "Jörg");
         ASSERT_TRUE(add_value_alias(n, v, "Joerg", f.t.slot));
         ASSERT_TRUE(add_value_alias(n, v, "J\u00F6rgen", f.t.slot));
         const std::string before = f.file();
         // The value's own text matches the request but is not in the alias list, so nothing is
         // removed and the file stays as it was.
         EXPECT_EQ(remove_value_alias(n, v, "Jörg", f.t.slot).error(), unknown());
         EXPECT_EQ(f.file(), before);
         ASSERT_TRUE(remove_value_alias(n, v, "Jo\u0308rgen", f.t.slot));
         EXPECT_EQ(f.identity(f.model(), n).values.at(0).aliases, std::vector<std::string>{"Joerg"});
       }},
      {"deleting a value releases its remembered spellings where the identity reached",
       [](Fixture& f) {
         // Two identities hold the same text with different reaches, so each deletion can be seen
         // to release the spelling only where its own identity applied.
         const auto everywhere = f.entity(EntityKind::Person, "Anna");
         const auto client = f.entity(EntityKind::Person, "Anna", "p-acme-1");
         const auto a = f.value(everywhere, "Anna Berg");
         const auto b = f.value(client, "Anna Berg");
         f.remember("Anna Berg");
         ASSERT_TRUE(delete_value(client, b, f.t.slot));
         EXPECT_EQ(f.reaches_of("Anna Berg"),
                   std::vector<ExemptionReach>{exemption_reach::Profile{"p-acme-1"}});
         ASSERT_TRUE(delete_value(everywhere, a, f.t.slot));
         // The reaches stand in the order of the deletions. The wider one is added beside the
         // profile's and does not replace it.
         const std::vector<ExemptionReach> both{exemption_reach::Profile{"p-acme-1"},
                                                exemption_reach::Everywhere{}};
         EXPECT_EQ(f.reaches_of("Anna Berg"), both);
         // The same spelling again in the same reach adds nothing more.
         const auto again = f.value(everywhere, "Anna Berg");
         ASSERT_TRUE(delete_value(everywhere, again, f.t.slot));
         EXPECT_EQ(f.reaches_of("Anna Berg"), both);
         EXPECT_EQ(delete_value(everywhere, again, f.t.slot).error(), unknown());
       }},
      {"deleting an identity releases every spelling of its values",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Anna", "p-acme-1");
         const auto v = f.value(n, "Anna Berg");
         ASSERT_TRUE(add_value_alias(n, v, "A. Berg", f.t.slot));
         // The remembered spelling is the alias and not the value's text, so the deletion has to
         // go through the aliases as well.
         f.remember("A. Berg");
         ASSERT_TRUE(delete_entity(n, f.t.slot));
         EXPECT_TRUE(f.model().identities.empty());
         EXPECT_EQ(f.reaches_of("A. Berg"),
                   std::vector<ExemptionReach>{exemption_reach::Profile{"p-acme-1"}});
         EXPECT_EQ(delete_entity(n, f.t.slot).error(), unknown());
       }},
      {"removing an alias releases it",
       [](Fixture& f) {
         const auto n = f.entity(EntityKind::Person, "Anna");
         const auto v = f.value(n, "Anna Berg");
         ASSERT_TRUE(add_value_alias(n, v, "A. Berg", f.t.slot));
         f.remember("A. Berg");
         ASSERT_TRUE(remove_value_alias(n, v, "A. Berg", f.t.slot));
         EXPECT_EQ(f.reaches_of("A. Berg"), std::vector<ExemptionReach>{exemption_reach::Everywhere{}});
       }},
      {"teaching a value twice for a scope adds it once, for another scope again",
       [](Fixture& f) {
         // The first two rounds teach "Berg" without a profile and must leave one value in one
         // identity. The third names a profile and must make a second identity with a value of its
         // own.
         for (auto profile : {std::optional<std::string>(), std::optional<std::string>(),
                              std::optional<std::string>("p-acme-1")})
           ASSERT_TRUE(f.t.step([&](Store& s) {
             return teach_value_in_vault(s.vault, "Berg", profile, Kind::Person);
           }));
         const VaultModel m = f.model();
         ASSERT_EQ(m.identities.size(), 2u);
         EXPECT_EQ(m.identities[0].name, "Learned from your documents");
         EXPECT_EQ(m.identities[0].entity_kind, EntityKind::Custom);
         EXPECT_EQ(m.identities[0].values.size(), 1u);
         EXPECT_EQ(m.identities[1].name, "Learned from this client's documents");
         EXPECT_EQ(m.identities[1].profile, "p-acme-1");
         ASSERT_EQ(m.identities[1].values.size(), 1u);
         EXPECT_EQ(m.identities[1].values[0].policy, Policy::Always);
         EXPECT_EQ(m.identities[1].values[0].taught, 1'700'000'000u);
       }},
      {"a renamed learned identity makes way for a new one",
       [](Fixture& f) {
         auto teach = [&](const char* text) {
           return f.t.step([&](Store& s) {
             return teach_value_in_vault(s.vault, text, std::nullopt, Kind::Person);
           });
         };
         ASSERT_TRUE(teach("Berg"));
         const auto first = f.model().identities.at(0).number;
         ASSERT_TRUE(rename_entity(first, "Kunden", f.t.slot));
         // The renamed identity is no longer picked as the place for learned values, so "Lund"
         // goes into a new one under the standard name.
         ASSERT_TRUE(teach("Lund"));
         const VaultModel m = f.model();
         ASSERT_EQ(m.identities.size(), 2u);
         EXPECT_EQ(m.identities[1].name, "Learned from your documents");
         EXPECT_EQ(m.identities[1].values.at(0).text, "Lund");
       }},
      {"the reveal label names kind, identity and value, never the value itself",
       [](Fixture& f) {
         // Written straight into the model so that the numbers can be chosen: 7 shows the padding
         // to two digits in "#07", and 123 that a longer number is kept whole.
         f.change([](VaultModel& m) {
           m.identities.push_back({7, EntityKind::Person, "Anna", std::nullopt,
                                   {{12, Kind::Person, Policy::Always, "Anna Berg", {"A. Berg"}, 0, {}}}});
           m.identities.push_back({123, EntityKind::Company, "Firm", std::nullopt,
                                   {{3, Kind::Company, Policy::Always, "Berg AG", {}, 0, {}}}});
         });
         auto reveal = [&](std::uint32_t i, std::uint32_t v) {
           return f.t.step([&](Store& s) { return reveal_value_in_vault(s.vault, i, v, 20000); });
         };
         EXPECT_EQ(reveal(7, 12), (RevealedValue{"PERSON #07 \u00B7 value 12", "Anna Berg",
                                                 {"A. Berg"}, 20000}));
         EXPECT_EQ(reveal(123, 3)->token, "COMPANY #123 \u00B7 value 3");
         // The vault holds the latest reveal, that of identity 123, and no longer that of identity
         // 7. The 20000 passed in are milliseconds, hence an end 20 seconds from now on the test
         // clock.
         f.t.step([&](Store& s) {
           ASSERT_TRUE(s.vault.reveal().has_value());
           EXPECT_EQ(s.vault.reveal()->identity, 123u);
           EXPECT_EQ(s.vault.reveal()->until, f.t.clock.monotonic_now() + 20s);
         });
         // Value 3 exists, but under identity 123; value 12 exists, but under identity 7. Both
         // numbers have to belong together.
         EXPECT_EQ(reveal(7, 3).error(), unknown());
         EXPECT_EQ(reveal(8, 12).error(), unknown());
       }},
      {"a spelling leads to the first value that has it",
       [](Fixture& f) {
         const auto a = f.entity(EntityKind::Person, "Anna", "p-acme-1");
         const auto v = f.value(a, "Anna Berg");
         ASSERT_TRUE(add_value_alias(a, v, "A. Berg", f.t.slot));
         // "A. Berg" is now an alias of the first value and the text of a second one. The lookup
         // returns the numbers of the first, so an alias is not passed over for a later exact
         // text.
         f.value(f.entity(EntityKind::Person, "Other"), "A. Berg");
         auto spellings = [&](const char* text) {
           return f.t.step([&](Store& s) { return value_spellings_in_vault(s.vault, text); });
         };
         EXPECT_EQ(spellings("A. Berg").value(), (ValueSpellings{{"A. Berg"}, 1'700'000'000, a, v, true}));
         // A spelling that differs in case is not found, and that is a success holding no value,
         // not an error.
         EXPECT_EQ(spellings("a. berg").value(), std::nullopt);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built after the trace is set, so a failure in the fixture's own setup also names the case.
    // An ASSERT inside a case leaves only that case's function, and the loop goes on.
    Fixture f;
    c.run(f);
  }
}

// Uses an identity and a value that exist, so the lock is the only reason left for a refusal. The
// revision is read before locking and the file after it: the revision may then rise by exactly
// one, and any write by a refused call would show in the bytes.
TEST(Entities, EveryOperationNeedsTheVaultUnlocked) {
  Fixture f;
  const auto n = f.entity(EntityKind::Person, "Anna");
  const auto v = f.value(n, "Anna Berg");
  const std::uint32_t revision = store_revision(f.t.slot);
  vault_lock(f.t.slot);
  const std::string before = f.file();
  const ApiError locked = api_error::VaultLocked{};
  auto& slot = f.t.slot;
  EXPECT_EQ(create_entity(EntityKind::Client, "x", std::nullopt, slot).error(), locked);
  EXPECT_EQ(rename_entity(n, "x", slot).error(), locked);
  EXPECT_EQ(move_entity(n, std::nullopt, slot).error(), locked);
  EXPECT_EQ(delete_entity(n, slot).error(), locked);
  EXPECT_EQ(set_value(n, v, Kind::Person, "x", Policy::Always, slot).error(), locked);
  EXPECT_EQ(delete_value(n, v, slot).error(), locked);
  EXPECT_EQ(add_value_alias(n, v, "x", slot).error(), locked);
  EXPECT_EQ(remove_value_alias(n, v, "x", slot).error(), locked);
  EXPECT_EQ(f.t.step([&](Store& s) { return reveal_value_in_vault(s.vault, n, v, 1000); }).error(),
            locked);
  EXPECT_EQ(f.file(), before);
  EXPECT_EQ(store_revision(slot), revision + 1);  // the lock's raise only
}

}  // namespace
}  // namespace quillet
