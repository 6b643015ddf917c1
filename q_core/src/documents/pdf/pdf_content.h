// Content streams to text lines. A byte scanner, not a full parser: it knows
// strings, names, BT/ET, the positioning operators Td, TD, T*, Tm and TJ's
// displacements, the font operator Tf through its name, the spacing operators
// Tc, Tw, Tz, TL and Ts, cm with q and Q, and the two quote operators. Every
// glyph is placed where it stands, by the font's widths where the file gives
// them; pdf_line.h builds the lines from the glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "types/api_error.h"
#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_fonts.h"
#include "documents/pdf/pdf_objects.h"

namespace quillet::pdf {

// One item of a page: a trimmed, non-empty line of text, or the number of
// glyph codes of one string that gave no character.
using PageLine = std::variant<std::string, std::uint64_t>;

// Forms drawn on one page, counted each time one runs: forms that draw one
// another can otherwise multiply into millions of runs.
inline constexpr std::size_t kMaxFormRunsPerPage = 4096;

struct ContentState {
  const PdfObjects& objects;
  ReadBudget& budget;
  ResourceCache& cache;
  std::vector<std::uint32_t> forms_in_progress;  // innermost last
  std::vector<PageLine> lines;
  // Bounds on what a hostile page can pile up: the bytes of its text lines
  // and the number of its items.
  std::size_t text_bytes = 0;
  std::size_t items = 0;
  std::uint32_t page = 0;  // named in refusals
  std::size_t form_runs = 0;
};

// Runs a page's (depth 0) or a form's content, appending its lines and then
// those of the forms it draws (at most 8 deep). A dictionary that says which
// stored object it is shares what is read of its resources with every page
// and form that reaches them.
Result<void> run_content_stream(ContentState& state, DictionaryText dictionary, std::string_view content,
                                const PageFonts& fonts, int depth);

// At most n numbers written right before an operator, in written order.
std::vector<double> numbers_before(std::string_view content, std::size_t offset, std::size_t n);
bool operator_at(std::string_view content, std::size_t offset, std::string_view op);

}  // namespace quillet::pdf
