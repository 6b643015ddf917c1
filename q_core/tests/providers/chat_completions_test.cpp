/*
 * Drives the chat completions client, with the openai preset, against a fake provider: JSON body,
 * URL and Bearer header on the way out, text, token counts or a refusal on the way back. The URL,
 * status, answer and usage tests hand a table and a sending lambda to the shared checks, which
 * start a new fake for each row; the credential test keeps one fake for its whole table. Wording
 * and URL rules differ from those of the messages client, so expectations cannot be copied between
 * the two. The last test posts a streaming request by hand and gives the reply straight to the
 * answer reader.
 */
#include "providers/chat_completions.h"

#include "providers/catalogue.h"
#include "providers/chat_client_checks.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillet {
namespace {

using testing::expect_answer;
using testing::expect_credential_sent;
using testing::expect_no_stream_asked;
using testing::FakeProvider;
using testing::kCredential;

// The inner * opens the lookup's result, the outer one reaches the Provider it points to. Neither
// is checked: the catalogue must hold "openai", and the Provider must outlive the lookup's result,
// since a reference to it is returned.
const Provider& openai() { return **find_preset("openai"); }

SendOutcome send_to(const FakeProvider& fake, std::string_view credential, std::string_view request,
                    std::string_view system = "") {
  // The address is passed beside the preset, so these requests go to the fake.
  return chat_completions(openai(), credential, fake.url(), "m", request, system);
}

TEST(ChatCompletions, SendsTheBodyByteForByteAndReadsTheEchoedAnswer) {
  testing::TempDir dir;
  FakeProvider fake({.log_file = dir / "received"});
  serve_chat_apis(fake);

  expect_answer(send_to(fake, "", "hi"), {.text = "hi", .request_tokens = 1, .answer_tokens = 1});

  // Key order counts, as the body is compared as one string. "stream":false is written out here,
  // whereas the messages client leaves the key away.
  constexpr std::string_view kBody = R"({"messages":[{"content":"hi","role":"user"}],"model":"m","stream":false})";
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].body, kBody);
  EXPECT_EQ(fake.requests()[0].path, "/v1/chat/completions");
  EXPECT_NE(testing::read_file(dir / "received").find(kBody), std::string::npos);
}

TEST(ChatCompletions, SystemTextIsAMessageOfItsOwnOnlyWhenThereIsOne) {
  struct Case {
    const char* name;
    std::string_view system;
    std::string_view body;
  };
  const Case cases[] = {
      {"empty: the user message alone", "",
       R"({"messages":[{"content":"hi","role":"user"}],"model":"m","stream":false})"},
      {"text: the system message first", "Earlier: an answer",
       R"({"messages":[{"content":"Earlier: an answer","role":"system"},{"content":"hi","role":"user"}],"model":"m","stream":false})"},
      {"white space is a system text too", " \n",
       R"({"messages":[{"content":" \n","role":"system"},{"content":"hi","role":"user"}],"model":"m","stream":false})"},
      {"quotes and non-ASCII are escaped as JSON", "\"Grüße\"\t\\",
       R"({"messages":[{"content":"\"Grüße\"\t\\","role":"system"},{"content":"hi","role":"user"}],"model":"m","stream":false})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProvider fake;
    serve_chat_apis(fake);
    const SendOutcome outcome = send_to(fake, kCredential, "hi", c.system);
    ASSERT_TRUE(outcome.result) << outcome.result.error().describe();
    // The echo is of the user's message alone, even with a system message before it.
    EXPECT_EQ(outcome.result->text, "hi");
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].body, c.body);
    expect_no_stream_asked(fake);
  }
}

TEST(ChatCompletions, AddressBecomesTheUrlOfTheEndpoint) {
  // Closing slashes go first, then the end decides: /chat/completions is kept, /v1 and /openai
  // gain /chat/completions, anything else gains /v1/chat/completions. White space is not trimmed,
  // unlike in the messages client: " {base}/v1 " ends in a blank and not in /v1, so it gets the
  // long ending and is refused. "//" shrinks to nothing, which leaves a URL without a host.
  const testing::UrlCase cases[] = {
      {"no path", "{base}", "{base}/v1/chat/completions", true},
      {"trailing slashes", "{base}///", "{base}/v1/chat/completions", true},
      {"/v1", "{base}/v1", "{base}/v1/chat/completions", true},
      {"/v1 and slashes", "{base}/v1//", "{base}/v1/chat/completions", true},
      {"a longer path ending in /v1", "{base}/api/v1", "{base}/api/v1/chat/completions", true},
      {"/openai", "{base}/v1beta/openai", "{base}/v1beta/openai/chat/completions", true},
      {"/openai and a slash", "{base}/openai/", "{base}/openai/chat/completions", true},
      {"already the endpoint", "{base}/v1/chat/completions", "{base}/v1/chat/completions", true},
      {"the endpoint and slashes", "{base}/x/chat/completions//", "{base}/x/chat/completions", true},
      {"upper-case V1 is no /v1", "{base}/V1", "{base}/V1/v1/chat/completions", true},
      {"the Anthropic endpoint", "{base}/v1/messages", "{base}/v1/messages/v1/chat/completions", true},
      {"white space stays and spoils the address", " {base}/v1 ", " {base}/v1 /v1/chat/completions", false},
      {"empty", "", "/v1/chat/completions", false},
      {"slashes alone", "//", "/v1/chat/completions", false},
  };
  // Rows marked false must fail before sending: the check wants no request at the fake and
  // may_have_arrived false.
  testing::expect_urls(cases, chat_completions_url, [](std::string_view address) { return chat_completions(openai(), kCredential, address, "m", "hi", ""); });
}

TEST(ChatCompletions, StatusOtherThan200IsRefusedWithItsSentence) {
  // 400, 404, 413 and 429 are worded differently from the messages client's sentences, 401 and 403
  // the same. 500, 503 and 599 share one sentence with the number filled in; 201 and 600 get the
  // plain one.
  const testing::StatusCase cases[] = {
      {201, "the provider answered 201"},
      {400, "the provider did not accept the request"},
      {401, "the provider refused the credential"},
      {403, "the provider refused the credential"},
      {404, "there is nothing at that address; check the model and the URL"},
      {413, "the provider says the text is too long"},
      {429, "the provider is rate-limiting; try again shortly"},
      {500, "the provider had an error of its own (500)"},
      {503, "the provider had an error of its own (503)"},
      {599, "the provider had an error of its own (599)"},
      {600, "the provider answered 600"},
  };
  // The joined string is a temporary that the check takes as a view; it lives until the call
  // returns, which covers every row.
  testing::expect_status_sentences(cases, "authorization", "Bearer " + std::string(kCredential),
                                   [](const FakeProvider& fake) { return send_to(fake, kCredential, "hi"); });
}

TEST(ChatCompletions, AnswerIsReadFromTheContentOfTheFirstChoice) {
  constexpr std::string_view kMalformed = "the provider's answer was not the shape it promises";
  // Content may be a string or an array of parts, and the two treat emptiness differently: "" as a
  // string is an answer, while parts whose texts join to nothing are refused. A part counts by its
  // string text, whatever its type: {"text":"b"} names no type and still gives the b of "ab".
  // Later choices are not looked at.
  const testing::AnswerCase cases[] = {
      {"a string", R"({"choices":[{"message":{"content":"ok"}}]})", "ok"},
      {"an empty string is an answer", R"({"choices":[{"message":{"content":""}}]})", ""},
      {"only the first choice counts", R"({"choices":[{"message":{"content":"1"}},{"message":{"content":"2"}}]})", "1"},
      {"parts with text are joined, the rest skipped",
       R"({"choices":[{"message":{"content":[{"type":"image_url"},{"type":"text","text":"a"},7,{"text":"b"}]}}]})", "ab"},
      {"parts without any text", R"({"choices":[{"message":{"content":[{"type":"image_url","image_url":{}}]}}]})",
       std::nullopt},
      {"parts whose text is no string", R"({"choices":[{"message":{"content":[{"text":5}]}}]})", std::nullopt},
      {"parts with empty texts only", R"({"choices":[{"message":{"content":[{"text":""}]}}]})", std::nullopt},
      {"content null", R"({"choices":[{"message":{"content":null}}]})", std::nullopt},
      {"content a number", R"({"choices":[{"message":{"content":1}}]})", std::nullopt},
      {"no content", R"({"choices":[{"message":{"role":"assistant"}}]})", std::nullopt},
      {"message no object", R"({"choices":[{"message":"ok"}]})", std::nullopt},
      {"no choices", R"({"id":"x"})", std::nullopt},
      {"choices empty", R"({"choices":[]})", std::nullopt},
      {"choices no array", R"({"choices":{"message":{"content":"ok"}}})", std::nullopt},
      {"an array at the top", R"([{"choices":[]}])", std::nullopt},
      {"no JSON", "ok", std::nullopt},
      {"an empty body", "", std::nullopt},
  };
  testing::expect_answers_read(cases, kMalformed,
                               [](const FakeProvider& fake) { return send_to(fake, kCredential, "hi"); });
}

TEST(ChatCompletions, UsageCountsOnlyWholeNumbersAndStopsAtTheLargestU32) {
  // Whether a number is whole is judged by its value, not its spelling: 7.0 counts as 7 and 5e9 is
  // clamped to 4294967295, while 2.5 gives 0 and is not rounded. The two counts are read apart, so
  // a missing prompt_tokens leaves completion_tokens at 34.
  const testing::UsageCase cases[] = {
      {"no usage", "", 0, 0},
      {"both", R"({"prompt_tokens":12,"completion_tokens":34})", 12, 34},
      {"one missing", R"({"completion_tokens":34})", 0, 34},
      {"the largest u32", R"({"prompt_tokens":4294967295,"completion_tokens":0})", 4294967295, 0},
      {"above it", R"({"prompt_tokens":5000000000,"completion_tokens":4294967296})", 4294967295, 4294967295},
      {"beyond the reader's integers", R"({"prompt_tokens":123456789012345678901234567890,"completion_tokens":1e30})",
       4294967295, 4294967295},
      {"a whole number written as a fraction", R"({"prompt_tokens":7.0,"completion_tokens":5e9})", 7, 4294967295},
      {"negative", R"({"prompt_tokens":-3,"completion_tokens":-1e30})", 0, 0},
      {"fractional", R"({"prompt_tokens":2.5,"completion_tokens":0.1})", 0, 0},
      {"no numbers", R"({"prompt_tokens":"7","completion_tokens":null})", 0, 0},
      {"usage no object", R"([12,34])", 0, 0},
  };
  // The content stays "ok" throughout, so a row also fails if an odd "usage" makes the client
  // refuse the whole answer.
  testing::expect_usage_read(cases, R"("choices":[{"message":{"content":"ok"}}])",
                             [](const FakeProvider& fake) { return send_to(fake, kCredential, "hi"); });
}

TEST(ChatCompletions, CredentialGoesAsBearerAndAnEmptyOneOnlyToLoopback) {
  // Started before the table is built, because the rows need its address and port.
  FakeProvider fake;
  serve_chat_apis(fake);
  struct Case {
    const char* name;
    std::string_view credential;
    std::string address;
    std::optional<std::string> authorization;  // sent; none: not sent
    bool sent;
  };
  const std::string port = std::to_string(fake.port());
  const Case cases[] = {
      {"credential at loopback", kCredential, fake.url(), "Bearer " + std::string(kCredential), true},
      {"none at loopback", "", fake.url(), std::nullopt, true},
      {"none at a host name", "", "https://localhost:" + port, std::nullopt, false},
      {"none at a remote address", "", "https://api.example.com", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = fake.requests().size();
    // Called directly, since send_to() would always use the fake's address.
    const SendOutcome outcome = chat_completions(openai(), c.credential, c.address, "m", "hi", "");
    // No value means that the header must be missing altogether, not sent empty.
    expect_credential_sent(fake, before, outcome, c.sent, "authorization", c.authorization);
  }
  // One check after the loop is enough, as the fake has kept the requests of all the cases.
  expect_no_stream_asked(fake);
}

TEST(ChatCompletions, RefusalsOfTheExchangeComeBackAsTheyAre) {
  testing::expect_transport_refusals_passed_on(
      [](std::string_view address) { return chat_completions(openai(), kCredential, address, "m", "hi", ""); });
}

// Were a request ever to ask for a stream, its answer would not be read as
// an answer: the fake streams as the service does.
TEST(ChatCompletions, StreamedAnswerIsNoAnswer) {
  FakeProvider fake;
  serve_chat_apis(fake);
  // The client writes "stream":false, so a streamed reply has to be asked for by hand. No headers
  // are given: the fake streams without a credential.
  const PostOutcome posted = post_json(
      fake.url("/v1/chat/completions"), {},
      R"({"messages":[{"content":"a streamed answer","role":"user"}],"model":"m","stream":true})");
  ASSERT_TRUE(posted.result);
  EXPECT_TRUE(posted.result->body.starts_with("data: {"));
  EXPECT_TRUE(posted.result->body.ends_with("data: [DONE]\n\n"));
  // The body is a run of "data:" events and not one JSON value, so the reader must give nothing,
  // not the first piece of the text.
  EXPECT_FALSE(read_chat_completions_answer(*posted.result));
}

}  // namespace
}  // namespace quillet
