/*
 * Checks what answering a waiting finding does to a document. Most tests place findings by hand on
 * one short text, answer through answer_finding and compare the findings, protections, counters
 * and revisions afterwards. An answer spreads to the waiting findings with the same spelling and
 * kind, while a finding already answered is left alone and just reported on. The last two tests
 * work on a bare Bench through answer_in_bench and compare the report it returns with a full count
 * by scan_report.
 */
#include "ops/document/answer_finding.h"

#include "ops/store.h"
#include "ops/document/protections.h"
#include "ops/document/taking_back.h"
#include "ops/taught/entities.h"
#include "support/bench_builder.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

// "Anna met Anna and ANNA in Bonn."
//  0    5   9    14   18      26
constexpr std::string_view kText = "Anna met Anna and ANNA in Bonn.";

struct Waiting {
  std::size_t start;
  std::size_t end;
  Kind kind = Kind::Person;
};

// The document above with one waiting finding per entry, numbered from 1.
std::uint32_t open_with_findings(TestStore& t, const std::vector<Waiting>& waiting) {
  const auto n = open_text(t, std::string(kText));
  // The findings are put in directly, without raising the document's revision; the first test then
  // expects a single answer to bring it to 2.
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    for (const Waiting& w : waiting) {
      BenchFinding f;
      f.rule = "name-shape";
      f.explanation = "looks like a name";
      f.start = w.start;
      f.end = w.end;
      f.kind = w.kind;
      f.number = take_number(b.next_finding);
      b.findings.push_back(f);
    }
  });
  return n;
}

// Gives a reference into the Bench passed in, so call it on a named copy that outlives the
// reference and not on a temporary. When the number is missing, a static empty finding keeps the
// reference valid after the recorded failure.
const BenchFinding& finding(const Bench& b, std::uint32_t number) {
  for (const auto& f : b.findings)
    if (f.number == number) return f;
  static const BenchFinding none{};
  ADD_FAILURE() << "no finding " << number;
  return none;
}

TEST(AnswerFinding, ProtectTakesTheSameSpellingUnderOneActAndLeavesOtherCaseWaiting) {
  TestStore t;
  const auto n = open_with_findings(t, {{0, 4}, {9, 13}, {18, 22}, {26, 30, Kind::Address}});
  // Answering finding 2 also takes finding 1, as both read Anna as a person. ANNA differs in case
  // and Bonn in text and kind, so two stay waiting.
  const auto report = answer_finding(t.slot, n, 2, FindingAnswer::Protect);
  ASSERT_TRUE(report.has_value()) << report.error().describe();
  EXPECT_EQ(report->protected_findings, 2u);
  EXPECT_EQ(report->waiting_findings, 2u);

  const Bench b = bench_of(t, n);
  ASSERT_EQ(b.protections.size(), 2u);
  EXPECT_EQ(b.protections[0].start, 0u);
  EXPECT_EQ(b.protections[1].start, 9u);
  EXPECT_EQ(b.protections[0].token, b.protections[1].token);
  for (const auto& p : b.protections) {
    // Both places share act 1 and one token: the whole group counts as a single act, and next_act
    // moves on by one.
    EXPECT_EQ(p.act, 1u);
    EXPECT_TRUE(p.decided_by_you);
    EXPECT_EQ(p.reason, "name-shape");
  }
  EXPECT_EQ(b.next_act, 2u);
  EXPECT_EQ(b.tokens.size(), 1u);
  for (const std::uint32_t number : {1u, 2u}) {
    const auto& f = finding(b, number);
    EXPECT_EQ(f.state, MarkState::Protected);
    EXPECT_TRUE(f.decided_by_you);
    EXPECT_EQ(f.explanation, "looks like a name \u00B7 confirmed by you");
  }
  EXPECT_TRUE(is_waiting(finding(b, 3)));
  EXPECT_EQ(finding(b, 3).explanation, "looks like a name");
  EXPECT_TRUE(is_waiting(finding(b, 4)));
  EXPECT_EQ(b.revision, 2u);
  EXPECT_EQ(store_revision(t.slot), 2u);
}

TEST(AnswerFinding, NotSensitiveRemovesTheGroupAndRemembersTheTextOnce) {
  TestStore t;
  // Three places of "Anna" as persons, and the same text once as a place.
  const auto n = open_with_findings(t, {{0, 4}, {9, 13}, {26, 30}, {0, 4, Kind::Address}});
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // The last word changes from Bonn to Anna with the same length, so the offsets stay valid and
    // finding 3 now reads Anna.
    b.text = "Anna met Anna and ANNA in Anna.";
  });
  // A finding of the text but of another kind stays, and answering it adds the text again.
  ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::NotSensitive).has_value());
  Bench b = bench_of(t, n);
  ASSERT_EQ(b.findings.size(), 1u);
  EXPECT_EQ(b.findings[0].number, 4u);
  EXPECT_EQ(b.not_sensitive_texts, std::vector<std::string>{"Anna"});
  EXPECT_TRUE(b.protections.empty());

  ASSERT_TRUE(answer_finding(t.slot, n, 4, FindingAnswer::NotSensitive).has_value());
  b = bench_of(t, n);
  EXPECT_TRUE(b.findings.empty());
  EXPECT_EQ(b.not_sensitive_texts, (std::vector<std::string>{"Anna", "Anna"}));
  // The findings are gone by now, so the dismissal is read from the remembered texts: bytes 9 to
  // 13 spell Anna and match.
  EXPECT_TRUE(span_is_dismissed(b, 9, 13));
  EXPECT_FALSE(span_is_dismissed(b, 18, 22));  // ANNA: the text is compared with its case
}

TEST(AnswerFinding, AnswersThatChangeNothingStillPersistAndRaiseTheStoreRevision) {
  struct Case {
    const char* name;
    std::uint32_t finding;
    FindingAnswer answer;
    bool covered_first;  // another protection already holds the first place
    std::optional<ApiError> error;
  };
  const Case cases[] = {
      {"keep waiting", 1, FindingAnswer::KeepWaiting, false, std::nullopt},
      {"unknown finding", 9, FindingAnswer::Protect, false, ApiError(api_error::UnknownToken{})},
      {"under another protection", 1, FindingAnswer::Protect, true,
       bad_span("that place is already covered by another protection")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_with_findings(t, {{0, 4}});
    if (c.covered_first)
      t.slot.run([&](Store& s) { protect_span(s.open_documents.at(n), 0, 8, ProtectAs{}); });
    const Bench before = bench_of(t, n);
    const auto result = answer_finding(t.slot, n, c.finding, c.answer);
    if (c.error) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), *c.error);
    } else {
      ASSERT_TRUE(result.has_value()) << result.error().describe();
      EXPECT_EQ(result->waiting_findings, 1u);
    }
    const Bench after = bench_of(t, n);
    EXPECT_EQ(after.findings, before.findings);
    EXPECT_EQ(after.protections, before.protections);
    EXPECT_EQ(after.revision, before.revision);
    // The copy to compare with was taken after the covering protection was made, so the extra
    // number is the refused answer's own. It is not given back, and act numbers can therefore have
    // gaps.
    EXPECT_EQ(after.next_act, before.next_act + (c.covered_first ? 1u : 0u));
    EXPECT_GE(store_revision(t.slot), 2u);
  }
}

TEST(AnswerFinding, AnsweredFindingIsLeftAsItIs) {
  TestStore t;
  const auto n = open_with_findings(t, {{0, 4}, {9, 13}});
  ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
  const Bench before = bench_of(t, n);
  // Finding 1 took finding 2 along, so both are protected. A different answer now succeeds but
  // changes nothing, and the report gives the present counts.
  const auto again = answer_finding(t.slot, n, 1, FindingAnswer::NotSensitive);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->protected_findings, 2u);
  EXPECT_EQ(bench_of(t, n).findings, before.findings);
  EXPECT_TRUE(bench_of(t, n).not_sensitive_texts.empty());
}

TEST(AnswerFinding, ProtectAndKeepNeedsAnUnlockedVaultBeforeTheDocumentIsLookedAt) {
  struct Case {
    const char* name;
    bool make_vault;
    ApiError error;
  };
  const Case cases[] = {{"absent", false, api_error::VaultAbsent{}},
                        {"locked", true, api_error::VaultLocked{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    if (c.make_vault) {
      t.create_vault();
      t.lock_vault();
    }
    // Document 77 is not open, so getting the vault's error shows that the vault is checked first.
    // The store revision stays at 1, unlike after the refused answers in the table of answers that
    // change nothing.
    const auto result = answer_finding(t.slot, 77, 1, FindingAnswer::ProtectAndKeep);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(store_revision(t.slot), 1u);
  }
}

TEST(AnswerFinding, ProtectAndKeepTeachesTheTextForEveryProfileAndSaysSo) {
  TestStore t;
  t.create_vault();
  const auto n = open_with_findings(t, {{26, 30, Kind::Address}});
  ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::ProtectAndKeep).has_value());
  const Bench b = bench_of(t, n);
  EXPECT_EQ(b.findings[0].explanation, "looks like a name \u00B7 confirmed by you, and kept in the vault");
  ASSERT_EQ(b.protections.size(), 1u);
  const bool taught = t.slot.run([](Store& s) {
    for (const auto& identity : s.vault.model()->identities)
      for (const auto& value : identity.values)
        if (value.text == "Bonn" && !identity.profile) return true;
    return false;
  });
  EXPECT_TRUE(taught);
}

// Answers of every kind, new scans and undos in a random order (with a fixed
// seed): each answer's report is the one a full count of the document gives.
TEST(AnswerFinding, ReportsAfterAnyRunOfChangesAreWhatAFullCountGives) {
  struct Word {
    std::string_view text;
    Kind kind;
    Source source;
  };
  const Word words[] = {{"Anna", Kind::Person, Source::LanguagePack}, {"ANNA", Kind::Person, Source::LanguagePack},
                        {"Bonn", Kind::Address, Source::GeneralRule}, {"Lund", Kind::Person, Source::Vault},
                        {"Berg", Kind::Company, Source::GeneralRule}, {"Kiel", Kind::Address, Source::ByHand}};
  // The sequence of mt19937 is laid down by the C++ standard, and plain modulo is used on it, so
  // the same choices are repeated on each platform; the library's distributions may differ between
  // implementations.
  std::mt19937 random(20261216);
  std::string text;
  std::vector<ScanHit> places;
  for (int i = 0; i < 80; ++i) {
    const Word& w = words[random() % std::size(words)];
    // The place is recorded before the word is appended, so the present size is the word's start:
    // the first spans 0 to 4, the second 5 to 9.
    places.push_back(detector_hit("rule", "why", text.size(), text.size() + w.text.size(), MarkState::Suggested,
                                  w.source, w.kind));
    text.append(w.text).append(" ");
  }
  Bench bench = testing::bench_with_text(text);

  // What the run went through, so that it is seen to cover every case.
  int protected_groups = 0, dismissed = 0, kept_waiting = 0, answered_again = 0, refused = 0, scans = 0,
      undos = 0;
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    const unsigned roll = random() % 12;
    if (roll == 0) {
      std::vector<ScanHit> hits;
      for (ScanHit h : places) {
        // About three in ten places are missing from a scan and about one in eight of the rest
        // arrives already protected, so merging has to handle places that vanish, return or change
        // state.
        if (random() % 10 < 3) continue;
        if (random() % 8 == 0) h.state = MarkState::Protected;
        hits.push_back(std::move(h));
      }
      merge_scan(bench, std::move(hits));
      ++scans;
      continue;
    }
    if (roll == 1) {
      undo_last_in_bench(bench);
      ++undos;
      continue;
    }
    // The range runs from 0 to next_finding + 1, so it includes 0 and two numbers not yet handed
    // out, which gives refused answers.
    const std::uint32_t number = static_cast<std::uint32_t>(random() % (bench.next_finding + 2));
    const auto answer = static_cast<FindingAnswer>(random() % 4);
    const BenchFinding* before = nullptr;
    for (const auto& f : bench.findings)
      if (f.number == number) before = &f;
    // Must be read before the answer is given: an answer can remove findings, after which the
    // pointer into the vector may no longer be valid.
    const bool waiting = before && is_waiting(*before);
    const auto report = answer_in_bench(bench, number, answer, VaultState::Locked);
    if (!report) {
      ++refused;
      continue;
    }
    EXPECT_EQ(*report, scan_report(bench, VaultState::Locked));
    if (!waiting) ++answered_again;
    else if (answer == FindingAnswer::NotSensitive) ++dismissed;
    else if (answer == FindingAnswer::KeepWaiting) ++kept_waiting;
    else ++protected_groups;
  }
  // A run that did not meet one of the cases would pass without having tested it, so each counter
  // has to be above zero.
  for (const int seen : {protected_groups, dismissed, kept_waiting, answered_again, refused, scans, undos})
    EXPECT_GT(seen, 0);
}

TEST(AnswerFinding, ReportsAtTheLargestRevisionAreCountedAfresh) {
  Bench bench = testing::bench_with_text(std::string(kText));
  for (const ByteSpan at : {ByteSpan{0, 4}, ByteSpan{26, 30}})
    bench.findings.push_back(BenchFinding{.start = at.start, .end = at.end, .number = take_number(bench.next_finding)});
  // One below the largest value, so the first answer brings the revision to its end and it can no
  // longer tell a later change apart.
  bench.revision = std::numeric_limits<std::uint32_t>::max() - 1;
  const auto first = answer_in_bench(bench, 1, FindingAnswer::Protect, VaultState::Locked);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->waiting_findings, 1u);
  // A change that leaves the revision, now at its largest, and the lists' sizes as they were.
  bench.findings[1].state = MarkState::Protected;
  raise_revision(bench);
  // Finding 1 is already answered, so this call just reports. A count reused because revision and
  // sizes look unchanged would still say 1 waiting, while a fresh one gives 0.
  const auto second = answer_in_bench(bench, 1, FindingAnswer::KeepWaiting, VaultState::Locked);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, scan_report(bench, VaultState::Locked));
  EXPECT_EQ(second->waiting_findings, 0u);
}

}  // namespace
}  // namespace quillet
