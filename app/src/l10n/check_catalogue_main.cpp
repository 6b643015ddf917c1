// The checker of the interface texts as a test: checks the six files compiled
// into the app, prints every fault and what each language still misses by
// area, and fails on any fault.
#include "built_in_texts.h"
#include "catalogue_check.h"
#include "message_keys.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Areas whose texts are finished in every language: a text missing there is a
// fault. A translation adds its areas here when it lands.
constexpr std::array<std::string_view, 0> completeAreas{};

}  // namespace

int main() {
  using namespace quillet::l10n;
  CheckReport report = checkCatalogue(builtInLanguageFiles(), completeAreas);
  for (const MissingTexts& missing : report.missing) {
    std::printf("%s · %s: %lld texts missing%s\n", qPrintable(missing.language),
                std::string(messageAreas()[missing.area].name).c_str(),
                static_cast<long long>(missing.keys.size()),
                missing.complete ? " (area complete: each is a fault)" : "");
  }
  for (const Fault& fault : report.faults) std::printf("%s\n", qPrintable(describeFault(fault)));
  std::printf("%zu faults\n", report.faults.size());
  return report.faults.empty() ? 0 : 1;
}
