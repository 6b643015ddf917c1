#include "documents/pdf/pdf_fonts.h"

#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_streams.h"
#include "documents/pdf/pdf_syntax.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {

namespace {

// The parsed ToUnicode map of a font, or nullptr when the font names none.
Result<std::shared_ptr<const CodeMap>> character_map(const PdfObjects& objects,
                                                     const std::string& font,
                                                     ReadBudget& budget, CmapCache& cache) {
  const auto number = number_after_key(font, "/ToUnicode");
  if (!number) return nullptr;
  const PdfObject* object = find_object(objects, *number);
  if (!object) return nullptr;
  if (const auto hit = cache.maps.find(*number); hit != cache.maps.end()) return hit->second;
  std::string text;
  if (object->stream) {
    auto data = decode_stream(object->dictionary, *object->stream, *number,
                              StreamKind::fontCharacterMap, budget);
    if (!data) return fail(data.error());
    if (*data) text = lenient_text(**data);
  }
  auto map = parse_cmap(text, budget, cache.spent);
  if (!map) return fail(map.error());
  auto shared = std::make_shared<const CodeMap>(std::move(*map));
  cache.maps.emplace(*number, shared);
  return shared;
}

}  // namespace

Result<PageFonts> load_pdf_font(const PdfObjects& objects, const std::string& dictionary,
                                ReadBudget& budget, CmapCache& cache) {
  PageFonts fonts;
  const std::string font_entries = entry_dictionary(objects, resources_of(objects, dictionary), "/Font");
  for (const auto& [name, number] : named_references(font_entries)) {
    // Names may repeat one large font dictionary without end, so every
    // font is checked, not every few hundred.
    if (auto late = budget.check_time(); !late) return fail(late.error());
    const PdfObject* object = find_object(objects, number);
    if (!object) continue;
    const std::string& font = object->dictionary;
    std::string encoding;
    if (font.find("/Encoding") != std::string::npos) {
      if (const auto n = number_after_key(font, "/Encoding")) {
        if (const PdfObject* e = find_object(objects, *n)) encoding = e->dictionary;
      }
    }
    const bool has_differences = font.find("/Differences") != std::string::npos ||
                                 encoding.find("/Differences") != std::string::npos;
    const bool two_byte = font.find("/Type0") != std::string::npos ||
                          font.find("Identity-H") != std::string::npos ||
                          encoding.find("Identity-H") != std::string::npos ||
                          encoding.find("/CMap") != std::string::npos;
    auto map = character_map(objects, font, budget, cache);
    if (!map) return fail(map.error());
    if (*map && !(*map)->empty()) {
      fonts.mapped.insert_or_assign(name, FontMap{std::move(*map), two_byte});
    } else if (has_differences) {
      fonts.remapped.insert(name);
    } else if (two_byte) {
      fonts.needs_map.insert(name);
    }
  }
  return fonts;
}

}  // namespace quillet::pdf
