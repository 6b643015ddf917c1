/*
 * Runs the messages client against a fake provider and checks both directions: the body, URL and
 * headers that leave, and the text, token counts or refusal made of the reply. A test either lets
 * the fake's chat API echo the request or sets a fixed reply with answer(). Several tables go to
 * the shared checks together with a lambda that sends "hi", so this file supplies the URLs,
 * sentences and JSON that belong to this client. The last two tests post without the client, to
 * pin how the fake itself behaves.
 */
#include "providers/anthropic_messages.h"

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
using testing::FakeReply;
using testing::kCredential;

// Model and address are fixed here, which is why the expected bodies all carry "model":"m".
SendOutcome send_to(const FakeProvider& fake, std::string_view credential, std::string_view request,
                    std::string_view system = "") {
  return anthropic_messages(credential, fake.url(), "m", request, system);
}

TEST(AnthropicMessages, SendsTheBodyByteForByteAndReadsTheEchoedAnswer) {
  testing::TempDir dir;
  FakeProvider fake({.log_file = dir / "received"});
  serve_chat_apis(fake);

  // The empty credential is accepted because the fake is reached at a loopback address.
  expect_answer(send_to(fake, "", "hi"), {.text = "hi", .request_tokens = 1, .answer_tokens = 1});

  // Compared as one string, so key order and the absence of white space count too; a new member in
  // the body breaks this literal.
  constexpr std::string_view kBody = R"({"max_tokens":4096,"messages":[{"content":"hi","role":"user"}],"model":"m"})";
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].body, kBody);
  EXPECT_EQ(fake.requests()[0].path, "/v1/messages");
  // A second look at the same body, in the log the fake wrote to disk, where it must stand in one
  // piece.
  EXPECT_NE(testing::read_file(dir / "received").find(kBody), std::string::npos);
}

TEST(AnthropicMessages, SystemTextGoesBesideTheMessagesOnlyWhenThereIsOne) {
  struct Case {
    const char* name;
    std::string_view request;
    std::string_view system;
    std::string_view body;
  };
  // What decides is whether the system text is empty, not what it says: a single blank still gives
  // "system":" ". The messages array holds just the user's entry in each row.
  const Case cases[] = {
      {"empty: no system key", "hi", "",
       R"({"max_tokens":4096,"messages":[{"content":"hi","role":"user"}],"model":"m"})"},
      {"text: the key, never a message", "hi", "Earlier: an answer",
       R"({"max_tokens":4096,"messages":[{"content":"hi","role":"user"}],"model":"m","system":"Earlier: an answer"})"},
      {"white space is a system text too", "hi", " ",
       R"({"max_tokens":4096,"messages":[{"content":"hi","role":"user"}],"model":"m","system":" "})"},
      {"an empty request still goes as a string", "", "",
       R"({"max_tokens":4096,"messages":[{"content":"","role":"user"}],"model":"m"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProvider fake;
    // A fixed reply, because this client refuses an answer whose text is empty: an echo of the
    // empty request in the last row would fail the ASSERT below.
    fake.answer(FakeReply::json(200, R"({"content":[{"type":"text","text":"ok"}]})"));
    const SendOutcome outcome = send_to(fake, kCredential, c.request, c.system);
    ASSERT_TRUE(outcome.result) << outcome.result.error().describe();
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].body, c.body);
    expect_no_stream_asked(fake);
  }
}

TEST(AnthropicMessages, AddressIsTrimmedAndBecomesTheUrlOfTheEndpoint) {
  // White space and closing slashes are dropped first, then the end of the address decides:
  // /v1/messages is kept, /v1 gains /messages, anything else gains /v1/messages. So " \t{base}/v1/
  // \n" becomes {base}/v1 and then {base}/v1/messages. The comparison heeds case, which is why /V1
  // gets a second /v1. The last two rows leave no host, so they are refused before anything is
  // sent.
  const testing::UrlCase cases[] = {
      {"no path", "{base}", "{base}/v1/messages", true},
      {"trailing slashes", "{base}//", "{base}/v1/messages", true},
      {"/v1", "{base}/v1", "{base}/v1/messages", true},
      {"/v1 and a slash", "{base}/v1/", "{base}/v1/messages", true},
      {"already the endpoint", "{base}/v1/messages", "{base}/v1/messages", true},
      {"the endpoint and slashes", "{base}/proxy/v1/messages///", "{base}/proxy/v1/messages", true},
      {"upper-case V1 is no /v1", "{base}/V1", "{base}/V1/v1/messages", true},
      {"/openai is nothing special", "{base}/openai", "{base}/openai/v1/messages", true},
      {"the OpenAI endpoint", "{base}/v1/chat/completions", "{base}/v1/chat/completions/v1/messages", true},
      {"white space around", " \t{base}/v1/ \n", "{base}/v1/messages", true},
      {"no-break space around", "\u00A0{base}\u3000", "{base}/v1/messages", true},
      {"empty", "", "/v1/messages", false},
      {"white space alone", "  ", "/v1/messages", false},
  };
  // The URL is checked twice: as the string messages_url builds, and as the target the fake
  // received from the whole client, so the two cannot drift apart.
  testing::expect_urls(cases, messages_url, [](std::string_view address) { return anthropic_messages(kCredential, address, "m", "hi", ""); });
}

TEST(AnthropicMessages, StatusOtherThan200IsRefusedWithItsSentence) {
  // Some codes have a sentence of their own; 400 and 409 share one that carries the number, as do
  // 503, 529 and 599. 201 and 600 get the plain wording, so a 2xx status other than 200 is no
  // success.
  const testing::StatusCase cases[] = {
      {201, "the provider answered 201"},
      {400, "the provider refused the request (400)"},
      {401, "the provider refused the credential"},
      {403, "the provider refused the credential"},
      {404, "that model or address was not found at this provider"},
      {409, "the provider refused the request (409)"},
      {413, "the provider says the request is too large"},
      {429, "the provider is rate-limiting this key"},
      {503, "the provider had an error of its own (503)"},
      {529, "the provider had an error of its own (529)"},
      {599, "the provider had an error of its own (599)"},
      {600, "the provider answered 600"},
  };
  // The credential is expected bare in x-api-key, with no "Bearer " before it.
  testing::expect_status_sentences(cases, "x-api-key", kCredential,
                                   [](const FakeProvider& fake) { return send_to(fake, kCredential, "hi"); });
}

TEST(AnthropicMessages, AnswerIsTheTextOfTheTextBlocks) {
  // One sentence covers broken JSON, a wrong shape and a well-formed answer that holds no text.
  constexpr std::string_view kMalformed = "the provider's answer was not in a shape this build reads";
  // A block counts when its type is "text" and its text is a string: in the third row four entries
  // fail that and "d" is left. Texts are joined with nothing between them, so a and b give "ab"; a
  // joined text that is empty is refused.
  const testing::AnswerCase cases[] = {
      {"one text block", R"({"content":[{"type":"text","text":"ok"}]})", "ok"},
      {"blocks a and b after another type",
       R"({"content":[{"type":"thinking","thinking":"x"},{"type":"text","text":"a"},{"type":"text","text":"b"}]})", "ab"},
      {"text blocks without a string text are skipped",
       R"({"content":[{"type":"text","text":1},{"type":"text"},{"text":"no type"},"c",{"type":"text","text":"d"}]})", "d"},
      {"no text block", R"({"content":[{"type":"tool_use","id":"t","name":"n","input":{}}]})", std::nullopt},
      {"only empty texts", R"({"content":[{"type":"text","text":""},{"type":"text","text":""}]})", std::nullopt},
      {"no blocks", R"({"content":[]})", std::nullopt},
      {"content a string", R"({"content":"ok"})", std::nullopt},
      {"no content", R"({"type":"message"})", std::nullopt},
      {"an array at the top", R"([{"type":"text","text":"ok"}])", std::nullopt},
      {"no JSON", "ok", std::nullopt},
  };
  testing::expect_answers_read(cases, kMalformed,
                               [](const FakeProvider& fake) { return send_to(fake, kCredential, "hi"); });
}

TEST(AnthropicMessages, UsageCountsOnlyWholeNumbersAndStopsAtTheLargestU32) {
  // Numbers too large are clamped, not dropped: 5000000000 gives 4294967295, and so does 1e20,
  // which no 64-bit integer holds. -1 and 3.5 count as 0, and the answer's text is still returned.
  const testing::UsageCase cases[] = {
      {"no usage", "", 0, 0},
      {"both", R"({"input_tokens":12,"output_tokens":34})", 12, 34},
      {"5000000000", R"({"input_tokens":5000000000,"output_tokens":1})", 4294967295, 1},
      {"beyond the reader's integers", R"({"input_tokens":1e20,"output_tokens":99999999999999999999999})",
       4294967295, 4294967295},
      {"negative and fractional", R"({"input_tokens":-1,"output_tokens":3.5})", 0, 0},
      {"the OpenAI names", R"({"prompt_tokens":12,"completion_tokens":34})", 0, 0},
  };
  // Members without the outer braces: with_usage() adds those, and the "usage" member when the row
  // has one.
  testing::expect_usage_read(cases, R"("content":[{"type":"text","text":"ok"}])",
                             [](const FakeProvider& fake) { return send_to(fake, kCredential, "hi"); });
}

TEST(AnthropicMessages, CredentialGoesAsApiKeyAndAnEmptyOneOnlyToLoopback) {
  FakeProvider fake;
  serve_chat_apis(fake);
  struct Case {
    const char* name;
    std::string_view credential;
    std::string address;
    std::optional<std::string> api_key;  // sent; none: not sent
    bool sent;
  };
  // The name localhost does not count as loopback, even with the fake's own port: going without a
  // credential takes a literal address.
  const std::string port = std::to_string(fake.port());
  const Case cases[] = {
      {"credential at loopback", kCredential, fake.url(), std::string(kCredential), true},
      {"none at loopback", "", fake.url(), std::nullopt, true},
      {"none at a host name", "", "https://localhost:" + port, std::nullopt, false},
      {"none at a remote address", "", "https://api.example.com", std::nullopt, false},
      // The loopback test reads the address as given, before it is trimmed.
      {"none at loopback behind white space", "", " " + fake.url(), std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake is shared by the cases and keeps its requests, so a case is judged by how the list
    // grows; a refused one must leave it as it was.
    const std::size_t before = fake.requests().size();
    const SendOutcome outcome = anthropic_messages(c.credential, c.address, "m", "hi", "");
    expect_credential_sent(fake, before, outcome, c.sent, "x-api-key", c.api_key);
    // After a refusal back() would be the request of an earlier case.
    if (c.sent) {
      EXPECT_EQ(fake.requests().back().header("anthropic-version"), "2023-06-01");
    }
  }
  expect_no_stream_asked(fake);
}

TEST(AnthropicMessages, RefusalsOfTheExchangeComeBackAsTheyAre) {
  // Covers a redirect and a dropped connection, both reported as possibly arrived, and a plain
  // http address, refused before sending. A client that put its own sentence in place of
  // post_json's would fail.
  testing::expect_transport_refusals_passed_on(
      [](std::string_view address) { return anthropic_messages(kCredential, address, "m", "hi", ""); });
}

// Were a request ever to ask for a stream, its answer would not be read as
// an answer: the fake streams as the service does.
TEST(AnthropicMessages, StreamedAnswerIsNoAnswer) {
  FakeProvider fake;
  serve_chat_apis(fake);
  // Posted by hand, since the client leaves "stream" out of its body. anthropic_headers("") still
  // supplies the version header, without which the fake would answer 400.
  const PostOutcome posted = post_json(
      fake.url("/v1/messages"), anthropic_headers(""),
      R"({"max_tokens":4096,"messages":[{"content":"a streamed answer","role":"user"}],"model":"m","stream":true})");
  ASSERT_TRUE(posted.result);
  EXPECT_TRUE(posted.result->body.starts_with("event: message_start\ndata: {"));
  // The text comes in pieces, and finding "a stream" as a delta of its own shows that "a streamed
  // answer" was really split.
  EXPECT_NE(posted.result->body.find(R"({"text":"a stream","type":"text_delta"})"), std::string::npos);
  EXPECT_TRUE(posted.result->body.ends_with("event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n"));
  EXPECT_FALSE(read_messages_answer(*posted.result));
}

// The fake refuses, as the service does, what the service would not take.
TEST(AnthropicMessages, FakeRefusesWhatTheServiceWouldNotTake) {
  struct Case {
    const char* name;
    bool with_version;
    std::string_view body;
  };
  // Each row has a single flaw, so the 400 can come only from the rule it names.
  const Case cases[] = {
      {"no version header", false, R"({"max_tokens":1,"messages":[{"content":"hi","role":"user"}],"model":"m"})"},
      {"no max_tokens", true, R"({"messages":[{"content":"hi","role":"user"}],"model":"m"})"},
      {"an unknown key", true, R"({"max_tokens":1,"messages":[{"content":"hi","role":"user"}],"model":"m","n":1})"},
      {"a system message", true, R"({"max_tokens":1,"messages":[{"content":"s","role":"system"}],"model":"m"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProvider fake;
    serve_chat_apis(fake);
    HeaderList headers;
    if (c.with_version) headers.push_back({"anthropic-version", SecretText("2023-06-01")});
    const PostOutcome posted = post_json(fake.url("/v1/messages"), headers, c.body);
    // For post_json a 400 is an exchange that worked, with status and body in the result; turning
    // a status into a refusal is the client's part.
    ASSERT_TRUE(posted.result);
    EXPECT_EQ(posted.result->status, 400);
    EXPECT_NE(posted.result->body.find(R"("type":"invalid_request_error")"), std::string::npos);
  }
}

}  // namespace
}  // namespace quillet
