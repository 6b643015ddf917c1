// Feeds the PDF reader: object scan, object streams, unpacking, page tree,
// fonts, character maps and content streams.
#include "documents/pdf/pdf_reader.h"
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillet::ManualClock clock;
  quillet::ReadBudget budget(clock, size);
  (void)quillet::read_pdf_text(std::span(reinterpret_cast<const std::byte*>(data), size), budget);
  return 0;
}
