// The fake provider taught the two chat APIs as their services document them:
// "…/chat/completions" (OpenAI-compatible) and "…/v1/messages" (Anthropic),
// with their answer shapes, their JSON error bodies, their refusal of a
// request they would not take, and a streamed answer (server-sent events)
// for a request that asks for "stream": true. By default the answer is the
// request's user content, so whatever was sent comes back.
#pragma once

#include "support/fake_provider/fake_provider.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillet::testing {

struct ChatApiScript {
  // 200 answers; any other status answers with that API's error body for it
  // (a 2xx with an ordinary answer).
  int status = 200;
  // Without one, the answer is the content of the request's last user message.
  std::optional<std::string> answer;
  std::optional<FakePause> pause;
};

// Adds the two routes to the fake.
void serve_chat_apis(FakeProvider& fake, const ChatApiScript& script = {});

// The replies the routes give, for tests that script a fake of their own.
FakeReply chat_completions_reply(const FakeRequest& request, const ChatApiScript& script);
FakeReply messages_reply(const FakeRequest& request, const ChatApiScript& script);

// The services' error bodies for a status.
std::string chat_completions_error_body(int status);
std::string messages_error_body(int status);

// True when the request's body asks for a streamed answer.
bool asks_to_stream(std::string_view body);

}  // namespace quillet::testing
