// The four snapshots on the wire, byte for byte from their layouts, and as
// the api builds them.
#include "records/all_records.h"

#include "api/api.h"
#include "record_test_support.h"
#include "support/bench_builder.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillet {
namespace {

// This mark sits in both the document and the entered text of the small workspace, so its bytes
// are spliced into the expected hex twice. They show conventions the other records here share:
// numbers and enums take four bytes with the low byte first, flags and presence bytes take one,
// and a text is its length followed by its characters.
const Mark kMark{{0, 2}, MarkState::Protected, "T", Kind::Person, Source::GeneralRule, false, "r",
                 Place{1, 1}};
// span 0..2, protected, token "T", person, general rule, not by you, "r", page 1 paragraph 1
const std::string kMarkHex = wire({"00 00 00 00 02 00 00 00", "00 00 00 00", "01", str("T"),
                                   "00 00 00 00", "00 00 00 00", "00", str("r"),
                                   "01 01 00 00 00 01 00 00 00"});

// A two-letter document "Al" with one protected place, its finding, its
// token, one answer, and a payload that crosses a page.
WorkspaceSnapshot small_workspace() {
  // The leading numbers 5, 2 and 3 differ, so two of them written in the wrong order would change
  // the bytes. Fields left unset still reach the wire: the two zero counts between
  // `protected_automatically` and `normal` in the expected hex come from defaults.
  WorkspaceSnapshot s;
  s.revision = 5;
  s.session = 2;
  s.profile = "p";
  s.document_revision = 3;
  s.scan_origin = ScanOrigin::OnImport;
  s.protected_automatically = 1;
  s.normal = 2;
  s.token_count = 1;
  s.can_undo = true;
  s.findings = {Finding{1, {0, 2}, Kind::Person, Source::GeneralRule, false, "x",
                        MarkState::Protected, {}, std::nullopt, 1}};
  s.document = DocumentView{"Al", {kMark}, "a.txt", DocumentKind::Txt, 2};
  s.tokens = {TokenRow{"T", Kind::Person, Scope::Conversation, Source::GeneralRule, false, "r"}};
  PayloadView view;
  view.text = "T\fx";
  view.tokens = 1;
  // The edge is an offset into the text: in "T\fx" the token is at 0, the form feed at 1, and page
  // 2 begins with the x at 2.
  view.page_edges = {{2, 2}};
  view.kind_tallies = {{Kind::Person, 1}};
  s.payload = view;
  // The handle repeats the session (2) and the document revision (3) set above, which ties payload
  // 7 to exactly this state of the document.
  s.payload_handle = PayloadHandle{7, 2, 3};
  s.vault_state = VaultState::Unlocked;
  s.answers = {4};
  s.question = EnteredText{"Al", 2, {kMark}};
  s.pack = "de";
  return s;
}

// Stops where the optional last error begins, because that is where the two workspace cases part.
// A case appends either 00 or 01 with the error, and then the pack. A field added to the workspace
// record before that point has to be added here.
const std::string kSmallWorkspaceUpToLastError = wire({
    "05 00 00 00", "02 00 00 00", "01", str("p"), "03 00 00 00",
    "01 00 00 00",                                            // on import
    "01 00 00 00", "00 00 00 00", "00 00 00 00", "02 00 00 00", "01 00 00 00", "01",
    // one finding: number 1, 0..2, person, general rule, not answered, "x",
    // protected, no claimants, no place, one of its spelling
    "01 00 00 00", "01 00 00 00", "00 00 00 00 02 00 00 00", "00 00 00 00", "00 00 00 00", "00",
    str("x"), "00 00 00 00", "00 00 00 00", "00", "01 00 00 00",
    // the document: "Al", one mark, "a.txt", txt, two pages
    str("Al"), "01 00 00 00", kMarkHex, str("a.txt"), "00 00 00 00", "02 00 00 00",
    // one token row: "T", person, conversation, general rule, not by you, "r"
    "01 00 00 00", str("T"), "00 00 00 00", "01 00 00 00", "00 00 00 00", "00", str("r"),
    // the payload: one token, none waiting, a page edge at 2 before page 2,
    // one person, no conversation, no answer page
    "01", str("T\fx"), "01 00 00 00", "00 00 00 00", "01 00 00 00", "02 00 00 00 02 00 00 00",
    "01 00 00 00", "00 00 00 00 01 00 00 00", "00", "00",
    // its handle: payload 7 of document 2 at revision 3
    "01", "07 00 00 00 02 00 00 00 03 00 00 00",
    "02 00 00 00",                                            // unlocked
    "01 00 00 00", "04 00 00 00",                             // answer 4
    str("Al"), "02 00 00 00", "01 00 00 00", kMarkHex,        // entered text
});

TEST(SnapshotRecords, WriteTheGoldenBytes) {
  // Each entry pairs a function that encodes a record with the hex worked out by hand from its
  // layout. The expected side never goes through the encoder, so a change of layout shows up as a
  // difference instead of changing both sides together.
  const GoldenCase cases[] = {
      {"a small workspace",
       [](auto& out) { encode_workspace_snapshot(out, small_workspace()); },
       wire({kSmallWorkspaceUpToLastError, "00", str("de")})},
      {"a workspace whose payload was refused",
       [](auto& out) {
         // A refused payload leaves neither text nor handle, so both are reset before the trouble
         // is set. The rest stays as in the first case, which limits the difference on the wire to
         // those three places.
         WorkspaceSnapshot s = small_workspace();
         s.payload.reset();
         s.payload_handle.reset();
         s.trouble = payload_refused("r");
         encode_workspace_snapshot(out, s);
       },
       [] {
         // The expected bytes are derived from the shared prefix by cutting out the payload and
         // its handle. `with_payload` has to match that stretch of the prefix character for
         // character, spaces included. If the two drift apart, `find` gives npos and `replace`
         // throws.
         std::string hex = kSmallWorkspaceUpToLastError;
         const std::string with_payload =
             wire({"01", str("T\fx"), "01 00 00 00", "00 00 00 00", "01 00 00 00",
                   "02 00 00 00 02 00 00 00", "01 00 00 00", "00 00 00 00 01 00 00 00", "00",
                   "00", "01", "07 00 00 00 02 00 00 00 03 00 00 00"});
         // Two absence bytes take the place of the cut: one for the payload, one for its handle.
         hex.replace(hex.find(with_payload), with_payload.size(), "00 00");
         // Here the last error is present: its tag is 0x13, which is 19, followed by the reason
         // "r". The pack still comes last.
         return wire({hex, "01", "13 00 00 00", str("r"), str("de")});
       }()},
      {"home of a locked vault",
       [](auto& out) {
         // Only a few fields are set, so this case also pins defaults. The settings go out as
         // 0x32, 0x14 and 0x0F, that is 50, 20 and 15, with "de" and "en", and the provider list
         // as a bare zero count.
         HomeSnapshot s;
         s.revision = 9;
         s.vault_state = VaultState::Locked;
         s.packs = {PackRow{"de-DE", "Deutsch", "de", "1", {"IBAN"}, "a", 2, 3}};
         s.kinds = {KindRow{Kind::Client, "Client", false}};
         encode_home_snapshot(out, s);
       },
       wire({"09 00 00 00", "01 00 00 00", "00 00 00 00", "00 00 00 00", "00 00 00 00",
             "01 00 00 00", str("de-DE"), str("Deutsch"), str("de"), str("1"), "01 00 00 00",
             str("IBAN"), str("a"), "02 00 00 00", "03 00 00 00",
             "00 00 00 00",  // no providers
             // default settings, no data directory
             "32 00 00 00", "01 01 00 01", "14 00 00 00", "0F 00 00 00", str("de"), str("en"),
             "00", "00", "00",
             "01 00 00 00", "0C 00 00 00", str("Client"), "00"})},
      {"vault with one value",
       [](auto& out) {
         // The 1 before the note "n" is written in eight bytes, while the counts and numbers
         // around it take four. The profile and the value after the kind are absent and cost one
         // zero byte each.
         VaultSnapshot s;
         s.revision = 4;
         s.vault_state = VaultState::Unlocked;
         s.identities = 1;
         s.values = 1;
         s.profiles = {ProfileRow{"p-a-1", "A", {"sv"}}};
         s.taught_values = {TaughtValueRow{3, "Ann", 8, Kind::Email, std::nullopt, std::nullopt, 0,
                                           1, "n", KnowledgeSource::UserTaughtValue}};
         s.has_values = true;
         s.protected_words = 6;
         encode_vault_snapshot(out, s);
       },
       wire({"04 00 00 00", "02 00 00 00", "01 00 00 00", "01 00 00 00",
             "01 00 00 00", str("p-a-1"), str("A"), "01 00 00 00", str("sv"),
             "01 00 00 00", "03 00 00 00", str("Ann"), "08 00 00 00", "02 00 00 00", "00", "00",
             "00 00 00 00", "01 00 00 00 00 00 00 00", str("n"), "01 00 00 00",
             "01", "06 00 00 00"})},
      {"privacy rules of a profile",
       [](auto& out) {
         // The exception has no profile and the label rule has one, so both forms of the optional
         // are covered: a single 00 in the first, 01 and the text in the second.
         PrivacyRulesSnapshot s;
         s.revision = 3;
         s.profile = "p";
         s.taught_exceptions = {TaughtExceptionRow{5, "Bank", Kind::Company, std::nullopt,
                                                   std::nullopt, 1, "n",
                                                   KnowledgeSource::UserException}};
         s.label_rules = {LabelRuleRow{2, "Kto", Kind::Account, "p", "P", 1}};
         s.rule_sets = {RuleSetRow{"sv", "Svenska (SV)", 20}};
         s.profile_languages = {"sv"};
         encode_privacy_rules_snapshot(out, s);
       },
       wire({"03 00 00 00", "01", str("p"), "00 00 00 00",
             "01 00 00 00", "05 00 00 00", str("Bank"), "01 00 00 00", "00", "00",
             "01 00 00 00 00 00 00 00", str("n"), "02 00 00 00",
             "01 00 00 00", "02 00 00 00", str("Kto"), "06 00 00 00", "01", str("p"), "01",
             str("P"), "01 00 00 00 00 00 00 00",
             "01 00 00 00", str("sv"), str("Svenska (SV)"), "14 00 00 00",
             "01 00 00 00", str("sv"), "01"})},
  };
  expect_golden(cases);
}

// Encodes a snapshot the api built from a live store instead of one filled in by hand. Only the
// end of the record is compared, so the test does not depend on the fields before it.
TEST(SnapshotRecords, AWorkspaceWithoutALastErrorHasAZeroByteBeforeItsPack) {
  testing::TestStore t;
  const auto n = testing::open_text(t, "");
  // The document is opened empty and gets its text and its protected name directly in the store,
  // inside one step, before the snapshot is taken.
  t.step([&](Store& s) {
    Bench& bench = s.open_documents.at(n);
    bench.text = "Ring Anna.";
    testing::protect_text(bench, "Anna");
  });
  const auto snap = api::workspace_snapshot(n, t.slot);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  // Has to hold before the bytes are looked at: with trouble present, the byte before the pack
  // would belong to the error text.
  ASSERT_FALSE(snap->trouble.has_value());
  WireSerializer out;
  encode_workspace_snapshot(out, *snap);
  // No last error, then the pack the document is read with: "en".
  const std::vector<std::byte> tail{std::byte{0}, std::byte{2}, std::byte{0}, std::byte{0},
                                    std::byte{0}, std::byte{'e'}, std::byte{'n'}};
  // Must stop the test on failure, since the next line steps back seven bytes from the end and
  // would leave a shorter buffer.
  ASSERT_GE(out.bytes().size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), out.bytes().end() - static_cast<std::ptrdiff_t>(tail.size())));
}

TEST(SnapshotRecords, ALockedVaultGivesZeroCountsAndEmptyListsOnTheWire) {
  testing::TestStore t;
  // A profile is created before locking so that there is something to withhold. With an empty
  // vault, zero counts would prove nothing.
  t.create_vault();
  ASSERT_TRUE(api::create_profile("Acme", std::nullopt, t.slot).has_value());
  ASSERT_TRUE(api::vault_lock(t.slot).has_value());
  const auto vault = api::vault_snapshot(t.slot);
  ASSERT_TRUE(vault.has_value()) << vault.error().describe();
  // The revision is taken from the snapshot because the steps above determine it. After it come
  // state 1 for locked, two zero counts, two empty lists, the flag for values as 00 and zero
  // protected words.
  EXPECT_EQ(encoded([&](auto& out) { encode_vault_snapshot(out, *vault); }),
            wire({num(vault->revision), "01 00 00 00", "00 00 00 00", "00 00 00 00",
                  "00 00 00 00", "00 00 00 00", "00", "00 00 00 00"}));
  const auto home = api::home_snapshot(t.slot);
  ASSERT_TRUE(home.has_value()) << home.error().describe();
  // Compared only up to the three zero counts; the tables behind them do not depend on the lock
  // being tested here.
  EXPECT_TRUE(encoded([&](auto& out) { encode_home_snapshot(out, *home); })
                  .starts_with(wire({num(home->revision), "01 00 00 00", "00 00 00 00",
                                     "00 00 00 00", "00 00 00 00"})));
}

}  // namespace
}  // namespace quillet
