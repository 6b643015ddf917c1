/*
 * Cuts the covered text out of each hit and prints it beside the rule, so a failing table shows
 * words instead of byte offsets.
 */
#include "scanner/hit_texts_support.h"

namespace quillet::testing {

std::ostream& operator<<(std::ostream& os, const HitText& hit) {
  return os << hit.rule << " \"" << hit.text << '"';
}

std::vector<HitText> hit_texts(std::string_view text, const std::vector<ScanHit>& hits) {
  std::vector<HitText> out;
  for (const ScanHit& hit : hits) {
    out.push_back({hit.rule, std::string(text.substr(hit.start, hit.end - hit.start))});
  }
  return out;
}

}  // namespace quillet::testing
