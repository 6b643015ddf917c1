#include "providers/provider_url.h"

#include "text/ascii.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace quillet {
namespace {

ApiError refused(std::string_view detail) {
  return network_refused(network_refusal::InsecureUrl{}, std::string(detail));
}

const ApiError& unreadable() {
  static const ApiError e = refused("that address cannot be read as a URL");
  return e;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

bool is_scheme(std::string_view s) {
  if (s.empty() || !is_ascii_letter(s.front())) return false;
  for (char c : s)
    if (!is_ascii_alnum(c) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

// Control characters, spaces and the characters no host or port may hold.
bool fits_authority(std::string_view s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7F || c == '\\' || c == '<' || c == '>' || c == '"' || c == '^' ||
        c == '`' || c == '{' || c == '}' || c == '|')
      return false;
  return true;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 5> kPorts = {{
      {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}, {"ftp", 21}}};
  for (const auto& [name, port] : kPorts)
    if (name == scheme) return port;
  return std::nullopt;
}

}  // namespace

Result<std::string> parse_provider_url(std::string_view address) {
  const std::size_t sep = address.find("://");
  if (sep == std::string_view::npos) {
    // "mailto:x" names a scheme but no host; "example.com" names neither.
    const std::size_t colon = address.find(':');
    if (colon != std::string_view::npos && is_scheme(address.substr(0, colon)))
      return fail(refused("that address has no host"));
    return fail(refused("that address has no scheme"));
  }
  const std::string_view scheme_text = address.substr(0, sep);
  if (scheme_text.empty()) return fail(refused("that address has no scheme"));
  if (!is_scheme(scheme_text)) return fail(unreadable());

  std::string_view authority = address.substr(sep + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);
  if (!fits_authority(authority)) return fail(unreadable());

  std::string_view host = authority;
  std::string_view port_text;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return fail(unreadable());
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return fail(unreadable());
      port_text = rest.substr(1);
    }
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port_text = authority.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) return fail(unreadable());
  }
  if (host.empty() || host == "[]") return fail(refused("that address has no host"));

  const std::string scheme = lowered(scheme_text);
  std::optional<std::uint16_t> port;
  if (!port_text.empty()) {
    for (char c : port_text)
      if (!is_ascii_digit(c)) return fail(unreadable());
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    if (ec != std::errc() || end != port_text.data() + port_text.size() || value > 65535)
      return fail(unreadable());
    port = static_cast<std::uint16_t>(value);
  } else {
    port = default_port(scheme);
    if (!port) return fail(refused("that address has no known default port"));
  }
  return scheme + "://" + lowered(host) + ":" + std::to_string(*port);
}

}  // namespace quillet
