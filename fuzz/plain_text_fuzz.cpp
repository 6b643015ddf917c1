// Feeds the plain-text reader.
#include "documents/plain_text.h"
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Reads the raw input as bytes under a fresh budget and drops the result, so only a crash or hang
// fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillet::ManualClock clock;
  quillet::ReadBudget budget(clock, size);
  (void)quillet::read_plain_text(std::span(reinterpret_cast<const std::byte*>(data), size), budget);
  return 0;
}
