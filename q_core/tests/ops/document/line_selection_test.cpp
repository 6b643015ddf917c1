/*
 * Checks that line_selection answers a pair of line numbers with how many lines they hold, how
 * many protections stand there and how many findings still wait for an answer. The marks are put
 * straight into the document's bench, and a table of line pairs is then asked of that one
 * document. Asking changes nothing, so the store's revision stays where it was.
 */
#include "ops/document/line_selection.h"

#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::open_text;
using testing::TestStore;

TEST(LineSelection, CountsWhatTheHeldLinesHold) {
  TestStore t;
  // Lines 0 to 5; "Anna" stands on line 1 (bytes 6..10), "Berg" on line 4.
  const auto n = open_text(t, "title\nAnna\nl2\nl3\nBerg\nend");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    b.protections.push_back({"__Q_AB12_PERSON_1A2B__", 6, 10});
    BenchFinding waiting;
    waiting.start = 6;  // the same place as the protection
    waiting.end = 10;
    b.findings.push_back(waiting);
    BenchFinding answered = waiting;
    answered.start = 17;
    answered.end = 21;
    answered.state = MarkState::Protected;
    b.findings.push_back(answered);
  });
  struct Case {
    const char* name;
    std::uint32_t first;
    std::uint32_t last;
    Result<LineSelection> result;
  };
  // The two line numbers may come in either order: 5 and 2 hold 5 - 2 + 1 = 4 lines.
  const Case cases[] = {
      {"lines 5 and 2 hold 2 to 5", 5, 2, LineSelection{4, 0, 0}},
      {"one line with a protection and a waiting finding in one place", 1, 1, LineSelection{1, 1, 1}},
      {"every line; an answered finding is not open", 0, 5, LineSelection{6, 1, 1}},
      {"one past the last line", 0, 6, fail(bad_span("that line is not in this document"))},
      {"the largest line number", 4294967295u, 0, fail(bad_span("that line is not in this document"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(line_selection(t.slot, n, c.first, c.last), c.result);
  }
  EXPECT_EQ(line_selection(t.slot, n + 1, 0, 0).error(), invalid_session());
  EXPECT_EQ(store_revision(t.slot), 1u);
}

}  // namespace
}  // namespace quillet
