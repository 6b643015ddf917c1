#include "tokens/value_contains.h"

#include "text/normalize.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

namespace quillet {
namespace {

// Whole-string lower-casing: unlike a character-by-character mapping it knows
// that a capital sigma at the end of a word becomes the final sigma.
std::string lower_in_context(const std::string& text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace

bool value_contains(std::string_view search, std::string_view value) {
  if (search.empty()) return true;
  return lower_in_context(nfc_text(value)).find(search) != std::string::npos;
}

}  // namespace quillet
