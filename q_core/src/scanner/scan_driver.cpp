#include "scanner/scan_driver.h"

#include "platform/large_pages.h"
#include "scanner/general_rules/general_rules.h"
#include "scanner/hit_merge.h"
#include "scanner/known_value_hits.h"
#include "scanner/label_catalogue.h"
#include "scanner/registry.h"
#include "scanner/word_ids.h"
#include "scanner/rules/label_rules.h"
#include "tokens/token_text.h"

namespace quillet {

std::vector<ScanHit> scan_text(std::string_view text, std::span<const std::string> codes,
                               std::span<const LabelKeyword> taught_keywords,
                               std::span<const KnownValue> known_values,
                               std::span<const ScanException> exceptions,
                               std::span<const ScanUserName> user_names, FieldSeparator separator) {
  std::vector<LabelKeyword> keywords = label_keywords_for(codes);
  keywords.insert(keywords.end(), taught_keywords.begin(), taught_keywords.end());
  std::vector<ScanHit> hits;
  {
    // One word list serves every pack and the label rules: in a long document
    // each list of its own would cost more in fresh memory than the reading.
    // It goes once the passes that read it are done: less memory at the peak.
    const std::vector<WordSpan> words = split_words(text, separator);
    // Room for a hit a word costs address space only, and spares copying the
    // list each time it would outgrow its room.
    hits.reserve(words.size() + 16);
    advise_large_pages(hits);
    scan_general_rules(text, hits);
    const WordIds ids(words);
    for (const std::string& code : codes) add_pack_person_names(text, words, ids, code, user_names, hits);
    add_label_rule_hits(text, words, ids, separator, keywords, titles_for(codes), DateWords::of_languages(codes),
                        hits);
  }
  add_known_value_hits(text, known_values, hits);

  split_person_hits(text, hits, separator);
  drop_label_words(text, keywords, hits);
  drop_taught_exceptions(text, exceptions, hits);
  drop_hits_on_tokens(find_tokens(text), hits);
  return merge_hits(std::move(hits));
}

}  // namespace quillet
