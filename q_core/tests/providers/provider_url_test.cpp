#include "providers/provider_url.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(ProviderUrl, OriginOrRefusal) {
  struct Case {
    const char* address;
    const char* origin;  // nullptr when refused
    const char* detail;
  };
  const Case cases[] = {
      {"https://api.openai.com/v1", "https://api.openai.com:443", nullptr},
      {"HTTPS://API.Example.COM", "https://api.example.com:443", nullptr},
      {"http://127.0.0.1:11434/v1/", "http://127.0.0.1:11434", nullptr},
      {"http://localhost", "http://localhost:80", nullptr},
      {"https://user:pw@host.example:8443/x?q#f", "https://host.example:8443", nullptr},
      {"http://[::1]:8080/", "http://[::1]:8080", nullptr},
      {"https://host.example:/v1", "https://host.example:443", nullptr},
      {"api.openai.com/v1", nullptr, "that address has no scheme"},
      {"://host", nullptr, "that address has no scheme"},
      {"mailto:someone", nullptr, "that address has no host"},
      {"https:///v1", nullptr, "that address has no host"},
      {"https://:443", nullptr, "that address has no host"},
      {"gopher://host.example", nullptr, "that address has no known default port"},
      {"https://host.example:99999", nullptr, "that address cannot be read as a URL"},
      {"https://host.example:8x", nullptr, "that address cannot be read as a URL"},
      {"https://ho st.example", nullptr, "that address cannot be read as a URL"},
      {"ht tp://host.example", nullptr, "that address cannot be read as a URL"},
      {"http://[::1", nullptr, "that address cannot be read as a URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    auto r = parse_provider_url(c.address);
    if (c.origin) {
      ASSERT_TRUE(r) << r.error().describe();
      EXPECT_EQ(*r, c.origin);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), network_refused(network_refusal::InsecureUrl{}, c.detail));
    }
  }
}

}  // namespace
}  // namespace quillet
