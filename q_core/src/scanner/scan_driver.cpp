#include "scanner/scan_driver.h"

#include "scanner/general_rules/general_rules.h"
#include "scanner/hit_merge.h"
#include "scanner/known_value_hits.h"
#include "scanner/label_catalogue.h"
#include "scanner/registry.h"
#include "scanner/rules/label_rules.h"
#include "tokens/token_text.h"

namespace quillet {
namespace {

void append(std::vector<ScanHit>& to, std::vector<ScanHit> from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

std::vector<ScanHit> scan_text(std::string_view text, std::span<const std::string> codes,
                               std::span<const LabelKeyword> taught_keywords,
                               std::span<const KnownValue> known_values,
                               std::span<const ScanException> exceptions,
                               std::span<const ScanUserName> user_names) {
  std::vector<ScanHit> hits = scan_general_rules(text);
  if (!codes.empty()) {
    // Every pack reads the same words.
    const std::vector<WordSpan> words = split_words(text);
    for (const std::string& code : codes) append(hits, pack_person_names(text, words, code, user_names));
  }
  std::vector<LabelKeyword> keywords = label_keywords_for(codes);
  keywords.insert(keywords.end(), taught_keywords.begin(), taught_keywords.end());
  append(hits, apply_label_rules(text, keywords, titles_for(codes)));
  append(hits, known_value_hits(text, known_values));

  split_person_hits(text, hits);
  drop_label_words(text, keywords, hits);
  drop_taught_exceptions(text, exceptions, hits);
  drop_hits_on_tokens(find_tokens(text), hits);
  return merge_hits(std::move(hits));
}

}  // namespace quillet
