/*
 * Counts what touches a run of lines of an open document, inside one locked step. The lines are
 * joined into a single byte range, and one overlap count runs over protections and findings alike,
 * with a passed test choosing which of them count.
 */
#include "ops/document/line_selection.h"

#include "platform/checked_math.h"
#include "text/table_lines.h"
#include "ops/store.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

template <class Places>
std::uint32_t count_overlapping(const Places& places, ByteSpan range, auto&& counts) {
  std::size_t n = 0;
  // Both ranges are half-open: for lines covering bytes 10 to 20, a place at 5 to 11 counts and
  // one at 20 to 25 does not.
  for (const auto& p : places)
    if (counts(p) && p.start < range.end && range.start < p.end) ++n;
  return saturated_count(n);
}

}  // namespace

Result<LineSelection> line_selection(StoreSlot& slot, std::uint32_t session, std::uint32_t first_line,
                                     std::uint32_t last_line) {
  return slot.run([&](Store& store) -> Result<LineSelection> {
    const Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    const std::vector<ByteSpan> lines = line_spans(bench->text);
    const std::uint32_t a = std::min(first_line, last_line);
    const std::uint32_t b = std::max(first_line, last_line);
    // The larger number alone is checked, since the smaller one is then in range too.
    if (b >= lines.size()) return fail(bad_span(std::string(kNoSuchLine)));
    const ByteSpan held{lines[a].start, lines[b].end};
    return LineSelection{
        b - a + 1,
        count_overlapping(bench->protections, held, [](const Protection&) { return true; }),
        count_overlapping(bench->findings, held, [](const BenchFinding& f) { return is_waiting(f); }),
    };
  });
}

}  // namespace quillet
