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

// Every area is finished in every language, so any text missing is a fault: a
// new key cannot land without its texts.
constexpr std::array<std::string_view, 10> completeAreas{
    "core", "firstRun", "workspace", "acts", "names", "chat", "why", "vault", "settings", "errors"};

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
