/*
 * Splits an address into views of its scheme, host, port and path, then judges or copies those
 * parts. split_address sorts out the shape and hands anything with "://" after a scheme to
 * split_authority. Reading, the loopback test and the address rule all start from that one split,
 * so they agree on which host an address names. The views point into the caller's string and must
 * not outlive it; read_provider_url returns owned copies.
 */
#include "providers/provider_url.h"

#include "platform/ip_address.h"
#include "text/ascii.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace quillet {
namespace {

constexpr std::string_view kMustBeHttps =
    "an address must be https \u2014 plain http only for a literal loopback address such as "
    "http://127.0.0.1:11434";

// Each refusal made here carries the same InsecureUrl kind, even for an unreadable address; only
// the detail sentence tells them apart.
ApiError refused(std::string_view detail) {
  return network_refused(network_refusal::InsecureUrl{}, std::string(detail));
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

bool is_scheme(std::string_view s) {
  if (s.empty() || !is_ascii_letter(s.front())) return false;
  return std::ranges::all_of(s, [](char c) { return is_ascii_alnum(c) || c == '+' || c == '-' || c == '.'; });
}

// True for an empty view as well, so the caller has to rule that out first.
bool is_digits(std::string_view s) { return std::ranges::all_of(s, is_ascii_digit); }

// What an authority may hold: unreserved and sub-delimiter characters, and the
// delimiters of user information, port and IPv6 literals.
bool fits_authority(std::string_view s) {
  constexpr std::string_view kMarks = "-._~!$&'()*+,;=:@[]%";
  return std::ranges::all_of(
      s, [&](char c) { return is_ascii_alnum(c) || kMarks.find(c) != std::string_view::npos; });
}

// A path or query may hold no control character or space.
bool fits_path(std::string_view s) {
  return std::ranges::none_of(s, [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters; with it, UTF-8 in a path passes.
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F;
  });
}

std::optional<std::uint16_t> port_number(std::string_view digits) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Reading into 32 bits lets 70000 parse and then fail the range test. The end test refuses
  // "80a", and an empty view fails with an error code.
  if (ec != std::errc() || end != digits.data() + digits.size() || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// An address split as read; empty views where a part is missing.
struct AddressParts {
  std::string_view scheme;
  std::string_view host;
  std::string_view port;  // digits, possibly none
  std::string_view path_and_query;
};

// The authority after "scheme://" and what follows it; nullopt when it cannot
// be read.
std::optional<AddressParts> split_authority(std::string_view scheme, std::string_view rest) {
  AddressParts parts{.scheme = scheme};
  // "user@host:8443/v1?x=1#top" gives the authority "user@host:8443" and the path and query
  // "/v1?x=1"; the fragment is dropped.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view after = rest.substr(authority.size());
  parts.path_and_query = after.substr(0, after.find('#'));
  if (!fits_authority(authority) || !fits_path(parts.path_and_query)) return std::nullopt;
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);

  // An IPv6 literal holds colons itself, so a port is looked for only after the bracket:
  // "[::1]:8080" gives host "[::1]" and port "8080".
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    parts.host = authority.substr(0, close + 1);
    const std::string_view tail = authority.substr(close + 1);
    if (!tail.empty()) {
      if (tail.front() != ':') return std::nullopt;
      parts.port = tail.substr(1);
    }
    // Empty brackets become a missing host, so the refusal says there is no host rather than that
    // the address is unreadable.
    if (parts.host == "[]") parts.host = {};
  } else {
    parts.host = authority;
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
      parts.host = authority.substr(0, colon);
      parts.port = authority.substr(colon + 1);
    }
    // Catches an IPv6 literal without brackets: "::1" splits at its last colon into host ":" and
    // port "1", and the colon left in the host refuses it.
    if (parts.host.find_first_of(":[]") != std::string_view::npos) return std::nullopt;
  }
  // An empty port, as in "example.com:", is allowed and later means the scheme's default.
  if (!parts.port.empty() && !port_number(parts.port)) return std::nullopt;
  return parts;
}

// Reads the three shapes an address may have: an absolute address
// ("https://host:port/path"), an authority alone ("host:8080") or a path
// alone. Only the first names a scheme and a host.
std::optional<AddressParts> split_address(std::string_view address) {
  if (address.empty()) return std::nullopt;
  const std::size_t stop = address.find_first_of(":/?#");
  // No colon before the first "/", "?" or "#" means no scheme. The empty parts still count as
  // read, so the caller reports the missing scheme.
  if (stop == std::string_view::npos || address[stop] != ':') return AddressParts{};
  const std::string_view prefix = address.substr(0, stop);
  const std::string_view rest = address.substr(stop + 1);
  if (rest.starts_with("//")) {
    if (prefix.empty()) return AddressParts{};
    if (!is_scheme(prefix)) return std::nullopt;
    return split_authority(prefix, rest.substr(2));
  }
  // "localhost:8080" is a host and port without a scheme; "mailto:x" is a
  // scheme without a host.
  const std::string_view port = rest.substr(0, rest.find_first_of("/?#"));
  // Must come before the scheme test, since "localhost" is also a well-formed scheme name.
  if (!prefix.empty() && !port.empty() && is_digits(port)) return AddressParts{};
  if (is_scheme(prefix)) return AddressParts{.scheme = prefix};
  return AddressParts{};
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return std::nullopt;
}

bool is_loopback_host(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::optional<IpAddress> ip = parse_ip_address(host);
  if (!ip) return false;
  if (!ip->is_v6) return ip->bytes[0] == 127;
  constexpr std::array<std::uint8_t, 16> kV6Loopback = {0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 1};
  return ip->bytes == kV6Loopback;
}

}  // namespace

ApiError unreadable_address() { return refused("that address cannot be read as a URL"); }

Result<ProviderUrl> read_provider_url(std::string_view address) {
  const std::optional<AddressParts> parts = split_address(address);
  if (!parts) return fail(unreadable_address());
  if (parts->scheme.empty()) return fail(refused("that address has no scheme"));
  if (parts->host.empty()) return fail(refused("that address has no host"));

  ProviderUrl url{.scheme = lowered(parts->scheme), .host = lowered(parts->host),
                  .path_and_query = std::string(parts->path_and_query)};
  // A written port was already checked during the split, so only an unknown scheme without a port
  // leaves this empty.
  const std::optional<std::uint16_t> port =
      parts->port.empty() ? default_port(url.scheme) : port_number(parts->port);
  if (!port) return fail(refused("that address has no known default port"));
  url.port = *port;
  return url;
}

Result<std::string> parse_provider_url(std::string_view address) {
  auto url = read_provider_url(address);
  if (!url) return fail(std::move(url.error()));
  return url->scheme + "://" + url->host + ":" + std::to_string(url->port);
}

// The scheme plays no part, and an address that is unreadable or has no host gives false.
bool is_loopback_address(std::string_view address) {
  const std::optional<AddressParts> parts = split_address(address);
  return parts && !parts->host.empty() && is_loopback_host(parts->host);
}

Result<void> check_provider_url(std::string_view address) {
  const std::optional<AddressParts> parts = split_address(address);
  if (!parts) return fail(unreadable_address());
  const std::string scheme = lowered(parts->scheme);
  // Passes on the scheme alone, even when the host is missing; read_provider_url is what refuses
  // that, so a sender needs both calls.
  if (scheme == "https") return {};
  if (scheme == "http" && !parts->host.empty() && is_loopback_host(parts->host)) return {};
  return fail(refused(kMustBeHttps));
}

}  // namespace quillet
