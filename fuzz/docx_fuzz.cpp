// Feeds the DOCX reader: inputs that begin like a zip go through the whole
// reader, others are read as the body part itself so the XML is reached often.
#include "documents/docx/docx_reader.h"
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quillet::ManualClock clock;
  quillet::ReadBudget budget(clock, size);
  if (text.starts_with("PK")) {
    (void)quillet::read_docx(std::span(reinterpret_cast<const std::byte*>(data), size), budget);
  } else {
    (void)quillet::read_docx_body(text, budget);
  }
  return 0;
}
