// The fonts of a page or form, sorted by whether their codes can be read:
// through a ToUnicode map, not at all (two-byte fonts without one), or not
// faithfully (codes remapped by /Differences). Others are simple fonts whose
// codes read as Latin-1, or by the WinAnsi table where the font names it.
// Each font also carries its glyph widths where the file gives them, so the
// content reader can tell where each glyph stands.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "types/api_error.h"
#include "documents/pdf/pdf_cmap.h"
#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_objects.h"

namespace quillet::pdf {

// Advance widths of a font's glyphs, in text space per unit of font size.
struct GlyphWidths {
  struct Range {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    float width = 0;
  };
  double scale = 0.001;  // glyph space to text space (a Type3 font's FontMatrix)
  bool cid = false;      // widths by CID (/W and /DW) rather than /FirstChar and /Widths
  std::uint32_t first_char = 0;
  std::vector<float> simple;
  std::vector<Range> ranges;  // sorted by first
  float default_width = 0;

  double width(std::uint32_t code) const;
};

struct FontMap {
  std::shared_ptr<const CodeMap> to_unicode;  // null for a simple font
  bool two_byte = false;
  bool win_ansi = false;  // the encoding is WinAnsiEncoding
  std::shared_ptr<const GlyphWidths> widths;  // null when the file gives none
};

struct PageFonts {
  std::map<std::string, FontMap> mapped;
  std::map<std::string, FontMap> simple;
  std::set<std::string> needs_map;
  std::set<std::string> remapped;
};

// What one read learns from resources once. Maps and widths are kept by the
// object number of the map or font; the fonts and form names of a stored
// dictionary by where its text lies, so pages and forms that inherit or share
// one set of resources share what was loaded from it, however large.
struct ResourceCache {
  using Place = std::pair<const char*, std::size_t>;
  std::unordered_map<std::uint32_t, std::shared_ptr<const CodeMap>> maps;
  std::unordered_map<std::uint32_t, std::shared_ptr<const GlyphWidths>> widths;
  std::map<Place, std::shared_ptr<const PageFonts>> fonts;
  std::map<Place, std::shared_ptr<const NamedEntries>> forms;
  std::uint64_t spent = 0;  // what the maps built, against kMapBytesPerRead
};

// Where a stored dictionary's text lies, the key of what the cache keeps of
// it; none for a text the caller holds, which may not outlive the cache.
std::optional<ResourceCache::Place> stored_place(const DictionaryText& text);

// The fonts of the resources of `dictionary`. Fails on an unpack refusal of a
// character map or on the time check.
Result<std::shared_ptr<const PageFonts>> load_pdf_font(const PdfObjects& objects, DictionaryText dictionary,
                                                       ReadBudget& budget, ResourceCache& cache);

// The unreadableStructure refusal of a page, with the reason in its frame.
ApiError page_refused(std::uint32_t page, const std::string& reason);

// The refusal of a page (or a form on it) holding a font that needs a map it
// lacks or remaps its codes by /Differences, shown or not; none when every
// font can be read.
std::optional<ApiError> unreadable_fonts(const PageFonts& fonts, std::uint32_t page);

// The character of a code 0x80 to 0x9F in WinAnsiEncoding; none where the
// table has a hole.
std::optional<char32_t> win_ansi_char(std::uint32_t code);

}  // namespace quillet::pdf
