/*
 * Checks how the hits of a scan are merged into a document and what is reported afterwards.
 * merge_scan turns sure hits into protections at the whole-word places of their text, records
 * findings with running numbers, and returns how many protections were newly missed. scan_report
 * and list_findings read the outcome, and the scan operation runs the whole on a stored document.
 * Protections, findings, the user's decisions and the numbering carry over in the bench from one
 * merge to the next, so tests with several merges depend on their order.
 */
#include "ops/document/scanning.h"

#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/document/protections.h"
#include "support/bench_builder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

constexpr MarkState kProtect = MarkState::Protected;
constexpr MarkState kSuggest = MarkState::Suggested;

// The rule name ends up as the reason of a protection, and the fixed "why" as the reason of a
// listed finding, so the tests can tell the two apart.
ScanHit hit(std::uint64_t start, std::uint64_t end, MarkState state, Kind kind = Kind::Person,
            std::string rule = "de:name", Source source = Source::LanguagePack) {
  return detector_hit(std::move(rule), "why", start, end, state, source, kind);
}

struct At {
  std::size_t start, end;
  bool operator==(const At&) const = default;
};
struct FoundAt {
  std::size_t start, end;
  MarkState state;
  std::uint32_t number;
  bool operator==(const FoundAt&) const = default;
};

std::vector<At> protected_places(const Bench& bench) {
  std::vector<At> out;
  for (const auto& p : bench.protections) out.push_back({p.start, p.end});
  return out;
}

std::vector<FoundAt> findings_of(const Bench& bench) {
  std::vector<FoundAt> out;
  for (const auto& f : bench.findings) out.push_back({f.start, f.end, f.state, f.number});
  return out;
}

TEST(MergeScan, TheMergesEdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> not_sensitive;
    std::vector<ScanHit> hits;
    std::vector<At> protections;
    std::vector<FoundAt> findings;
  };
  // In the first case the hit is ANNA at 9 to 13. Anna at 0 to 4 is protected too, because case is
  // ignored, while Annaberg is not, because only whole words count; the finding is the hit alone.
  // With two hits of one place, the earlier suggestion holds it, so the later sure hit protects
  // nothing. In Müller the ü is bytes 1 and 2, so the first range ends inside it, the second
  // passes the end at 7 and the third is empty.
  const Case cases[] = {
      {"a sure hit protects every whole-word place of its text and becomes a protected finding",
       "Anna und ANNA, Annaberg", {}, {hit(9, 13, kProtect)}, {{0, 4}, {9, 13}},
       {{9, 13, kProtect, 1}}},
      {"a sure hit inside a longer word protects the other places and leaves no finding",
       "Annaberg und Anna", {}, {hit(0, 4, kProtect)}, {{13, 17}}, {}},
      {"two hits of one place: the first is the finding", "Anna", {},
       {hit(0, 4, kSuggest), hit(0, 4, kProtect, Kind::Company)}, {}, {{0, 4, kSuggest, 1}}},
      {"a place a hit of another kind holds stays clear", "Berg, Berg", {},
       {hit(0, 4, kProtect), hit(6, 10, kSuggest, Kind::Company)}, {{0, 4}},
       {{0, 4, kProtect, 1}, {6, 10, kSuggest, 2}}},
      {"a suggestion another hit's places now cover is protected", "Anna und Anna", {},
       {hit(0, 4, kSuggest), hit(9, 13, kProtect)}, {{0, 4}, {9, 13}},
       {{0, 4, kProtect, 1}, {9, 13, kProtect, 2}}},
      {"a hit over a protection made earlier in the scan is a protected finding",
       "Anna Anna", {}, {hit(0, 4, kProtect), hit(5, 9, kSuggest, Kind::Person, "name-shape")},
       {{0, 4}, {5, 9}}, {{0, 4, kProtect, 1}, {5, 9, kProtect, 2}}},
      {"a text declared not sensitive is skipped wherever it stands, in its own case only",
       "Jo\u0308rg und J\u00F6rg und J\u00D6RG", {"J\u00F6rg"},
       {hit(0, 6, kSuggest), hit(11, 16, kProtect), hit(21, 26, kSuggest)}, {}, {{21, 26, kSuggest, 1}}},
      {"a hit with a broken range is skipped", "M\u00FCller", {},
       {hit(0, 2, kSuggest), hit(3, 9, kProtect), hit(4, 4, kSuggest)}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bench = testing::bench_with_text(c.text);
    bench.not_sensitive_texts = c.not_sensitive;
    // No protection stood in the text before the scan, so none can have been missed.
    EXPECT_EQ(merge_scan(bench, c.hits), 0u);
    EXPECT_EQ(protected_places(bench), c.protections);
    EXPECT_EQ(findings_of(bench), c.findings);
    // A scan uses up one act even where it protects nothing, as with the broken ranges; the
    // protections it makes share that act.
    EXPECT_EQ(bench.next_act, 2u);
    for (const auto& p : bench.protections) EXPECT_EQ(p.act, 1u);
  }
}

TEST(MergeScan, ASecondScanKeepsPlacesAndAnswersAndRenumbersWhatWaits) {
  auto bench = testing::bench_with_text("Anna Berg mailt anna@example.org");
  const std::vector<ScanHit> hits = {hit(0, 9, kSuggest), hit(16, 32, kProtect, Kind::Email, "email", Source::GeneralRule)};
  merge_scan(bench, hits);
  const auto first_protections = bench.protections;
  EXPECT_EQ(findings_of(bench), (std::vector<FoundAt>{{0, 9, kSuggest, 1}, {16, 32, kProtect, 2}}));

  merge_scan(bench, hits);
  EXPECT_EQ(bench.protections, first_protections);  // nothing new, nothing lost
  // Undecided findings are made again by each merge, so they take the next free numbers, 3 and 4,
  // although the places are the same.
  EXPECT_EQ(findings_of(bench), (std::vector<FoundAt>{{0, 9, kSuggest, 3}, {16, 32, kProtect, 4}}));

  bench.findings[0].decided_by_you = true;  // the user said: keep it waiting
  merge_scan(bench, hits);
  // The decided finding keeps number 3, so just one new number, 5, is handed out.
  EXPECT_EQ(findings_of(bench), (std::vector<FoundAt>{{0, 9, kSuggest, 3}, {16, 32, kProtect, 5}}));
  EXPECT_EQ(bench.next_act, 4u);
  EXPECT_EQ(bench.revision, 3u + 3u);
}

TEST(MergeScan, ProtectionsNoHitLiesOnAreFlaggedOnce) {
  auto bench = testing::bench_with_text("Anna Berg");
  ASSERT_TRUE(protect_span(bench, 0, 4, {Kind::Person, Scope::Conversation, Source::Vault, "vault:x", 1, false}));
  ASSERT_TRUE(protect_span(bench, 5, 9, {Kind::Person, Scope::Once, Source::ByHand, "selected by you", 1, true}));
  struct Step {
    const char* name;
    std::vector<ScanHit> hits;
    std::uint32_t flagged;
    bool first_missed;
  };
  // The steps share one bench, so each starts from the flag the step before left. In the second,
  // the hit covers just 0 to 3 of the protection at 0 to 4, which is not enough to clear it. The
  // return value counts changes from found to missed, so a place that is still missing adds
  // nothing.
  const Step steps[] = {
      {"no hit: the scanner's place is flagged, the hand's never", {}, 1, true},
      {"still no hit: not counted again", {hit(0, 3, kProtect)}, 0, true},
      {"found again: cleared", {hit(0, 4, kSuggest, Kind::Person, "de:name")}, 0, false},
      {"lost again: flagged again", {}, 1, true},
      {"two hits on it: cleared by the first",
       {hit(0, 4, kSuggest, Kind::Person, "de:first"), hit(0, 4, kSuggest, Kind::Person, "de:second")}, 0, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(merge_scan(bench, s.hits), s.flagged);
    EXPECT_EQ(bench.protections[0].missed_by_last_scan, s.first_missed);
    EXPECT_FALSE(bench.protections[1].missed_by_last_scan);
  }
  // The hit that found it again gave it its own source and rule: the first
  // of the hits at its place.
  EXPECT_EQ(bench.protections[0].source, Source::LanguagePack);
  EXPECT_EQ(bench.protections[0].reason, "de:first");
  EXPECT_EQ(bench.protections[1].reason, "selected by you");
}

TEST(ScanReport, CountsFindingsAndLayersBySource) {
  auto bench = testing::bench_with_text("a1 b2 c3 d4");
  bench.pack = "sv";
  const ProtectAs general{Kind::Iban, Scope::Conversation, Source::GeneralRule, "iban", 1, false};
  ProtectAs pack = general;
  pack.source = Source::LanguagePack;
  ASSERT_TRUE(protect_span(bench, 0, 2, general));
  ASSERT_TRUE(protect_span(bench, 3, 5, pack));
  ASSERT_TRUE(protect_span(bench, 6, 8, pack));
  // A protection in the request, from a source that no protection of the text has: if it were
  // counted, a Vault layer would appear in the report.
  bench.request_protections.push_back({"__Q_AB12_IBAN_1A2B__", 0, 1, "r", 0, false, false, Scope::Once, Source::Vault});
  bench.findings = {{.state = kProtect}, {.state = kSuggest}, {.state = kSuggest}};
  bench.normal_words = 7;
  const ScanReport report = scan_report(bench, VaultState::Locked);
  EXPECT_EQ(report.protected_findings, 1u);
  EXPECT_EQ(report.waiting_findings, 2u);
  EXPECT_EQ(report.normal_words, 7u);
  // The language layer carries the name of the bench's pack; the layer of general rules leaves it
  // empty.
  EXPECT_EQ(report.layers, (std::vector<LayerCount>{{Source::GeneralRule, "", 1}, {Source::LanguagePack, "sv", 2}}));
  EXPECT_EQ(report.vault_state, VaultState::Locked);
}

TEST(CountNormalWords, WordsNoHitTouches) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ScanHit> hits;
    std::uint32_t words;
  };
  // The hit 2 to 7 cuts into eins (0 to 4) and zwei (5 to 9), so partial contact is enough to drop
  // a word; 4 to 5 is just the space between and drops none. The no-break space separates words as
  // the tab does.
  const Case cases[] = {
      {"no hits", " eins\tzwei\u00A0drei \n", {}, 3},
      {"a hit over two words", "eins zwei drei", {hit(2, 7, kProtect)}, 1},
      {"a hit touching a word's edge only", "eins zwei", {hit(4, 5, kProtect)}, 2},
      {"hits out of order", "a b c d", {hit(6, 7, kProtect), hit(0, 1, kProtect)}, 2},
      {"empty text", "", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_normal_words(c.text, c.hits), c.words);
  }
}

TEST(SpanIsDismissed, NormalFormsCompareButNotCase) {
  auto bench = testing::bench_with_text("Jo\u0308rg J\u00F6rg JÖRG");
  bench.not_sensitive_texts = {"J\u00F6rg"};
  // Six bytes decomposed here and five composed on the next line, yet both match the one stored
  // spelling.
  EXPECT_TRUE(span_is_dismissed(bench, 0, 6));
  EXPECT_TRUE(span_is_dismissed(bench, 7, 12));
  EXPECT_FALSE(span_is_dismissed(bench, 13, 18));
  EXPECT_FALSE(span_is_dismissed(bench, 0, 3));   // inside the combining mark
  EXPECT_FALSE(span_is_dismissed(bench, 7, 40));  // past the text
}

TEST(Scan, TheOperationScansPersistsAndCounts) {
  testing::TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  // The document is open but has no text. Both failing calls must leave the revisions where
  // opening the session put them.
  EXPECT_EQ(scan(t.slot, n).error(), ApiError(api_error::NothingToSend{}));
  EXPECT_EQ(scan(t.slot, 9).error(), invalid_session());
  EXPECT_EQ(session_revision(t.slot, n), 1u);
  EXPECT_EQ(store_revision(t.slot), 1u);

  ASSERT_TRUE(import_text(t.slot, n, "IBAN DE89 3704 0044 0532 0130 00").has_value());
  t.slot.run([&](Store& s) { EXPECT_EQ(s.open_documents.at(n).scan_origin, ScanOrigin::OnImport); });
  // Taken after the import, which has scanned once already; the rescan has to raise the revision
  // by one even though the text has not changed.
  const auto before = store_revision(t.slot);
  const auto report = scan(t.slot, n);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->protected_findings, 1u);
  EXPECT_EQ(report->waiting_findings, 0u);
  // The word IBAN; the number with its spaces is one hit, so none of its groups counts.
  EXPECT_EQ(report->normal_words, 1u);
  EXPECT_EQ(report->layers, (std::vector<LayerCount>{{Source::GeneralRule, "", 1}}));
  EXPECT_EQ(report->vault_state, VaultState::Absent);
  EXPECT_EQ(store_revision(t.slot), before + 1);
  t.slot.run([&](Store& s) { EXPECT_EQ(s.open_documents.at(n).scan_origin, ScanOrigin::Rescan); });
}

TEST(ScanLanguages, ThePackThenTheProfilesLanguagesWhileUnlocked) {
  testing::TestStore t;
  t.create_vault();
  t.teach([](VaultModel& m) { m.profiles = {{"p-a", "A", {"sv", "de", "en"}}}; });
  t.slot.run([](Store& s) {
    Bench bench;
    bench.pack = "de";
    EXPECT_EQ(scan_languages(s.vault, bench), (std::vector<std::string>{"de"}));
    bench.profile = "p-a";
    // The pack's de comes first and is not repeated from the profile; sv and en keep the profile's
    // order.
    EXPECT_EQ(scan_languages(s.vault, bench), (std::vector<std::string>{"de", "sv", "en"}));
    bench.profile = "p-a ";  // ids compare byte for byte
    EXPECT_EQ(scan_languages(s.vault, bench), (std::vector<std::string>{"de"}));
    // Restores the id that matched, so that only the lock can explain the missing languages.
    bench.profile = "p-a";
    s.vault.lock_vault();
    EXPECT_EQ(scan_languages(s.vault, bench), (std::vector<std::string>{"de"}));
  });
}

TEST(ListFindings, UnitsPlacesAndHowOftenTheSameFindingStands) {
  testing::TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    b.text = "\xF0\x9F\x98\x80 Anna, Anna, anna";
    // Bytes 5 to 21 are the second run, which is where the place {1, 2} of the first finding comes
    // from. Byte 4, the space, belongs to neither run.
    b.runs = {{0, 4, 1, 1}, {5, 21, 1, 2}};
    // The emoji's hit comes last though it stands first in the text: the list keeps the order of
    // the hits, so it is entry 3 below.
    merge_scan(b, {hit(5, 9, kSuggest), hit(11, 15, kSuggest), hit(17, 21, kSuggest), hit(0, 4, kSuggest, Kind::Custom)});
  });
  const auto findings = list_findings(t.slot, n);
  ASSERT_TRUE(findings.has_value());
  ASSERT_EQ(findings->size(), 4u);
  // The emoji takes two units but four bytes, so byte 5 is unit 3.
  EXPECT_EQ((*findings)[0].span, (Span{3, 7}));
  EXPECT_EQ((*findings)[0].place_count, 2u);
  EXPECT_EQ((*findings)[1].place_count, 2u);
  EXPECT_EQ((*findings)[2].place_count, 1u);  // another case is another text
  EXPECT_EQ((*findings)[3].span, (Span{0, 2}));
  EXPECT_EQ((*findings)[3].place_count, 1u);
  EXPECT_EQ((*findings)[0].place, (Place{1, 2}));
  EXPECT_EQ((*findings)[0].reason, "why");
  EXPECT_EQ((*findings)[0].id, 1u);
  EXPECT_EQ(list_findings(t.slot, n + 1).error(), invalid_session());
}

}  // namespace
}  // namespace quillet
