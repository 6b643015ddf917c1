#include "providers/provider_url.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

constexpr const char* kMustBeHttps =
    "an address must be https \u2014 plain http only for a literal loopback address such as "
    "http://127.0.0.1:11434";

// One address through all three rules: its origin (or why there is none),
// whether it is a loopback address, and whether it may be used at all.
TEST(ProviderUrl, AddressEdgeCases) {
  struct Case {
    const char* address;
    const char* origin;  // nullptr: refused with parse_detail
    const char* parse_detail;
    bool loopback;
    const char* rule_detail;  // nullptr: the address rule accepts it
  };
  const char* no_url = "that address cannot be read as a URL";
  const char* no_scheme = "that address has no scheme";
  const char* no_host = "that address has no host";
  const char* no_port = "that address has no known default port";
  const Case cases[] = {
      {"https://api.openai.com/v1", "https://api.openai.com:443", nullptr, false, nullptr},
      {"HTTPS://API.Example.COM", "https://api.example.com:443", nullptr, false, nullptr},
      {"https://Api.Example.Com/Some/Path", "https://api.example.com:443", nullptr, false, nullptr},
      {"HTTP://127.0.0.1:8080", "http://127.0.0.1:8080", nullptr, true, nullptr},
      {"http://127.0.0.1:11434/v1/", "http://127.0.0.1:11434", nullptr, true, nullptr},
      {"http://127.1.2.3/v1", "http://127.1.2.3:80", nullptr, true, nullptr},
      {"http://127.255.255.255", "http://127.255.255.255:80", nullptr, true, nullptr},
      {"http://[::1]:8080/", "http://[::1]:8080", nullptr, true, nullptr},
      {"http://[0:0:0:0:0:0:0:1]", "http://[0:0:0:0:0:0:0:1]:80", nullptr, true, nullptr},
      {"https://[2001:DB8::1]/v1", "https://[2001:db8::1]:443", nullptr, false, nullptr},
      {"http://localhost", "http://localhost:80", nullptr, false, kMustBeHttps},
      {"http://LOCALHOST:11434", "http://localhost:11434", nullptr, false, kMustBeHttps},
      {"http://[::ffff:127.0.0.1]:8080", "http://[::ffff:127.0.0.1]:8080", nullptr, false, kMustBeHttps},
      {"http://128.0.0.1", "http://128.0.0.1:80", nullptr, false, kMustBeHttps},
      {"http://127.0.0.01", "http://127.0.0.01:80", nullptr, false, kMustBeHttps},
      {"http://127.1", "http://127.1:80", nullptr, false, kMustBeHttps},
      {"http://api.example.com", "http://api.example.com:80", nullptr, false, kMustBeHttps},
      {"https://user:pw@host.example:8443/x?q#f", "https://host.example:8443", nullptr, false, nullptr},
      {"http://evil.example#@127.0.0.1/", "http://evil.example:80", nullptr, false, kMustBeHttps},
      {"http://127.0.0.1@evil.example/", "http://evil.example:80", nullptr, false, kMustBeHttps},
      {"https://host.example:/v1", "https://host.example:443", nullptr, false, nullptr},
      {"ftp://files.example", nullptr, no_port, false, kMustBeHttps},
      {"ftp://files.example:21", "ftp://files.example:21", nullptr, false, kMustBeHttps},
      {"ftp://127.0.0.1:21", "ftp://127.0.0.1:21", nullptr, true, kMustBeHttps},
      {"ws://127.0.0.1", nullptr, no_port, true, kMustBeHttps},
      {"gopher://host.example", nullptr, no_port, false, kMustBeHttps},
      {"api.openai.com", nullptr, no_scheme, false, kMustBeHttps},
      {"api.openai.com/v1", nullptr, no_scheme, false, kMustBeHttps},
      {"localhost:8080", nullptr, no_scheme, false, kMustBeHttps},
      {"/v1/chat/completions", nullptr, no_scheme, false, kMustBeHttps},
      {"://host", nullptr, no_scheme, false, kMustBeHttps},
      {"mailto:someone", nullptr, no_host, false, kMustBeHttps},
      {"https:///v1", nullptr, no_host, false, nullptr},
      {"https://:443", nullptr, no_host, false, nullptr},
      {"http://[]", nullptr, no_host, false, kMustBeHttps},
      {"", nullptr, no_url, false, no_url},
      {"https://host.example:99999", nullptr, no_url, false, no_url},
      {"https://host.example:8x", nullptr, no_url, false, no_url},
      {"https://ho st.example", nullptr, no_url, false, no_url},
      {"https://h\xC3\xB6st.example", nullptr, no_url, false, no_url},
      {"https://host.example/a b", nullptr, no_url, false, no_url},
      {"http://127.0.0.1:80:80", nullptr, no_url, false, no_url},
      {"ht tp://host.example", nullptr, no_url, false, no_url},
      {"http://[::1", nullptr, no_url, false, no_url},
      {"http://[::1]x", nullptr, no_url, false, no_url},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    auto origin = parse_provider_url(c.address);
    if (c.origin) {
      ASSERT_TRUE(origin) << origin.error().describe();
      EXPECT_EQ(*origin, c.origin);
    } else {
      ASSERT_FALSE(origin);
      EXPECT_EQ(origin.error(), network_refused(network_refusal::InsecureUrl{}, c.parse_detail));
    }
    EXPECT_EQ(is_loopback_address(c.address), c.loopback);
    auto rule = check_provider_url(c.address);
    if (c.rule_detail) {
      ASSERT_FALSE(rule);
      EXPECT_EQ(rule.error(), network_refused(network_refusal::InsecureUrl{}, c.rule_detail));
    } else {
      EXPECT_TRUE(rule) << rule.error().describe();
    }
  }
}

TEST(ProviderUrl, ReadsThePartsARequestGoesTo) {
  auto url = read_provider_url("HTTPS://Host.Example/v1/chat?x=1#part");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->host, "host.example");
  EXPECT_EQ(url->port, 443);
  EXPECT_EQ(url->path_and_query, "/v1/chat?x=1");
}

}  // namespace
}  // namespace quillet
