/*
 * Picks the one script a pack cannot read, then weighs its letters against all letters of the text
 * in a single pass.
 */
#include "core/the_script_of_a_text.h"

#include <QChar>

#include <cstdint>
#include <optional>

namespace quillet::app {
namespace {

// The script whose letters the pack cannot read.
std::optional<QChar::Script> theScriptNotRead(QStringView pack) {
  if (pack == u"ar") return QChar::Script_Latin;
  for (const char16_t* latin : {u"de", u"en", u"es", u"fr", u"sv"}) {
    if (pack == latin) return QChar::Script_Arabic;
  }
  return std::nullopt;
}

}  // namespace

bool mostlyInAScriptThePackDoesNotRead(QStringView text, QStringView pack) {
  const std::optional<QChar::Script> notRead = theScriptNotRead(pack);
  if (!notRead) return false;
  std::int64_t letters = 0;
  std::int64_t unread = 0;
  for (qsizetype at = 0; at < text.size(); ++at) {
    char32_t unit = text[at].unicode();
    // A letter beyond the first plane comes in two units.
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
      unit = QChar::surrogateToUcs4(text[at].unicode(), text[at + 1].unicode());
      // Steps over the low half, so that the pair counts as one letter.
      ++at;
    }
    if (!QChar::isLetter(unit)) continue;
    ++letters;
    if (QChar::script(unit) == *notRead) ++unread;
  }
  // Doubling avoids a fraction: 3 of 5 gives 6 > 5, true; 2 of 4 gives 4 > 4, false; no letters
  // give 0 > 0, false.
  return 2 * unread > letters;
}

}  // namespace quillet::app
