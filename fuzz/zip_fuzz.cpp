// Feeds the zip container reader, asking for the entry a DOCX reader wants.
#include "documents/zip/zip_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)quillet::read_zip(std::span(reinterpret_cast<const std::byte*>(data), size), "word/document.xml");
  return 0;
}
