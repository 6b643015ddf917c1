/*
 * Checks the snapshot that feeds the document screen: views of the document, its findings and
 * tokens, counts, the joined text of document and request, and a freshly built payload. It is read
 * in several steps, and the SnapshotSteps hooks let a test act between them or replace the payload
 * builder. The revision is taken first, an unknown or closed document ends the read with an error,
 * and a refused payload becomes trouble within an otherwise complete snapshot. Stored findings
 * count in bytes, while positions in the snapshot's text count in units, so the sample texts
 * contain a two-byte letter.
 */
#include "ops/snapshots/workspace_snapshot.h"

#include "text/trim.h"
#include "ops/document/open_documents.h"
#include "support/bench_builder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// The number is start + 1, which is never 0 and stays distinct as long as no two findings start at
// the same place: starts 0, 11 and 20 give 1, 12 and 21.
BenchFinding finding(std::size_t start, std::size_t end, MarkState state, bool by_you) {
  BenchFinding f;
  f.start = start;
  f.end = end;
  f.state = state;
  f.decided_by_you = by_you;
  f.number = static_cast<std::uint32_t>(start + 1);
  return f;
}

// "Zoë Berg" protected by a scan, "Lisa" by the user's answer, "Nord" still
// waiting; the request "Hi" holds nothing protected.
Bench scanned_bench() {
  Bench bench = testing::bench_with_text("Zo\xC3\xAB Berg, Lisa and Nord.", "Hi");
  testing::protect_text(bench, "Zo\xC3\xAB Berg");
  testing::protect_text(bench, "Lisa");
  // Offsets are bytes. The "ë" takes two, so "Zoë Berg" ends at 9 and not 8, "Lisa" spans 11 to 15
  // and "Nord" 20 to 24.
  bench.findings = {finding(0, 9, MarkState::Protected, false), finding(11, 15, MarkState::Protected, true),
                    finding(20, 24, MarkState::Suggested, false)};
  bench.scan_origin = ScanOrigin::OnImport;
  bench.normal_words = 1;
  // Entered as 4, then 2, while the snapshot is expected to list them in ascending order.
  bench.answers[4] = BenchAnswer{};
  bench.answers[2] = BenchAnswer{};
  return bench;
}

// A document of the test's own in the store under the number it was given.
std::uint32_t open_with(TestStore& t, Bench bench) {
  // An empty document is opened to obtain a valid number, then replaced whole. The bench has to
  // take that number over, or it would disagree with the key it is stored under.
  const auto n = open_session(t.slot, std::nullopt, "en");
  bench.number = n;
  t.slot.run([&](Store& s) { s.open_documents.at(n) = std::move(bench); });
  return n;
}

TEST(WorkspaceSnapshot, AssemblesTheDocumentsViewsCountsAndEnteredText) {
  TestStore t;
  const auto n = open_with(t, scanned_bench());
  // Taken after the setup, so only changes made by the snapshot itself would show in the
  // comparison at the end.
  const auto before = store_revision(t.slot);
  const auto snap = workspace_snapshot(t.slot, n);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();

  EXPECT_EQ(snap->revision, before);
  EXPECT_EQ(snap->session, n);
  EXPECT_EQ(snap->document, *document_view(t.slot, n));
  EXPECT_EQ(snap->findings, *list_findings(t.slot, n));
  EXPECT_EQ(snap->tokens, *list_tokens(t.slot, n));
  // Two tokens for "Zoë Berg" and "Lisa"; "Nord" is only suggested and has none.
  EXPECT_EQ(snap->token_count, 2u);
  EXPECT_EQ(snap->token_count, snap->tokens.size());
  // The three findings fall into one group each: protected without the user, protected by the
  // user, and still suggested. The sum below makes sure none is counted twice or left out.
  EXPECT_EQ(snap->protected_automatically, 1u);
  EXPECT_EQ(snap->protected_by_you, 1u);
  EXPECT_EQ(snap->need_your_word, 1u);
  EXPECT_EQ(snap->protected_automatically + snap->protected_by_you + snap->need_your_word, snap->findings.size());
  EXPECT_EQ(snap->normal, 1u);
  EXPECT_EQ(snap->scan_origin, ScanOrigin::OnImport);
  EXPECT_EQ(snap->document_revision, 3u);
  EXPECT_TRUE(snap->can_undo);
  EXPECT_EQ(snap->answers, (std::vector<std::uint32_t>{2, 4}));
  EXPECT_EQ(snap->vault_state, VaultState::Absent);
  EXPECT_FALSE(snap->trouble.has_value());
  ASSERT_TRUE(snap->payload.has_value());
  ASSERT_TRUE(snap->payload_handle.has_value());
  // The handle must lead to the same payload that the snapshot carries.
  EXPECT_EQ(*snap->payload, *payload_view(t.slot, *snap->payload_handle));

  const std::string text = "Zo\xC3\xAB Berg, Lisa and Nord.";  // 25 bytes, 24 units
  EXPECT_EQ(snap->question.text, text + "\n\n--- Request ---\nHi");
  // The separator is 18 units long: two line breaks, 15 characters of heading and one more break.
  // The document counts 24 units, not its 25 bytes, so the request starts at 42.
  EXPECT_EQ(snap->question.request_start, 24u + 18u);
  EXPECT_EQ(snap->question.marks, snap->document.marks);  // the request has no places
  // Building a payload along the way does not count as a change. If it did, each read would make
  // its own result look stale.
  EXPECT_EQ(store_revision(t.slot), before);
}

TEST(WorkspaceSnapshot, EnteredTextShiftsTheRequestsPlacesBehindTheDocument) {
  struct Case {
    const char* name;
    std::string text, request;
    std::string entered;
    std::uint32_t request_start;
    std::vector<Span> marks;
  };
  // In the first row the text is 8 units long and the separator 18, so the request starts at 26.
  // "Anna" lies at 3 to 7 within the request and therefore at 29 to 33 in the joined text. When
  // either side is missing there is no separator: a blank request leaves the start at the text's
  // end, 8, and a request alone starts at 0 with its places unshifted.
  const Case cases[] = {
      {"text and request", "Zo\xC3\xAB met.", "Is Anna here?", "Zo\xC3\xAB met.\n\n--- Request ---\nIs Anna here?",
       8 + 18, {{0, 3}, {29, 33}}},
      {"a blank request is not joined on", "Zo\xC3\xAB met.", " \n", "Zo\xC3\xAB met.", 8, {{0, 3}}},
      {"the request alone", "", "Is Anna here?", "Is Anna here?", 0, {{3, 7}}},
      {"nothing at all", "", "", "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench = testing::bench_with_text(c.text, c.request);
    // The name is protected only where the case has it, as the other cases contain nothing to
    // protect.
    if (!c.text.empty()) testing::protect_text(bench, "Zo\xC3\xAB");
    if (!is_blank(c.request)) testing::protect_request(bench, "Anna");
    const auto entered = entered_text(bench);
    ASSERT_TRUE(entered.has_value()) << entered.error().describe();
    EXPECT_EQ(entered->text, c.entered);
    EXPECT_EQ(entered->request_start, c.request_start);
    std::vector<Span> spans;
    for (const auto& m : entered->marks) spans.push_back(m.span);
    EXPECT_EQ(spans, c.marks);
  }
}

TEST(WorkspaceSnapshot, EachReadKeepsAFreshPayloadAndOnlyTheLastSixteen) {
  TestStore t;
  const auto n = open_with(t, scanned_bench());
  std::vector<PayloadHandle> handles;
  // One more than the 16 kept, so exactly the first handle is pushed out and the second is the
  // oldest still valid.
  for (int i = 0; i < 17; ++i) {
    const auto snap = workspace_snapshot(t.slot, n);
    ASSERT_TRUE(snap.has_value() && snap->payload_handle.has_value());
    handles.push_back(*snap->payload_handle);
  }
  EXPECT_NE(handles[0].payload, handles[1].payload);
  EXPECT_EQ(payload_view(t.slot, handles[0]).error(), ApiError(api_error::InvalidHandle{}));
  EXPECT_TRUE(payload_view(t.slot, handles[1]).has_value());
}

// Other snapshots of the same document, on other workers, build payloads
// while this one is read, and a document keeps only its newest 16: none of
// them may cost this snapshot the payload it built.
TEST(WorkspaceSnapshot, PayloadsOthersBuildMeanwhileNeverCostTheSnapshotItsOwn) {
  TestStore t;
  const auto n = open_with(t, scanned_bench());
  SnapshotSteps steps;
  steps.between_steps = [&] {
    // Sixteen new payloads are enough to push out whatever the document had kept before, so the
    // snapshot has to take its payload's content in the same step that builds it.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(build_payload(t.slot, n).has_value());
  };
  const auto snap = workspace_snapshot(t.slot, n, steps);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  ASSERT_TRUE(snap->payload.has_value());
  ASSERT_TRUE(snap->payload_handle.has_value());
  // The snapshot's own handle may have been pushed out by now, so its text is compared with that
  // of a new payload from the unchanged document.
  const auto fresh = build_payload(t.slot, n);
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(snap->payload->text, payload_view(t.slot, *fresh)->text);
}

TEST(WorkspaceSnapshot, NothingToSendGivesNoPayloadAndNoFailure) {
  TestStore t;
  // A document just opened has no text and no request, so there is nothing to build from. Both
  // payload fields stay empty together.
  const auto n = open_session(t.slot, std::nullopt, "en");
  const auto snap = workspace_snapshot(t.slot, n);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  EXPECT_FALSE(snap->payload.has_value());
  EXPECT_FALSE(snap->payload_handle.has_value());
  EXPECT_EQ(snap->scan_origin, ScanOrigin::NotScanned);
  EXPECT_FALSE(snap->can_undo);
}

TEST(WorkspaceSnapshot, AnUnknownDocumentFailsBeforeAPayloadIsBuilt) {
  TestStore t;
  const auto n = open_with(t, scanned_bench());
  int builds = 0;
  SnapshotSteps steps;
  // Counts the calls and then hands on to the real builder, so the snapshot behaves as usual.
  steps.build = [&](Store& store, std::uint32_t number) {
    ++builds;
    return build_payload_in_step(store, number);
  };
  // Only one document was opened, so n + 1 belongs to none.
  EXPECT_EQ(workspace_snapshot(t.slot, n + 1, steps).error(), invalid_session());
  EXPECT_EQ(builds, 0);
  // Closed while the snapshot is read: the next step finds it gone.
  steps.between_steps = [&] { (void)close_session(t.slot, n); };
  EXPECT_EQ(workspace_snapshot(t.slot, n, steps).error(), invalid_session());
}

TEST(WorkspaceSnapshot, TroubleIsTheStoresLastErrorLeftInPlace) {
  TestStore t;
  const auto n = open_with(t, scanned_bench());
  t.slot.run([](Store& s) { s.last_error = ApiError(api_error::VaultLocked{}); });
  const auto snap = workspace_snapshot(t.slot, n);
  ASSERT_TRUE(snap.has_value());
  EXPECT_EQ(snap->trouble, ApiError(api_error::VaultLocked{}));
  // The snapshot reports the error without consuming it, so the next read would show it again.
  t.slot.run([](Store& s) { EXPECT_EQ(s.last_error, ApiError(api_error::VaultLocked{})); });
}

// Were the refusal the snapshot's failure, the screen could not show the very
// document whose protected value would leave in clear.
TEST(WorkspaceSnapshot, ARefusedPayloadStillGivesTheSnapshotWithTheRefusalAsTrouble) {
  struct Case {
    const char* name;
    bool refused_by_hook;
  };
  const Case cases[] = {{"refused by the check (a question whose sent form is stale)", false},
                        {"refused by the builder", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    Bench bench = testing::bench_with_text("", "Ask Anna");
    testing::protect_request(bench, "Anna");
    // The form meant for sending still has the protected name in it, which is what makes the real
    // check refuse the payload.
    bench.safe_request = "Ask Anna";
    const auto n = open_with(t, std::move(bench));
    SnapshotSteps steps;
    if (c.refused_by_hook) {
      // Here the name is out of the sent form, so the refusal can be put down to the replaced
      // builder alone.
      t.slot.run([&](Store& s) { s.open_documents.at(n).safe_request = "Ask __Q__"; });
      steps.build = [](Store&, std::uint32_t) -> Result<PayloadHandle> {
        return fail(payload_refused("held back"));
      };
    }
    const auto snap = workspace_snapshot(t.slot, n, steps);
    ASSERT_TRUE(snap.has_value()) << snap.error().describe();
    ASSERT_TRUE(snap->trouble.has_value());
    EXPECT_TRUE(snap->trouble->is<api_error::PayloadRefused>()) << snap->trouble->describe();
    EXPECT_FALSE(snap->payload.has_value());
    EXPECT_FALSE(snap->payload_handle.has_value());
    EXPECT_EQ(snap->question.text, "Ask Anna");
    // The refusal travels only in this snapshot's trouble. Left in the store, it would show up in
    // later snapshots as if it were still current.
    t.slot.run([](Store& s) { EXPECT_FALSE(s.last_error.has_value()); });
  }
}

// Read last, the revision would already count a change made between two
// steps although earlier parts were read before it: the screen would take a
// stale snapshot for a current one.
TEST(WorkspaceSnapshot, AChangeWhileReadingLeavesTheSnapshotsRevisionBehindTheStores) {
  TestStore t;
  const auto n = open_with(t, scanned_bench());
  bool changed = false;
  SnapshotSteps steps;
  steps.between_steps = [&] {
    // The hook can be called after several steps; the flag limits it to a single change, made as
    // early as possible.
    if (changed) return;
    changed = true;
    bump_revision(t.slot);
  };
  const auto before = store_revision(t.slot);
  const auto snap = workspace_snapshot(t.slot, n, steps);
  ASSERT_TRUE(snap.has_value());
  EXPECT_EQ(snap->revision, before);
  EXPECT_LT(snap->revision, store_revision(t.slot));
}

}  // namespace
}  // namespace quillet
