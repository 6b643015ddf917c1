// One HTTP POST of a JSON body to an AI provider: the only way a request
// leaves the machine. A fresh client for every request, HTTP/1.1, fixed time
// and size limits, no redirects, TLS verified against the Mozilla roots
// compiled into the library, proxies from the environment but never for a
// loopback address. Every failure is a networkRefused with a sentence.
#pragma once

#include "platform/secret_bytes.h"
#include "providers/post_outcome.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct HttpHeader {
  std::string name;
  SecretText value;  // may carry a credential; a header whose value is empty is not sent
};
using HeaderList = std::vector<HttpHeader>;

// Limits and trust that tests shorten or replace; the product always sends
// with the defaults. Refusals name the default limits whichever one fired.
struct PostSeams {
  std::chrono::milliseconds overall_limit{120'000};
  std::chrono::milliseconds connect_limit{15'000};
  std::optional<std::string> trusted_roots_pem;  // in place of the compiled-in roots
};

// Sends "content-type: application/json", then the given headers in their
// order, and the body. Blocking; call it outside the store's locks.
PostOutcome post_json(std::string_view url, const HeaderList& headers, std::string_view body,
                      const PostSeams& seams = {});

}  // namespace quillet
