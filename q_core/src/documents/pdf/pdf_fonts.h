// The fonts of a page or form, sorted by whether their codes can be read:
// through a ToUnicode map, not at all (two-byte fonts without one), or not
// faithfully (codes remapped by /Differences). Others are simple fonts whose
// codes read as Latin-1.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "types/api_error.h"
#include "documents/pdf/pdf_cmap.h"
#include "documents/pdf/pdf_objects.h"

namespace quillet::pdf {

struct FontMap {
  std::shared_ptr<const CodeMap> to_unicode;  // never empty
  bool two_byte = false;
};

struct PageFonts {
  std::map<std::string, FontMap> mapped;
  std::set<std::string> needs_map;
  std::set<std::string> remapped;
};

// Character maps parsed during one read, by the object number of the map.
// A map shared by many fonts is unpacked and parsed once.
struct CmapCache {
  std::unordered_map<std::uint32_t, std::shared_ptr<const CodeMap>> maps;
  std::uint64_t spent = 0;  // what the maps built, against kMapBytesPerRead
};

// The fonts of the resources of `dictionary`. Fails on an unpack refusal of a
// character map or on the time check.
Result<PageFonts> load_pdf_font(const PdfObjects& objects, const std::string& dictionary,
                                ReadBudget& budget, CmapCache& cache);

}  // namespace quillet::pdf
