// What one request to a provider gives back: an answer or a refusal, and
// whether the request may have reached the provider. A caller sending a
// payload counts it as sent whenever it may have arrived.
#pragma once

#include "types/api_error.h"

#include <cstdint>
#include <string>

namespace quillet {

// A completed exchange: any status but a redirect, and a body of valid UTF-8
// of at most 2 MiB.
struct HttpReply {
  std::uint16_t status = 0;
  std::string body;
};

struct PostOutcome {
  Result<HttpReply> result;
  bool may_have_arrived = false;
};

}  // namespace quillet
