#include "scanner/scan_driver.h"

#include "scanner/general_rules/general_rules.h"
#include "scanner/hit_merge.h"
#include "scanner/known_value_hits.h"
#include "scanner/registry.h"
#include "scanner/token_spans_seam.h"

namespace quillet {
namespace {

void append(std::vector<ScanHit>& to, std::vector<ScanHit> from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

std::vector<ScanHit> scan_text(std::string_view text, std::span<const std::string> codes,
                               std::span<const KnownValue> known_values,
                               std::span<const ExceptionSpelling> exceptions,
                               std::span<const ScanUserName> user_names) {
  std::vector<ScanHit> hits = scan_general_rules(text);
  for (const std::string& code : codes) append(hits, pack_person_names(text, code, user_names));
  // SEAM(label rules): label keywords and titles of the codes plus the taught
  // keywords through apply_label_rules, once the label rules land.
  append(hits, known_value_hits(text, known_values));

  split_person_hits(text, hits);
  // SEAM(label rules): drop general-rule and pack hits on label words here.
  drop_taught_exceptions(text, exceptions, hits);
  drop_hits_on_tokens(token_spans(text), hits);
  return merge_hits(std::move(hits));
}

}  // namespace quillet
