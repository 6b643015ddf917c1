/*
 * Turns the font entries of a page's or form's resources into records that tell how each font's
 * codes become characters and how wide they are. load_pdf_font finds the entries and hands them to
 * fonts_of, which sorts each font by whether its codes can be read; unreadable_fonts then turns
 * the unreadable groups into a refusal. Character maps, widths and whole font sets are kept in the
 * shared ResourceCache, so later pages reuse them. Reading maps draws on the ReadBudget, and a
 * failure there ends the whole load.
 */
#include "documents/pdf/pdf_fonts.h"

#include <algorithm>
#include <charconv>

#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_streams.h"
#include "documents/pdf/pdf_syntax.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {

namespace {

// More widths than any font has codes are not kept.
constexpr std::size_t kMaxWidths = 65'536;

// The parsed ToUnicode map of a font, or nullptr when the font names none.
Result<std::shared_ptr<const CodeMap>> character_map(const PdfObjects& objects,
                                                     const std::string& font,
                                                     ReadBudget& budget, ResourceCache& cache) {
  const auto number = number_after_key(font, "/ToUnicode");
  if (!number) return nullptr;
  const PdfObject* object = find_object(objects, *number);
  if (!object) return nullptr;
  // Keyed by the map's own object number, so different fonts that name the same map share one
  // parse. Failures return before the emplace below and are not remembered.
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

bool is_name_char(char c) { return !is_pdf_space(c) && !is_pdf_delimiter(c); }

// Where the value of `key` begins: the key standing whole (so "/W" is not
// found in "/Widths").
std::optional<std::size_t> value_of_key(std::string_view text, std::string_view key) {
  // In "/Widths 5 0 R /W [1 [500]]" the first hit for "/W" is followed by "i", a name character,
  // so the search goes on to the second. A key at the very end of the text gives the text's size,
  // which callers must be ready for.
  for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
    std::size_t value = at + key.size();
    if (value < text.size() && is_name_char(text[value])) continue;
    while (value < text.size() && is_pdf_space(text[value])) ++value;
    return value;
  }
  return std::nullopt;
}

// The text of the array that is the value of `key`, inline or as an object of
// its own; nested arrays stay in it.
std::string_view array_of_key(const PdfObjects& objects, std::string_view text, std::string_view key) {
  // The result is a view without the outer brackets, into either the given text or the stored
  // object's dictionary, and lives only as long as that text.
  const auto at = value_of_key(text, key);
  if (!at) return {};
  std::string_view rest = text.substr(*at);
  if (rest.empty() || rest.front() != '[') {
    const auto n = number_after(rest);
    const PdfObject* object = n ? find_object(objects, *n) : nullptr;
    if (!object) return {};
    rest = object->dictionary;
    const std::size_t open = rest.find('[');
    if (open == std::string_view::npos) return {};
    rest = rest.substr(open);
  }
  int depth = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '[') ++depth;
    // Only the bracket that brings the depth back to zero ends the array, so "[1 [500 600]] /DW"
    // gives "1 [500 600]". An array that is never closed runs to the end of the text.
    if (rest[i] == ']' && --depth == 0) return rest.substr(1, i - 1);
  }
  return rest.substr(1);
}

std::optional<double> number_of(std::string_view token) {
  // std::from_chars accepts no leading plus sign, though PDF numbers may carry one.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token has to be used up, so "12x" is no number.
  if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

// The numbers and brackets of an array's text, one at a time.
struct ArrayToken {
  enum class Type { number, open, close, other } type;
  double value = 0;
};

// Moves `at` past the token it returns, so repeated calls with the same position walk the array.
// Nothing is returned only at the end of the text; a token that is neither bracket nor number
// comes back as `other`.
std::optional<ArrayToken> next_array_token(std::string_view text, std::size_t& at) {
  while (at < text.size() && is_pdf_space(text[at])) ++at;
  if (at >= text.size()) return std::nullopt;
  if (text[at] == '[' || text[at] == ']') {
    const bool open = text[at++] == '[';
    return ArrayToken{open ? ArrayToken::Type::open : ArrayToken::Type::close};
  }
  const std::size_t start = at;
  while (at < text.size() && !is_pdf_space(text[at]) && text[at] != '[' && text[at] != ']') ++at;
  if (at == start) ++at;
  const auto value = number_of(text.substr(start, at - start));
  return value ? ArrayToken{ArrayToken::Type::number, *value} : ArrayToken{ArrayToken::Type::other};
}

float as_width(double value) { return static_cast<float>(std::clamp(value, -1e6, 1e6)); }

// Converting a double outside the target's range is undefined in C++, so the value is clamped
// first: -5 becomes 0.
std::uint32_t as_code(double value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0, 4294967295.0)); }

// /W: "c [w1 w2 ...]" gives c, c + 1, ...; "c_first c_last w" a range.
std::vector<GlyphWidths::Range> cid_ranges(std::string_view w) {
  std::vector<GlyphWidths::Range> ranges;
  std::vector<double> pending;
  std::size_t at = 0;
  while (ranges.size() < kMaxWidths) {
    const auto token = next_array_token(w, at);
    if (!token) break;
    if (token->type == ArrayToken::Type::number) {
      pending.push_back(token->value);
      if (pending.size() == 3) {
        ranges.push_back({as_code(pending[0]), as_code(pending[1]), as_width(pending[2])});
        pending.clear();
      }
    } else if (token->type == ArrayToken::Type::open && pending.size() == 1) {
      std::uint32_t code = as_code(pending[0]);
      pending.clear();
      // The token that ends this loop, normally the closing bracket, is used up here and never
      // reaches the outer loop.
      for (auto t = next_array_token(w, at); t && t->type == ArrayToken::Type::number && ranges.size() < kMaxWidths;
           t = next_array_token(w, at)) {
        ranges.push_back({code, code, as_width(t->value)});
        // Stops at the highest code, as one more step would wrap round to 0.
        if (code != UINT32_MAX) ++code;
      }
    } else {
      // Anything out of place drops the numbers gathered so far, so they cannot combine with later
      // ones into a false range.
      pending.clear();
    }
  }
  // GlyphWidths::width searches by binary search and needs this order. Being stable, the sort
  // keeps ranges with the same first code in file order, and since the search steps backwards it
  // meets the one written last first.
  std::stable_sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return ranges;
}

// The font's widths, or nullptr when it gives none (the standard fonts
// written without /Widths).
std::shared_ptr<const GlyphWidths> glyph_widths(const PdfObjects& objects, const std::string& font) {
  GlyphWidths widths;
  // Type 3 fonts bring their own glyph space, so the first number of the matrix becomes the scale:
  // with 0.01 there, a width of 50 comes out as 0.5.
  if (font.find("/Type3") != std::string::npos) {
    const std::string_view matrix = array_of_key(objects, font, "/FontMatrix");
    std::size_t at = 0;
    if (const auto first = next_array_token(matrix, at); first && first->type == ArrayToken::Type::number)
      widths.scale = first->value;
  }
  const auto descendants = array_references(font, "/DescendantFonts");
  if (font.find("/Type0") != std::string::npos) {
    // A composite font keeps its widths in its descendant font. Only the first descendant is read,
    // and without one the font's own dictionary is searched.
    const PdfObject* cid = descendants.empty() ? nullptr : find_object(objects, descendants.front());
    const std::string_view d = cid ? std::string_view(cid->dictionary) : std::string_view(font);
    widths.cid = true;
    // The default of the PDF standard, which holds unless /DW gives another number.
    widths.default_width = 1000;
    if (const auto at = value_of_key(d, "/DW")) {
      std::size_t p = *at;
      if (const auto t = next_array_token(d, p); t && t->type == ArrayToken::Type::number)
        widths.default_width = as_width(t->value);
    }
    widths.ranges = cid_ranges(array_of_key(objects, d, "/W"));
    // Unlike a simple font without /Widths, a Type0 font gets a record even when it lists no
    // widths, so that the default width applies.
    return std::make_shared<const GlyphWidths>(std::move(widths));
  }
  const std::string_view list = array_of_key(objects, font, "/Widths");
  if (list.empty()) return nullptr;
  widths.first_char = number_after_key(font, "/FirstChar").value_or(0);
  std::size_t at = 0;
  for (auto t = next_array_token(list, at); t && widths.simple.size() < kMaxWidths; t = next_array_token(list, at)) {
    if (t->type == ArrayToken::Type::number) widths.simple.push_back(as_width(t->value));
  }
  return std::make_shared<const GlyphWidths>(std::move(widths));
}

}  // namespace

double GlyphWidths::width(std::uint32_t code) const {
  if (!cid) {
    // The lower bound is tested first because the subtraction is unsigned and would wrap. With
    // first_char 32 and three widths, code 33 takes the second and code 35 gives 0.
    if (code < first_char || code - first_char >= simple.size()) return 0;
    return simple[code - first_char] * scale;
  }
  // Finds the first range that starts beyond the code; candidates lie before it. With ranges 1 to
  // 1, 2 to 2 and 10 to 20, code 15 steps back once onto the last, while code 5 passes 2 to 2 and
  // 1 to 1 and falls to the default.
  auto it = std::upper_bound(ranges.begin(), ranges.end(), code,
                             [](std::uint32_t c, const Range& r) { return c < r.first; });
  // Ranges may overlap; a few steps back find one that still covers the code
  // in any file a writer made.
  for (int steps = 0; steps < 4 && it != ranges.begin(); ++steps) {
    --it;
    if (it->last >= code) return it->width * scale;
  }
  return default_width * scale;
}

namespace {

Result<PageFonts> fonts_of(const PdfObjects& objects, std::string_view font_entries, ReadBudget& budget,
                           ResourceCache& cache) {
  PageFonts fonts;
  for (const auto& [name, number] : named_references(font_entries)) {
    // Names may repeat one large font dictionary without end, so every
    // font is checked, not every few hundred.
    if (auto late = budget.check_time(); !late) return fail(late.error());
    const PdfObject* object = find_object(objects, number);
    // An entry whose object is not stored is left out of all the groups.
    if (!object) continue;
    const std::string& font = object->dictionary;
    // Filled only when /Encoding points to another object. An encoding written inline is already
    // part of the font's text, which is why the tests below search both.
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
    // Fonts are keyed by object number, so several names for one object share its widths. A font
    // without widths leaves a null here and is looked at again next time.
    auto& widths = cache.widths[number];
    if (!widths) widths = glyph_widths(objects, font);
    FontMap record{*map, two_byte,
                   font.find("/WinAnsiEncoding") != std::string::npos ||
                       encoding.find("/WinAnsiEncoding") != std::string::npos,
                   widths};
    // The order of these tests decides the outcome. A character map with entries wins even over
    // /Differences or two-byte codes; without one, /Differences is tested before two-byte codes,
    // and only a font with neither counts as simple.
    if (*map && !(*map)->empty()) {
      fonts.mapped.insert_or_assign(name, std::move(record));
    } else if (has_differences) {
      fonts.remapped.insert(name);
    } else if (two_byte) {
      fonts.needs_map.insert(name);
    } else {
      // The map may be present but empty here, so it is dropped and the record plainly says there
      // is none.
      record.to_unicode = nullptr;
      fonts.simple.insert_or_assign(name, std::move(record));
    }
  }
  return fonts;
}

}  // namespace

// The address and length of a text serve as its identity, which holds only for stored texts, since
// those do not move. A text held by the caller gets no place, because its memory could later hold
// something else.
std::optional<ResourceCache::Place> stored_place(const DictionaryText& text) {
  if (!text.object || text.text.empty()) return std::nullopt;
  return ResourceCache::Place{text.text.data(), text.text.size()};
}

// Goes from the dictionary to its resources, then to their /Font entry, and builds the font set
// unless the same stored text was read before. Without any /Font entry the set is empty, which is
// not an error.
Result<std::shared_ptr<const PageFonts>> load_pdf_font(const PdfObjects& objects, DictionaryText dictionary,
                                                       ReadBudget& budget, ResourceCache& cache) {
  const DictionaryText entries = entry_dictionary(objects, resources_of(objects, dictionary), "/Font");
  const auto place = stored_place(entries);
  if (place) {
    if (const auto hit = cache.fonts.find(*place); hit != cache.fonts.end()) return hit->second;
  }
  auto fonts = fonts_of(objects, entries.text, budget, cache);
  if (!fonts) return fail(fonts.error());
  auto shared = std::make_shared<const PageFonts>(std::move(*fonts));
  // Reached only after success, so a load that failed is tried afresh on the next call.
  if (place) cache.fonts.emplace(*place, shared);
  return shared;
}

// The reason is set into the middle of a sentence, so it should start in lower case and carry no
// full stop.
ApiError page_refused(std::uint32_t page, const std::string& reason) {
  return document_refused(refusal::UnreadableStructure{page},
                          "page " + std::to_string(page) + " cannot be read faithfully: " + reason +
                              ". The document is refused rather than half-read \u2014 a name we "
                              "cannot see is a name we cannot protect");
}

// Reports one font only, and a missing character map comes before /Differences when both occur.
// The slash is added here because names are stored without it.
std::optional<ApiError> unreadable_fonts(const PageFonts& fonts, std::uint32_t page) {
  if (!fonts.needs_map.empty()) {
    return page_refused(page, "font /" + *fonts.needs_map.begin() +
                                  " needs a character map (Identity-H or Type0) and the file carries none");
  }
  if (!fonts.remapped.empty()) {
    return page_refused(page, "font /" + *fonts.remapped.begin() +
                                  " remaps its characters with /Differences, which this reader does not apply");
  }
  return std::nullopt;
}

// Covers only 0x80 to 0x9F: 0x93 gives 0x201C. Codes outside that span and the undefined ones
// within it both return nothing, so a caller has to tell them apart itself.
std::optional<char32_t> win_ansi_char(std::uint32_t code) {
  // 0x80 to 0x9F; zero marks the five codes the table leaves undefined.
  static constexpr char32_t kTable[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (code < 0x80 || code > 0x9F || kTable[code - 0x80] == 0) return std::nullopt;
  return kTable[code - 0x80];
}

}  // namespace quillet::pdf
