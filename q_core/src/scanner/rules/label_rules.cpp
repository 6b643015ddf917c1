#include "scanner/rules/label_rules.h"

#include "scanner/rules/label_keyword_pass.h"
#include "scanner/rules/label_table_pass.h"

namespace quillet {

std::vector<ScanHit> apply_label_rules(std::string_view text,
                                       std::span<const LabelKeyword> keywords,
                                       std::span<const std::string> titles) {
  std::vector<ScanHit> hits;
  if (keywords.empty()) return hits;
  find_values_after_labels(text, keywords, titles, hits);
  find_values_under_headers(text, keywords, hits);
  return hits;
}

}  // namespace quillet
