// Document text reaches the general rules, the label rules and the pack
// detectors as it was read: any bytes. Every hit must lie inside the text and
// end after it starts.
#include "scanner/general_rules/general_rules.h"
#include "scanner/packs/de/german_detectors.h"
#include "scanner/packs/en/english_detectors.h"
#include "scanner/packs/es/spanish_checks.h"
#include "scanner/packs/fr/french_checks.h"
#include "scanner/rules/label_rules.h"
#include "scanner/rules/label_sets.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Aborts on a hit that is empty, reversed or past the end, since an abort is what the fuzzer
// records as a failure. For a text of 10 bytes, 3 to 10 passes, while 4 to 4 and 8 to 11 do not.
// Order and overlap between hits are not checked here.
void check(const std::vector<quillet::ScanHit>& hits, std::size_t size) {
  for (const quillet::ScanHit& hit : hits) {
    if (hit.start >= hit.end || hit.end > size) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(quillet::scan_general_rules(text), size);

  std::vector<quillet::LabelKeyword> keywords = quillet::universal_pack().keywords;
  std::vector<std::string> titles;
  // Three languages' labels join the universal ones in one list, so the label rules run once over
  // the mixture and not once per language.
  for (const quillet::LabelRuleSet& set :
       {quillet::german_label_set(), quillet::english_label_set(), quillet::swedish_label_set()}) {
    keywords.insert(keywords.end(), set.keywords.begin(), set.keywords.end());
    titles.insert(titles.end(), set.titles.begin(), set.titles.end());
  }
  keywords.push_back(quillet::taught_label_keyword(1, "aktenzeichen", quillet::Kind::Contract));
  // Static, so the words are built at the first input and reused by the later ones.
  static const quillet::DateWords dates =
      quillet::DateWords::of_languages(std::vector<std::string>{"de", "en", "sv", "fr", "es"});
  check(quillet::apply_label_rules(text, keywords, titles, dates), size);

  const std::vector<quillet::WordSpan> words = quillet::split_words(text);
  for (auto detectors : {quillet::german_pack_detectors(), quillet::english_pack_detectors(),
                         quillet::spanish_pack_detectors(), quillet::french_pack_detectors()}) {
    for (const quillet::PackDetector& detector : detectors) {
      // A fresh vector for each detector, so a bad hit aborts right after the detector that gave
      // it.
      std::vector<quillet::ScanHit> hits;
      detector.detect(words, hits);
      check(hits, size);
    }
  }
  return 0;
}
