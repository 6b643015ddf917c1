/*
 * Turns a path's native string into UTF-8 for display, joining UTF-16 units on Windows and
 * decoding bytes elsewhere.
 */
#include "text/path_text.h"

#include "text/replacement_characters.h"
#include "text/utf8.h"

namespace quillet {

#ifdef _WIN32
std::string path_text(const std::filesystem::path& path) {
  const std::wstring& units = path.native();
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The low half is used up too, hence
      // the extra step of i.
      append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00));
      ++i;
    } else {
      append_utf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : u);
    }
  }
  return out;
}
#else
std::string path_text(const std::filesystem::path& path) {
  return with_replacement_characters(path.native());
}
#endif

}  // namespace quillet
