// The six provider presets in their fixed order, and finding one by its id.
// Five speak the OpenAI-compatible chat completions protocol, one the
// Anthropic messages protocol.
#pragma once

#include "providers/post_json.h"
#include "providers/provider.h"
#include "types/api_error.h"

#include <array>
#include <string_view>

namespace quillet {

// openai, anthropic, xai, deepseek, moonshot, google.
std::array<const Provider*, 6> catalogue();

// The preset whose id is `id` byte for byte, or providerUnavailable carrying
// `id` as given.
Result<const Provider*> find_preset(std::string_view id);

// "authorization: Bearer <credential>"; with an empty credential the value is
// empty, and the header is not sent.
HeaderList bearer_headers(std::string_view credential);

}  // namespace quillet
