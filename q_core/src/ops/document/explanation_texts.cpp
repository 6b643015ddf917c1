/*
 * Fills the "{}" marks of a table sentence from left to right.
 */
#include "ops/document/explanation_texts.h"

namespace quillet {

std::string explanation_text(ExplanationText which, std::initializer_list<std::string_view> parts) {
  const std::string_view sentence = explanation_text(which);
  std::string out;
  std::size_t from = 0;
  for (std::string_view part : parts) {
    // Only the table's sentence is searched, so a "{}" inside a part stays as text; parts beyond
    // the last mark are dropped.
    const std::size_t mark = sentence.find("{}", from);
    if (mark == std::string_view::npos) break;
    out.append(sentence.substr(from, mark - from)).append(part);
    from = mark + 2;
  }
  out.append(sentence.substr(from));
  return out;
}

}  // namespace quillet
