/*
 * Protects one table column over a range of lines. The selection's start picks the column, the
 * cells of that column are collected as spans, and each is then protected in turn while a tally
 * gathers what happened. The work is spread over several locked steps, so the store is not held
 * for the whole act. Keeping the document and raising the revision come last, once for all cells.
 */
#include "ops/document/protect_cells.h"

#include "text/offsets.h"
#include "text/table_lines.h"
#include "ops/document/document_views.h"
#include "ops/document/open_documents.h"
#include "ops/document/protect_selection.h"
#include "ops/document/remember_for_scope.h"
#include "ops/document/selection_place.h"
#include "ops/document/keeping.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quillet {
namespace {

// The first line whose end is at or after the offset: a start just before a
// line feed belongs to the line it ends.
const ByteSpan* line_holding(const std::vector<ByteSpan>& lines, std::size_t offset) {
  for (const auto& line : lines)
    if (line.start <= offset && offset <= line.end) return &line;
  return nullptr;
}

// Unlike a line, a cell does not own its end offset: with cells at 0 to 4 and 5 to 9, offset 4
// lies in neither and gives no column.
std::optional<std::uint32_t> cell_holding(const std::vector<ByteSpan>& cells, std::size_t offset) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].start <= offset && offset < cells[i].end) return static_cast<std::uint32_t>(i);
  return std::nullopt;
}

// What the cells of one column act came to.
struct ColumnTally {
  std::optional<std::string> token;  // the first one met
  std::uint32_t protected_cells = 0;
  bool some_cell_on_a_token = false;

  void note_token(const std::string& t) {
    if (!token) token = t;
  }
  ProtectOutcome outcome() const {
    // One newly protected cell is enough for Applied, even if others stood on tokens. Applied with
    // a count of 0 also covers a range with no such cell, where the token is empty. Only when
    // nothing was protected and some cell stood on a token is that token the answer.
    if (protected_cells > 0 || !some_cell_on_a_token)
      return protect_outcome::Applied{token.value_or(""), protected_cells};
    return protect_outcome::StandsOnAToken{token.value_or("")};
  }
};

Result<void> protect_cell(StoreSlot& slot, std::uint32_t session, Span cell, Scope scope, Kind kind,
                          ColumnTally& tally) {
  // Asked first, so that a cell already on a token leaves before anything is remembered for it.
  auto token = token_under_selection_locked(slot, session, cell);
  if (!token) return fail(token.error());
  if (*token) {
    tally.some_cell_on_a_token = true;
    tally.note_token(**token);
    return {};
  }
  if (auto remembered = remember_for_scope(slot, session, cell, scope, kind); !remembered)
    return fail(remembered.error());
  // Must come before the protecting: a token minted earlier would keep its text and not follow the
  // conversation's naming.
  ensure_session_naming(slot, session);
  auto outcome = protect_in_document_locked(slot, session, cell, kind, scope, false);
  if (!outcome) return fail(outcome.error());
  if (const auto* applied = std::get_if<protect_outcome::Applied>(&*outcome)) {
    ++tally.protected_cells;
    tally.note_token(applied->token);
  } else if (const auto* already = std::get_if<protect_outcome::AlreadyProtected>(&*outcome)) {
    // A cell already protected lends its token to the answer but is not counted, and does not mark
    // the act as standing on a token.
    tally.note_token(already->token);
  }
  return {};
}

}  // namespace

Result<ColumnChoice> column_of_selection_locked(StoreSlot& slot, std::uint32_t session, Span selection,
                                                std::uint32_t line, std::uint32_t other_line) {
  return slot.run([&](Store& store) -> Result<ColumnChoice> {
    const Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    if (selection.end <= selection.start) return fail(empty_or_reversed(selection));
    auto start = unit_to_byte_offset(bench->text, selection.start);
    if (!start) return fail(start.error());
    // The end is converted only to refuse one that is not a valid offset; the column depends on
    // the start alone.
    if (auto end = unit_to_byte_offset(bench->text, selection.end); !end) return fail(end.error());
    const std::vector<ByteSpan> lines = line_spans(bench->text);
    const ByteSpan* held = line_holding(lines, *start);
    if (!held) return fail(bad_span(std::string(kSelectionOnNoLine)));
    const std::string_view text = std::string_view(bench->text).substr(held->start, held->end - held->start);
    const auto column = cell_holding(cell_spans(text), *start - held->start);
    if (!column) return fail(api_error::BetweenColumns{});
    return ColumnChoice{*column, std::min(line, other_line), std::max(line, other_line)};
  });
}

Result<std::vector<Span>> column_cells_locked(StoreSlot& slot, std::uint32_t session, std::uint32_t first_line,
                                              std::uint32_t last_line, std::uint32_t column) {
  return slot.run([&](Store& store) -> Result<std::vector<Span>> {
    const Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    const std::string_view text = bench->text;
    const std::vector<ByteSpan> lines = line_spans(text);
    const OffsetIndex units(text);
    std::vector<Span> cells;
    const std::size_t last = std::min<std::size_t>(last_line, lines.size() - 1);
    for (std::size_t n = first_line; n <= last; ++n) {
      const ByteSpan line = lines[n];
      const std::vector<ByteSpan> in_line = cell_spans(text.substr(line.start, line.end - line.start));
      // Lines with fewer cells, such as a heading or a blank line within the table, are passed
      // over.
      if (column >= in_line.size()) continue;
      // Cell spans count from the start of their line, so the line's own start is added before
      // converting bytes to units.
      auto span = unit_span(units, line.start + in_line[column].start, line.start + in_line[column].end);
      if (!span) return fail(span.error());
      cells.push_back(*span);
    }
    return cells;
  });
}

Result<ProtectOutcome> protect_cell_in_lines(StoreSlot& slot, std::uint32_t session, Span selection,
                                             std::uint32_t line, std::uint32_t other_line, Scope scope, Kind kind) {
  auto place = locate_selection_locked(slot, session, selection);
  if (!place) return fail(place.error());
  if (place->in_request) return fail(bad_span(std::string(kColumnInRequest)));
  // Checked before the loop, so a locked vault refuses the whole act instead of stopping it at the
  // first cell to be remembered.
  if (scope_teaches(scope))
    if (auto unlocked = require_unlocked_vault(slot); !unlocked) return fail(unlocked.error());
  auto column = column_of_selection_locked(slot, session, selection, line, other_line);
  if (!column) return fail(column.error());
  // The spans are taken once for all cells, so they are right only while the text stays the same
  // between the steps that follow.
  auto cells = column_cells_locked(slot, session, column->first_line, column->last_line, column->column);
  if (!cells) return fail(cells.error());
  ColumnTally tally;
  for (const Span& cell : *cells)
    if (auto done = protect_cell(slot, session, cell, scope, kind, tally); !done) return fail(done.error());
  // Reached once every cell has gone through, even if none was newly protected.
  persist_bench_locked(slot, session);
  bump_revision(slot);
  return tally.outcome();
}

}  // namespace quillet
