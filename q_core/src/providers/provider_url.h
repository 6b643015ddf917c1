// Provider addresses: how one is read, which ones may be used at all (https
// everywhere, plain http only to a literal loopback address), and the origin
// (scheme, host and port) that a credential is bound to.
#pragma once

#include "types/api_error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// An address taken apart, as a request is sent to it.
struct ProviderUrl {
  std::string scheme;          // lower case
  std::string host;            // lower case; an IPv6 literal keeps its brackets
  std::uint16_t port = 0;      // as written, else 80 for http and 443 for https
  std::string path_and_query;  // what follows the host and port, without a fragment
};

// The parts of an address with a scheme, a host and a known port. Refuses as
// parse_provider_url does.
Result<ProviderUrl> read_provider_url(std::string_view address);

// "scheme://host:port" of an address such as "https://api.example.com/v1",
// with the scheme's default port when none is given; scheme and host in lower
// case. Refuses with networkRefused (insecureUrl) and a detail sentence.
Result<std::string> parse_provider_url(std::string_view address);

// True only for a host that is an IPv4 literal in 127.0.0.0/8 or the IPv6
// literal ::1; never for a name such as localhost.
bool is_loopback_address(std::string_view address);

// The address rule: https to any host, plain http only to a loopback literal.
Result<void> check_provider_url(std::string_view address);

// The refusal of an address that cannot be read as a URL.
ApiError unreadable_address();

}  // namespace quillet
