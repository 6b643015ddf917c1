/*
 * Checks three ways of taking protections back: undoing the last act, unprotecting what a
 * selection touches, and unprotecting every place of a value. Most tests write protections or
 * findings into the Bench at fixed offsets, call an operation and compare a new copy of the Bench
 * with the expected places, tokens and findings. A token leaves the table with its last document
 * place, unless a request protection still uses it. Where a rescan follows, it shows whether the
 * value comes back.
 */
#include "ops/document/taking_back.h"

#include "ops/document/answer_finding.h"
#include "ops/sessions/returned_text.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/document/protect_selection.h"
#include "ops/document/protections.h"
#include "ops/document/scanning.h"
#include "ops/document/unprotect.h"
#include "support/open_text.h"
#include "support/test_store.h"
#include "ops/document/keeping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;
using undo_outcome::NothingToUndo;
using undo_outcome::Undone;

// ASSERT macros cannot stand in a function that returns a value, so a wrong outcome is recorded as
// a failure and an empty Undone is returned. The calling test then goes on and fails its own
// checks instead of reading a missing value.
Undone undone(const Result<UndoOutcome>& outcome) {
  EXPECT_TRUE(outcome.has_value()) << outcome.error().describe();
  if (!outcome || !std::holds_alternative<Undone>(*outcome)) {
    ADD_FAILURE() << "nothing undone";
    return {};
  }
  return std::get<Undone>(*outcome);
}

// Undo takes back the places of one act together, so the number chosen here decides which places
// belong to each other.
ProtectAs as_act(std::uint32_t act) { return ProtectAs{Kind::Person, Scope::Conversation, Source::ByHand, "r", act, true}; }

// "Anna met Anna and Anna in Bonn."
constexpr std::string_view kText = "Anna met Anna and Anna in Bonn.";

std::uint32_t open_with_waiting_annas(TestStore& t) {
  const auto n = open_text(t, std::string(kText));
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // The offsets are the three places of "Anna": 0..4, 9..13 and 18..22. The numbers are handed
    // out in order, and the first finding is later answered as number 1.
    for (const std::size_t start : {0u, 9u, 18u}) {
      BenchFinding f;
      f.rule = "name-shape";
      f.start = start;
      f.end = start + 4;
      f.number = take_number(b.next_finding);
      b.findings.push_back(f);
    }
  });
  return n;
}

TEST(UndoLastProtection, TakesBackAWholeAnswerAndItsFindingsWaitAgain) {
  TestStore t;
  const auto n = open_with_waiting_annas(t);
  // "Bonn" at 26..30 gets its own act before the answer, so the undo has an older act that it must
  // leave alone.
  t.slot.run([&](Store& s) { protect_span(s.open_documents.at(n), 26, 30, as_act(take_number(s.open_documents.at(n).next_act))); });
  ASSERT_TRUE(answer_finding(t.slot, n, 1, FindingAnswer::Protect).has_value());
  const Bench answered = bench_of(t, n);
  // Answering finding 1 alone protects all three places of the value; with "Bonn" that makes 4.
  ASSERT_EQ(answered.protections.size(), 4u);
  // Index 0 is "Anna" although "Bonn" was protected first, because protections are kept in order
  // of position.
  const std::string anna = answered.protections[0].token;

  const Undone first = undone(undo_last_protection(t.slot, n));
  EXPECT_EQ(first.tokens, std::vector<std::string>{anna});
  EXPECT_EQ(first.places, 3u);
  EXPECT_FALSE(first.created_entity);
  Bench b = bench_of(t, n);
  ASSERT_EQ(b.protections.size(), 1u);
  EXPECT_EQ(b.protections[0].start, 26u);
  EXPECT_FALSE(b.tokens.contains(anna));
  // Three places go, but the document revision rises by one: the act is undone as a unit.
  EXPECT_EQ(b.revision, answered.revision + 1);
  for (const auto& f : b.findings) {
    EXPECT_TRUE(is_waiting(f));
    EXPECT_FALSE(f.decided_by_you);
  }
  EXPECT_EQ(scan_report(b, VaultState::Absent).waiting_findings, 3u);

  // The act before it, then nothing; the store revision rises each time.
  EXPECT_EQ(undone(undo_last_protection(t.slot, n)).places, 1u);
  const auto revision = store_revision(t.slot);
  const auto nothing = undo_last_protection(t.slot, n);
  ASSERT_TRUE(nothing.has_value());
  EXPECT_TRUE(std::holds_alternative<NothingToUndo>(*nothing));
  EXPECT_EQ(store_revision(t.slot), revision + 1);
  EXPECT_EQ(undo_last_protection(t.slot, 99).error(), invalid_session());
}

TEST(UndoLastProtection, AnUndoneAnswerIsSuggestedAgainByTheNextScan) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  t.slot.run([&](Store& s) {
    s.open_documents.at(n).text = "Ruf mich an: 030 1234567. Oder 030 1234567.";
  });
  auto report = scan(t.slot, n);
  ASSERT_TRUE(report.has_value());
  ASSERT_GT(report->waiting_findings, 0u) << "the fixture needs a waiting finding";
  const std::uint32_t waiting = bench_of(t, n).findings.front().number;
  const std::uint32_t before = report->waiting_findings;
  ASSERT_TRUE(answer_finding(t.slot, n, waiting, FindingAnswer::Protect).has_value());
  ASSERT_TRUE(undo_last_protection(t.slot, n).has_value());
  report = scan(t.slot, n);
  ASSERT_TRUE(report.has_value());
  // The undo must leave no decision behind. If the answered finding still counted as decided, the
  // rescan would report fewer waiting findings than before.
  EXPECT_EQ(report->waiting_findings, before);
  EXPECT_EQ(report->protected_findings, 0u);
}

TEST(Unprotect, RemovesThePlacesUnderTheSelectionAndATokenWithItsLastPlace) {
  struct Case {
    const char* name;
    Span selection;
    std::vector<std::size_t> left;  // starts of the protections that stay
    std::uint32_t places;
    std::vector<std::string> tokens;  // by value
    bool anna_token_stays;
  };
  // Touching a protection is enough to remove the whole of it. Selection 11..28 starts inside the
  // second "Anna" (9..13) and ends inside "Bonn" (26..30), so both go and only the place at 0 is
  // left. With 0..13 both places of "Anna" go, and its token with them.
  const Case cases[] = {
      {"one of two places keeps the token", {0, 4}, {9, 26}, 1, {"Anna"}, true},
      {"parts of two protections", {11, 28}, {0}, 2, {"Anna", "Bonn"}, true},
      {"both places of the value", {0, 13}, {26}, 2, {"Anna"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_text(t, std::string(kText));
    std::string anna;
    t.slot.run([&](Store& s) {
      Bench& b = s.open_documents.at(n);
      anna = *protect_span(b, 0, 4, as_act(1));
      protect_span(b, 9, 13, as_act(1));
      protect_span(b, 26, 30, as_act(2));
      b.findings.push_back(BenchFinding{.start = 0, .end = 4, .number = 1, .state = MarkState::Protected});
    });
    const Bench before = bench_of(t, n);
    const Undone done = undone(unprotect(t.slot, n, c.selection));
    EXPECT_EQ(done.places, c.places);
    std::vector<std::string> values;
    // Values are looked up in the copy taken before the call, because afterwards the table no
    // longer holds a token whose last place was removed.
    for (const auto& token : done.tokens) values.push_back(before.tokens.at(token).value);
    EXPECT_EQ(values, c.tokens);
    const Bench b = bench_of(t, n);
    std::vector<std::size_t> left;
    for (const auto& p : b.protections) left.push_back(p.start);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(b.tokens.contains(anna), c.anna_token_stays);
    // The one finding covers 0..4, so it goes just when the selection takes that place; the
    // selection starting at 11 keeps it.
    EXPECT_EQ(b.findings.empty(), c.selection.start == 0);
    EXPECT_EQ(store_revision(t.slot), 1u);
  }
}

TEST(Unprotect, SelectionsThatTakeNothingBack) {
  TestStore t;
  const auto n = open_text(t, std::string(kText));
  // 5..8 is "met", which nothing protects. That is a successful result holding NothingToUndo,
  // unlike the empty selection and the unknown document below, which are errors.
  const auto nothing = unprotect(t.slot, n, {5, 8});
  ASSERT_TRUE(nothing.has_value());
  EXPECT_TRUE(std::holds_alternative<NothingToUndo>(*nothing));
  EXPECT_EQ(store_revision(t.slot), 1u);
  for (const auto op : {&unprotect, &unprotect_every_place}) {
    EXPECT_EQ(op(t.slot, n, {7, 7}).error(), bad_span("empty or reversed selection (7..7)"));
    EXPECT_EQ(op(t.slot, 42, {0, 4}).error(), invalid_session());
  }
}

TEST(Unprotect, ARequestProtectionKeepsTheTokenItSharesWithTheDocument) {
  TestStore t;
  const auto n = open_text(t, std::string(kText), "Who is Anna?");
  std::string anna;
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    anna = *protect_span(b, 0, 4, as_act(1));
    // In "Who is Anna?" the name stands at 7..11. This place uses the document's token, so the
    // token now has a user in each of the two lists.
    b.request_protections.push_back(Protection{.token = anna, .start = 7, .end = 11, .act = 2});
  });
  // An answer to the request still carries the token and reads back.
  const std::string answer = "Ask " + anna + " again.";
  const auto answer_reads_back = [&] {
    const ReturnedText r = t.slot.run([&](Store& s) { return restore_returned_text(s, answer); });
    EXPECT_TRUE(r.unresolved.empty());
    EXPECT_EQ(r.restored_count, 1u);
    std::string shown;
    for (const auto& segment : r.segments) shown += segment.text;
    EXPECT_EQ(shown, "Ask Anna again.");
  };
  for (const auto op : {&unprotect, &unprotect_every_place}) {
    t.slot.run([&](Store& s) {
      Bench& b = s.open_documents.at(n);
      // The first operation has removed the document's place, so it is put back for the second
      // one.
      if (b.protections.empty()) protect_span(b, 0, 4, as_act(1));
    });
    EXPECT_EQ(undone(op(t.slot, n, {0, 4})).places, 1u);
    EXPECT_TRUE(bench_of(t, n).tokens.contains(anna));
    answer_reads_back();
  }
  // Undo of the document's act likewise.
  t.slot.run([&](Store& s) { protect_span(s.open_documents.at(n), 0, 4, as_act(3)); });
  EXPECT_EQ(undone(undo_last_protection(t.slot, n)).places, 1u);
  EXPECT_TRUE(bench_of(t, n).tokens.contains(anna));
  answer_reads_back();

  // The request road removes only the request's place and keeps the table.
  const std::uint32_t in_request = static_cast<std::uint32_t>(kText.size() + 18 + 7);
  const auto revision = store_revision(t.slot);
  // Offsets past the document reach into the request. The text has 31 characters, so in_request is
  // 31 + 18 + 7 = 56, the 7 being where "Anna" starts in the request.
  const Undone done = undone(unprotect(t.slot, n, {in_request, in_request + 4}));
  EXPECT_EQ(done.tokens, std::vector<std::string>{anna});
  const Bench b = bench_of(t, n);
  EXPECT_TRUE(b.request_protections.empty());
  // Neither list uses the token any more, yet it stays in the table, unlike a token that loses its
  // last place through the document.
  EXPECT_TRUE(b.tokens.contains(anna));
  EXPECT_EQ(b.safe_request, "Who is Anna?");
  EXPECT_EQ(store_revision(t.slot), revision + 1);
}

TEST(UnprotectEveryPlace, TakesEveryPlaceOfTheValueAndItsToken) {
  TestStore t;
  const auto n = open_text(t, "Anna, Anna, Anna, Anna and Anna met Bonn.");
  std::string anna;
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // All six protections, "Bonn" included, share act 1. "Bonn" must survive the call, so places
    // have to be chosen by value and not by act.
    for (const std::size_t start : {0u, 6u, 12u, 18u, 27u}) anna = *protect_span(b, start, start + 4, as_act(1));
    protect_span(b, 36, 40, as_act(1));
  });
  const Undone done = undone(unprotect_every_place(t.slot, n, {6, 10}));
  EXPECT_EQ(done.places, 5u);
  EXPECT_EQ(done.tokens, std::vector<std::string>{anna});
  const Bench b = bench_of(t, n);
  ASSERT_EQ(b.protections.size(), 1u);
  EXPECT_EQ(b.protections[0].start, 36u);
  EXPECT_FALSE(b.tokens.contains(anna));
  EXPECT_EQ(store_revision(t.slot), 1u);
}

// What the document's protections cover, as the texts they stand on.
std::vector<std::string> protected_texts(TestStore& t, std::uint32_t n) {
  const Bench b = bench_of(t, n);
  std::vector<std::string> out;
  for (const auto& p : b.protections) out.push_back(b.text.substr(p.start, p.end - p.start));
  return out;
}

TEST(UnprotectEveryPlace, TheOpenConversationStopsProtectingTheValue) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  t.slot.run([&](Store& s) { ASSERT_TRUE(begin_default_session(s, n).has_value()); });
  ensure_session_naming(t.slot, n);
  ASSERT_TRUE(import_text(t.slot, n, "the code word is zqx-falcon, not zqx-falcons").has_value());
  ASSERT_TRUE(protected_texts(t, n).empty()) << "the scanner must not know the value by itself";
  // Protected by hand, the value is remembered, and the next scan protects it.
  ASSERT_TRUE(protect(t.slot, n, {17, 27}, Scope::Conversation, Kind::Custom).has_value());
  // Undo takes the place back but not the memory of the value, so the scan that follows protects
  // 17..27 again.
  ASSERT_TRUE(undo_last_protection(t.slot, n).has_value());
  ASSERT_TRUE(scan(t.slot, n).has_value());
  // The longer word "zqx-falcons" contains the value but stays unprotected, so a remembered value
  // has to match a whole word.
  ASSERT_EQ(protected_texts(t, n), std::vector<std::string>{"zqx-falcon"});

  // Unlike undo, this must also stop the conversation from remembering the value; otherwise the
  // next scan would protect it once more.
  ASSERT_EQ(undone(unprotect_every_place(t.slot, n, {17, 27})).places, 1u);
  ASSERT_TRUE(scan(t.slot, n).has_value());
  EXPECT_TRUE(protected_texts(t, n).empty());
}

}  // namespace
}  // namespace quillet
