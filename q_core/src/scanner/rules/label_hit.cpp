/*
 * Turns a matched label keyword into a scan hit, with a sentence telling the user why the value
 * was marked. The two public functions differ only in that sentence; state, source and kind come
 * from the keyword either way.
 */
#include "scanner/rules/label_hit.h"

#include "text/user_value.h"

#include <string>

namespace quillet {
namespace {

ScanHit label_hit(const LabelKeyword& keyword, SharedText explanation, std::uint64_t start,
                  std::uint64_t end) {
  // The detector name joins code and id: the taught label number 3 has code "you" and id "u3",
  // giving "you:u3".
  return detector_hit(keyword.code + ":" + keyword.id, std::move(explanation), start, end,
                      keyword.state, keyword.source, keyword.kind);
}

}  // namespace

ScanHit label_hit_after(const LabelKeyword& keyword, std::string_view label, std::uint64_t start,
                        std::uint64_t end, SharedTextPool& sentences) {
  std::string explanation;
  // Must stay the code that taught_label_keyword sets, or taught labels would get the built-in
  // wording.
  if (keyword.code == "you") {
    explanation = "you taught Quillet that the value after \u00ab" + isolated(label) +
                  ":\u00bb is a " + std::string(kind_name_in_sentence(keyword.kind));
  } else {
    explanation =
        "the value written after \u00ab" + isolated(label) + ":\u00bb, which says what it is";
  }
  return label_hit(keyword, sentences.intern(explanation), start, end);
}

ScanHit label_hit_under(const LabelKeyword& keyword, std::string_view header, std::uint64_t start,
                        std::uint64_t end, SharedTextPool& sentences) {
  return label_hit(keyword,
                   sentences.intern("under \u00ab" + isolated(header) +
                                    "\u00bb in a table, and that column's own header says what stands in it"),
                   start, end);
}

}  // namespace quillet
