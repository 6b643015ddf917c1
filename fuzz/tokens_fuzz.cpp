// Returned answers are outside text: finding tokens in them must never read
// out of bounds, and every span found must be a whole, well-formed token.
#include "tokens/token_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t last_end = 0;
  for (const auto& span : quillet::find_tokens(text)) {
    if (span.start < last_end || span.end <= span.start || span.end > text.size()) std::abort();
    if (!quillet::parse_token(text.substr(span.start, span.end - span.start))) std::abort();
    last_end = span.end;
  }
  (void)quillet::parse_token(text);
  return 0;
}
