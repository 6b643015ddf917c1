/*
 * Checks changing how an open document is read, by language pack or by profile. Each test opens a
 * document, in two of them places protections straight into the Bench, and then runs the switch.
 * An accepted switch also rescans, so the checks cover both the returned report and a fresh copy
 * of the Bench. A refused pack must leave pack and revision as they were.
 */
#include "ops/document/switch_reading.h"

#include "ops/store.h"
#include "ops/document/protections.h"
#include "ops/document/scanning.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

TEST(SwitchPack, RefusesACodeThisBuildDoesNotKnowBeforeAnythingChanges) {
  TestStore t;
  const auto n = open_text(t, "Hallo Welt.");
  // Letter case counts: "DE" is refused here although the next test switches to "de".
  for (const char* code : {"DE", "xx", ""}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(switch_pack(t.slot, n, code).error(),
              not_found(std::string("\u00AB") + code + "\u00BB is not a language this build knows"));
  }
  EXPECT_EQ(bench_of(t, n).pack, "en");
  EXPECT_EQ(bench_of(t, n).revision, 1u);
  EXPECT_EQ(switch_pack(t.slot, 9, "de").error(), invalid_session());
}

TEST(SwitchPack, APlaceTheNewPackNoLongerFindsIsCountedOnce) {
  TestStore t;
  const auto n = open_text(t, "Wir treffen uns am Montag.");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // 19..25 is "Montag". Its source is the language pack and the user did not decide it, so a
    // scan that no longer finds it can flag it.
    protect_span(b, 19, 25, ProtectAs{Kind::Custom, Scope::Conversation, Source::LanguagePack, "de:x", 1, false});
  });
  const auto first = switch_pack(t.slot, n, "de");
  ASSERT_TRUE(first.has_value()) << first.error().describe();
  EXPECT_EQ(first->missed, 1u);
  EXPECT_EQ(first->revision, 2u);
  EXPECT_EQ(bench_of(t, n).pack, "de");
  // The place stays protected and is only flagged. A place already flagged is not counted again,
  // hence the 0 after the second switch.
  EXPECT_TRUE(bench_of(t, n).protections[0].missed_by_last_scan);

  const auto again = switch_pack(t.slot, n, "fr");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->missed, 0u);
  EXPECT_EQ(again->revision, 3u);
  EXPECT_EQ(bench_of(t, n).protections.size(), 1u);
  EXPECT_EQ(bench_of(t, n).scan_origin, ScanOrigin::NotScanned);
}

TEST(SwitchProfile, AnUnknownIdScansWithThePackAloneAndCountsTokensBefore) {
  TestStore t;
  t.create_vault();
  t.teach([](VaultModel& m) { m.profiles.push_back({"acme", "Acme", {"de"}}); });
  const auto n = open_text(t, "Anna and Anna met Bob.");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    protect_span(b, 0, 4, ProtectAs{.act = 1});
    protect_span(b, 9, 13, ProtectAs{.act = 1});
    protect_span(b, 18, 21, ProtectAs{.act = 1});
  });
  const auto switched = switch_profile(t.slot, n, "nobody");
  ASSERT_TRUE(switched.has_value()) << switched.error().describe();
  // Three places but two values: both places of "Anna" share one token and "Bob" has the other.
  EXPECT_EQ(switched->tokens, 2u);
  // the scan, then its tokens renamed into the conversation begun to keep it
  EXPECT_EQ(switched->revision, 3u);
  const Bench b = bench_of(t, n);
  EXPECT_EQ(b.profile, "nobody");
  // Only the document's own pack remains; the "de" taught with "acme" plays no part.
  EXPECT_EQ(t.slot.run([&](Store& s) { return scan_languages(s.vault, b); }), std::vector<std::string>{"en"});

  ASSERT_TRUE(switch_profile(t.slot, n, std::nullopt).has_value());
  EXPECT_FALSE(bench_of(t, n).profile);
  EXPECT_EQ(switch_profile(t.slot, 9, "acme").error(), invalid_session());
}

}  // namespace
}  // namespace quillet
