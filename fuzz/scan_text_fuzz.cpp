// Any text through the whole scan, in every pack and with known values, read
// as plain text and as a delimited file with the separator of its first line:
// the hits must lie inside the text, in order and disjoint, and on character
// boundaries whenever the text is valid UTF-8.
#include "scanner/field_separator.h"
#include "scanner/scan_driver.h"
#include "text/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::vector<std::string> codes = {"de", "sv", "en", "ar", "fr", "es"};
  static const std::vector<LabelKeyword> taught = {taught_label_keyword(1, "aktenzeichen", Kind::Contract)};
  static const std::vector<KnownValue> known = {
      {"Anna Berg", "PERSON 1", 1, Policy::Always, Kind::Person},
      {"M\u00fcller", "PERSON 2", 2, Policy::Suggest, Kind::Person},
      {"m\u00fcller", "COMPANY 3", 3, Policy::Manual, Kind::Company},
      {"\u0623\u062d\u0645\u062f", "PERSON 4", 4, Policy::Always, Kind::Person}};
  static const std::vector<ScanException> exceptions = {{.kind = Kind::Person, .text = "Berg"}};
  const bool valid = is_valid_utf8(text);
  for (const FieldSeparator separator : {FieldSeparator::None, field_separator_of(text)}) {
    std::uint64_t last_end = 0;
    for (const ScanHit& h : scan_text(text, codes, taught, known, exceptions, {}, separator)) {
      if (h.start > h.end || h.end > size || h.start < last_end) std::abort();
      if (valid && (!is_char_boundary(text, h.start) || !is_char_boundary(text, h.end))) std::abort();
      last_end = h.end;
    }
  }
  return 0;
}
