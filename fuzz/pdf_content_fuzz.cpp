// A page's content stream on its own, drawn with no fonts and no forms: the
// scanner of strings, names, numbers, text objects and positioning operators.
#include "documents/pdf/pdf_content.h"
#include "documents/reading_frame.h"
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillet::ManualClock clock;
  quillet::ReadBudget budget(clock, size);
  const quillet::pdf::PdfObjects objects;
  quillet::pdf::ResourceCache cache;
  quillet::pdf::ContentState state{objects, budget, cache};
  const quillet::pdf::PageFonts fonts;
  (void)quillet::pdf::run_content_stream(state, "<<>>",
                                         std::string_view(reinterpret_cast<const char*>(data), size), fonts, 0);
  return 0;
}
