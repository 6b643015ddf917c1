// A font's character map (ToUnicode) on its own: code ranges, bfchar and
// bfrange sections, hex codes and their UTF-16 texts.
#include "documents/pdf/pdf_cmap.h"
#include "documents/reading_frame.h"
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillet::ManualClock clock;
  quillet::ReadBudget budget(clock, size);
  std::uint64_t spent = 0;
  (void)quillet::pdf::parse_cmap(std::string_view(reinterpret_cast<const char*>(data), size), budget, spent);
  return 0;
}
