/*
 * Checks test_provider, which sends one short chat request to a connected provider and answers how
 * many milliseconds that took. Loopback fakes stand in for the provider; one moves the store's
 * clock while answering, so durations are exact and no test really waits. The refusals cover a
 * provider that was never connected and one that answers with an error status.
 */
#include "ops/provider/test_provider.h"

#include "ops/provider/provider_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::kSecret;
using testing::ProviderFixture;

// The time is the store's monotonic clock across the whole exchange; the
// fake moves it while it answers.
TEST(TestProvider, AnswersTheMillisecondsTheExchangeTook) {
  struct Case {
    const char* name;
    std::chrono::nanoseconds answer_takes;
    std::uint32_t milliseconds;
  };
  // The extra 999us are cut off, not rounded up. 4294967296 is 2^32, one more than 32 bits can
  // hold, and is capped at 4294967295 instead of wrapping round to 0.
  const Case cases[] = {
      {"one and a half seconds", 1500ms, 1500},
      {"whole milliseconds only", 1500ms + 999us, 1500},
      {"an instant", 0ns, 0},
      {"longer than 32 bits of milliseconds", 4294967296ms, 4294967295u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProviderFixture f;
    // Declared after f, so it is destroyed first, while the clock its handler refers to still
    // exists.
    testing::FakeProvider slow;
    slow.route("/chat/completions", [&](const testing::FakeRequest& request) {
      f.t.clock.advance(c.answer_takes);
      return testing::chat_completions_reply(request, {});
    });
    ASSERT_TRUE(f.connect(kSecret, slow.url(), "gpt-6-astra"));
    const auto took = test_provider("openai", f.t.slot);
    ASSERT_TRUE(took.has_value()) << took.error().describe();
    EXPECT_EQ(*took, c.milliseconds);

    const auto requests = slow.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Compared as exact text, so key order and spacing count as well as the values.
    EXPECT_EQ(requests[0].body,
              R"({"messages":[{"content":"ping","role":"user"}],"model":"gpt-6-astra","stream":false})");
  }
}

TEST(TestProvider, RefusalsOfTheLookupAndOfTheSend) {
  ProviderFixture f;
  EXPECT_EQ(test_provider("anthropic", f.t.slot).error(),
            network_refused(network_refusal::NotConnected{}, "anthropic has no credential in this run"));
  // The lookup is refused before anything is sent.
  EXPECT_TRUE(f.fake.requests().empty());

  testing::FakeProvider refusing;
  testing::serve_chat_apis(refusing, {.status = 401});
  ASSERT_TRUE(f.connect(kSecret, refusing.url(), std::nullopt, "anthropic"));
  const auto failed = test_provider("anthropic", f.t.slot);
  ASSERT_FALSE(failed.has_value());
  const auto* refused = failed.error().get_if<api_error::NetworkRefused>();
  ASSERT_NE(refused, nullptr) << failed.error().describe();
  EXPECT_EQ(refused->reason, NetworkRefusal(network_refusal::BadStatus{401}));
  // One request only: a 401 is reported at once and not tried again.
  EXPECT_EQ(refusing.requests().size(), 1u);
}

}  // namespace
}  // namespace quillet
