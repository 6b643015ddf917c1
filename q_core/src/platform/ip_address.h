// IP address literals as the system's own parser reads them: dotted-quad IPv4
// (four decimal parts, no leading zeros) and every textual form of IPv6.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet {

struct IpAddress {
  bool is_v6 = false;
  std::array<std::uint8_t, 16> bytes{};  // IPv4 in the first four
};

// nullopt when the text is no IP address literal (host names, brackets, zones).
std::optional<IpAddress> parse_ip_address(std::string_view text);

}  // namespace quillet
