/*
 * Runs the pass for values after labels and then the one for values under headers, both adding to
 * the same hit list; apply_label_rules first cuts and numbers the words of a plain text, then
 * hands over to add_label_rule_hits.
 */
#include "scanner/rules/label_rules.h"

#include "scanner/rules/label_keyword_pass.h"
#include "scanner/rules/label_table_pass.h"

namespace quillet {

std::vector<ScanHit> apply_label_rules(std::string_view text,
                                       std::span<const LabelKeyword> keywords,
                                       std::span<const std::string> titles, const DateWords& dates) {
  std::vector<ScanHit> hits;
  if (keywords.empty()) return hits;
  const std::vector<WordSpan> words = split_words(text);
  // The words were cut without a separator, so the passes must be given None as well.
  add_label_rule_hits(text, words, WordIds(words), FieldSeparator::None, keywords, titles, dates, hits);
  return hits;
}

void add_label_rule_hits(std::string_view text, const std::vector<WordSpan>& words, const WordIds& ids,
                         FieldSeparator separator,
                         std::span<const LabelKeyword> keywords, std::span<const std::string> titles,
                         const DateWords& dates, std::vector<ScanHit>& hits) {
  if (keywords.empty()) return;
  find_values_after_labels(text, words, ids, separator, keywords, titles, dates, hits);
  // This pass cuts the text into lines and cells itself, so it takes no words. Nothing here merges
  // a value that both passes find.
  find_values_under_headers(text, separator, keywords, dates, hits);
}

}  // namespace quillet
