// The origin of a provider address: the part a credential is bound to.
#pragma once

#include "types/api_error.h"

#include <string>
#include <string_view>

namespace quillet {

// "scheme://host:port" of an address such as "https://api.example.com/v1",
// with the scheme's default port when none is given; scheme and host in lower
// case. Refuses with networkRefused (insecureUrl) and a detail sentence.
Result<std::string> parse_provider_url(std::string_view address);

}  // namespace quillet
