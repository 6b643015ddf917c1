/*
 * Checks the act that protects one column of a table over a range of lines. The start of the
 * selection picks the column, two line numbers give the range, and each line's cell in that column
 * is protected as a value of its own. Columns are parted by a tab or by two blanks, while a single
 * blank belongs to the cell. The tests then read back the protections, the tokens and what the
 * vault learned.
 */
#include "ops/document/protect_cells.h"

#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

using protect_outcome::Applied;

// Line 0 "Name\tCity", line 1 "Anna Berg  Koeln" (10..26), line 2
// "Jon Smith\tBonn" (27..41), line 3 "Solo" with one cell only.
const std::string kTable = "Name\tCity\nAnna Berg  Koeln\nJon Smith\tBonn\nSolo";

// Cuts the protected text out of the document by the stored offsets, so a wrong boundary shows up
// as a wrong word.
std::vector<std::string> protected_values(const Bench& b) {
  std::vector<std::string> values;
  for (const auto& p : b.protections) values.push_back(b.text.substr(p.start, p.end - p.start));
  return values;
}

TEST(ProtectCellInLines, ProtectsTheColumnOnEveryLineOfTheRange) {
  struct Case {
    const char* name;
    Span selection;
    std::uint32_t line;
    std::uint32_t other_line;
    std::uint32_t places;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"second column, lines 1 to 2", {22, 24}, 1, 2, 2, {"Koeln", "Bonn"}},
      {"lines 2 to 0 take line 0 too", {22, 24}, 2, 0, 3, {"City", "Koeln", "Bonn"}},
      {"a start on the single space is in column 0", {14, 16}, 1, 2, 2, {"Anna Berg", "Jon Smith"}},
      {"past the last line; a line without the column is skipped", {37, 38}, 0, 4294967295u, 3,
       {"City", "Koeln", "Bonn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_text(t, kTable);
    const auto outcome = protect_cell_in_lines(t.slot, n, c.selection, c.line, c.other_line, Scope::Once,
                                               Kind::Address);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().describe();
    ASSERT_TRUE(std::holds_alternative<Applied>(*outcome));
    const Applied& applied = std::get<Applied>(*outcome);
    EXPECT_EQ(applied.places, c.places);
    const Bench b = bench_of(t, n);
    EXPECT_EQ(protected_values(b), c.values);
    EXPECT_EQ(b.tokens.size(), c.values.size());  // a value, a token each
    // One outcome can carry only one token, and it is that of the topmost cell in the range.
    EXPECT_EQ(applied.token, b.protections[0].token);  // the first cell's
    EXPECT_EQ(b.next_act, 1u + c.places);         // an act per cell
    EXPECT_EQ(store_revision(t.slot), 2u);
  }
}

TEST(ProtectCellInLines, ACellProtectedAlreadyGivesItsTokenAndNoPlace) {
  TestStore t;
  const auto n = open_text(t, kTable);
  const auto first = protect_cell_in_lines(t.slot, n, {22, 24}, 1, 2, Scope::Conversation, Kind::Address);
  ASSERT_TRUE(first.has_value());
  // Starts from "Bonn" with the lines reversed. The answer still carries the token of "Koeln", the
  // first cell of the range, with 0 places.
  const auto again = protect_cell_in_lines(t.slot, n, {37, 38}, 2, 1, Scope::Conversation, Kind::Address);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, ProtectOutcome(Applied{std::get<Applied>(*first).token, 0}));
  // Both acts count for the store, also the second, which protected nothing.
  EXPECT_EQ(store_revision(t.slot), 3u);
}

TEST(ProtectCellInLines, CellsOfTokensOnlyStandOnAToken) {
  TestStore t;
  const std::string first = "__Q_AB12_PERSON_1A2B__";
  const auto n = open_text(t, "A  " + first + "\nB  __Q_AB12_PERSON_2B3C__");
  // Both cells in column 1 are tokens already, so nothing is left to protect. The answer names the
  // first one, which stands at 3..25 and holds the selection.
  EXPECT_EQ(*protect_cell_in_lines(t.slot, n, {4, 5}, 0, 1, Scope::Once, Kind::Person),
            ProtectOutcome(protect_outcome::StandsOnAToken{first}));
  EXPECT_TRUE(bench_of(t, n).protections.empty());
}

TEST(ProtectCellInLines, Refusals) {
  struct Case {
    const char* name;
    Span selection;
    Scope scope;
    ApiError error;
  };
  // The blanks between "Anna Berg" and "Koeln" are at 19 and 20. A start on either is in no
  // column, even where the selection reaches into "Koeln". The table is 46 units long and the
  // separator 18, so the request begins at 64 and 70..72 lies in it. In the last case the missing
  // vault is the answer although the document has no profile either.
  const Case cases[] = {
      {"a start on the double space", {19, 21}, Scope::Once, ApiError(api_error::BetweenColumns{})},
      {"a start on the second blank", {20, 22}, Scope::Once, ApiError(api_error::BetweenColumns{})},
      {"empty", {22, 22}, Scope::Once, bad_span("empty or reversed selection (22..22)")},
      {"in the request", {70, 72}, Scope::Once,
       bad_span("a column act asks about a table, and the request is not one: the selection lands in the request")},
      {"always with a locked vault", {22, 24}, Scope::Always, ApiError(api_error::VaultLocked{})},
      {"profile without a vault", {22, 24}, Scope::Profile, ApiError(api_error::VaultAbsent{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    // Only this case needs a vault, and it must be locked before the act. Without one the answer
    // would be VaultAbsent, as in the profile case.
    if (c.scope == Scope::Always) {
      t.create_vault();
      t.lock_vault();
    }
    const auto n = open_text(t, kTable, "which city?");
    EXPECT_EQ(protect_cell_in_lines(t.slot, n, c.selection, 1, 2, c.scope, Kind::Address).error(), c.error);
    EXPECT_TRUE(bench_of(t, n).protections.empty());
    EXPECT_EQ(store_revision(t.slot), 1u);
  }
}

TEST(ProtectCellInLines, ScopeAlwaysTeachesEveryCell) {
  TestStore t;
  t.create_vault();
  const auto n = open_text(t, kTable);
  ASSERT_TRUE(protect_cell_in_lines(t.slot, n, {22, 24}, 1, 2, Scope::Always, Kind::Address).has_value());
  t.slot.run([](Store& s) {
    const auto& ids = s.vault.model()->identities;
    // The two cells become two values of one identity, in the order of their lines, and not an
    // identity each.
    ASSERT_EQ(ids.size(), 1u);
    ASSERT_EQ(ids[0].values.size(), 2u);
    EXPECT_EQ(ids[0].values[0].text, "Koeln");
    EXPECT_EQ(ids[0].values[1].text, "Bonn");
  });
}

}  // namespace
}  // namespace quillet
