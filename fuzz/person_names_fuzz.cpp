// Document text reaches the person-name detector as it was read: any bytes.
// Every hit must lie inside the text and end after it starts.
#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/en/english_pack.h"
#include "scanner/packs/fr/french_pack.h"
#include "scanner/packs/sv/swedish_pack.h"
#include "scanner/person_names.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<quillet::ScanUserName> users = {{"Zelenka", quillet::ScanUserName::Part::Family}};
  for (const quillet::LanguagePack* pack : {&quillet::german_pack(), &quillet::english_pack(),
                                            &quillet::swedish_pack(), &quillet::french_pack()}) {
    for (const quillet::ScanHit& hit : quillet::find_person_names(text, *pack, users)) {
      if (hit.start >= hit.end || hit.end > size) std::abort();
    }
  }
  return 0;
}
