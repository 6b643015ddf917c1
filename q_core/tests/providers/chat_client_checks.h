// Checks both chat clients' tests make: what a refusal says and that it never
// holds the credential, and that nothing the fake received asks to stream.
#pragma once

#include "providers/provider.h"
#include "support/fake_provider/fake_chat_api.h"
#include "support/fake_provider/fake_provider.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillet::testing {

// Sent with every request that may carry one, so that a sentence that
// repeated it would show.
inline constexpr std::string_view kCredential = "sk-quillet-test-credential-7f3a9c";

// The pattern with every "{base}" replaced by the fake's address.
inline std::string at_base(std::string_view pattern, std::string_view base) {
  std::string out(pattern);
  for (std::size_t at = out.find("{base}"); at != std::string::npos; at = out.find("{base}", at + base.size()))
    out.replace(at, 6, base);
  return out;
}

inline void expect_answer(const SendOutcome& outcome, const ChatAnswer& answer) {
  ASSERT_TRUE(outcome.result) << outcome.result.error().describe();
  EXPECT_EQ(*outcome.result, answer);
  EXPECT_TRUE(outcome.may_have_arrived);
}

inline void expect_refused(const SendOutcome& outcome, const NetworkRefusal& reason,
                           std::string_view detail, bool may_have_arrived) {
  ASSERT_FALSE(outcome.result) << "answered: " << outcome.result->text;
  EXPECT_EQ(outcome.result.error(), network_refused(reason, std::string(detail)));
  EXPECT_EQ(outcome.may_have_arrived, may_have_arrived);
  EXPECT_EQ(outcome.result.error().describe().find(kCredential), std::string::npos);
}

// Where a request to an address went: to the fake, at the path of `url`,
// or nowhere, refused before it left.
inline void expect_sent_to(const FakeProvider& fake, const SendOutcome& outcome, std::string_view url,
                           bool reaches_the_fake) {
  if (!reaches_the_fake) {
    ASSERT_FALSE(outcome.result);
    EXPECT_TRUE(outcome.result.error().get_if<api_error::NetworkRefused>());
    EXPECT_FALSE(outcome.may_have_arrived);
    EXPECT_EQ(outcome.result.error().describe().find(kCredential), std::string::npos);
    EXPECT_TRUE(fake.requests().empty());
    return;
  }
  expect_answer(outcome, {.text = "hi", .request_tokens = 1, .answer_tokens = 1});
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].target, url.substr(fake.url().size()));
}

// A request with or without a credential: sent with the credential header
// as given (none when empty), or refused before anything left.
inline void expect_credential_sent(const FakeProvider& fake, std::size_t requests_before,
                                   const SendOutcome& outcome, bool sent, std::string_view header,
                                   const std::optional<std::string>& value) {
  if (!sent) {
    expect_refused(outcome, network_refusal::NotConnected{}, "this provider has no credential in this run", false);
    EXPECT_EQ(fake.requests().size(), requests_before);
    return;
  }
  expect_answer(outcome, {.text = "hi", .request_tokens = 1, .answer_tokens = 1});
  ASSERT_EQ(fake.requests().size(), requests_before + 1);
  EXPECT_EQ(fake.requests().back().header(header), value);
}


inline void expect_no_stream_asked(const FakeProvider& fake) {
  for (const FakeRequest& request : fake.requests())
    EXPECT_FALSE(asks_to_stream(request.body)) << request.body;
}

// A 200 answer body with the given "usage" member ("" for none).
inline std::string with_usage(std::string_view answer_members, std::string_view usage) {
  std::string body = "{" + std::string(answer_members);
  if (!usage.empty()) body += R"(,"usage":)" + std::string(usage);
  return body + "}";
}

// An address and the URL a client makes of it ("{base}" is the fake's
// address); a request there reaches the fake at that URL, or is refused
// before anything leaves. `url_of` builds the URL, `send` sends "hi" with
// the credential.
struct UrlCase {
  const char* name;
  std::string_view address;
  std::string_view url;
  bool reaches_the_fake;
};

template <typename UrlOf, typename Send>
void expect_urls(std::span<const UrlCase> cases, const UrlOf& url_of, const Send& send) {
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProvider fake;
    serve_chat_apis(fake);
    const std::string base = fake.url();
    const std::string address = at_base(c.address, base);
    const std::string url = at_base(c.url, base);
    EXPECT_EQ(url_of(address), url);
    expect_sent_to(fake, send(address), url, c.reaches_the_fake);
    expect_no_stream_asked(fake);
  }
}

// A 200 answer "ok" whose "usage" member is `usage` ("" for none) gives
// these counts.
struct UsageCase {
  const char* name;
  std::string_view usage;
  std::uint32_t request_tokens;
  std::uint32_t answer_tokens;
};

template <typename Send>
void expect_usage_read(std::span<const UsageCase> cases, std::string_view answer_members, const Send& send) {
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProvider fake;
    fake.answer(FakeReply::json(200, with_usage(answer_members, c.usage)));
    expect_answer(send(fake), {.text = "ok", .request_tokens = c.request_tokens, .answer_tokens = c.answer_tokens});
  }
}

// A status other than 200, answered with the fake's error body for it:
// refused with the client's sentence, the credential sent in `header` as
// `value`. `send` sends "hi" with the credential to the fake.
struct StatusCase {
  int status;
  std::string_view detail;
};

template <typename Send>
void expect_status_sentences(std::span<const StatusCase> cases, std::string_view header, std::string_view value,
                             const Send& send) {
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.status);
    FakeProvider fake;
    serve_chat_apis(fake, {.status = c.status});
    expect_refused(send(fake), network_refusal::BadStatus{static_cast<std::uint32_t>(c.status)}, c.detail, true);
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].header(header), std::string(value));
    expect_no_stream_asked(fake);
  }
}

// A 200 reply with this body: read as `answer`, or refused as malformed
// with `malformed` when there is none.
struct AnswerCase {
  const char* name;
  std::string_view body;
  std::optional<std::string_view> answer;
};

template <typename Send>
void expect_answers_read(std::span<const AnswerCase> cases, std::string_view malformed, const Send& send) {
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProvider fake;
    fake.answer(FakeReply::json(200, std::string(c.body)));
    const SendOutcome outcome = send(fake);
    if (c.answer) expect_answer(outcome, {.text = std::string(*c.answer)});
    else expect_refused(outcome, network_refusal::Unreadable{}, malformed, true);
    expect_no_stream_asked(fake);
  }
}

// What post_json refuses comes back from a client as it is, with its flag:
// `send` sends "hi" with the credential to the address it is given.
template <typename Send>
void expect_transport_refusals_passed_on(const Send& send) {
  struct Case {
    const char* name;
    FakeReply reply;
    NetworkRefusal reason;
    std::string_view detail;
    bool may_have_arrived;
  };
  const Case cases[] = {
      {"a redirect", {.status = 301, .headers = {{"Location", "https://elsewhere.invalid/"}}},
       network_refusal::Redirected{301}, "the host answered with a redirect (301); we do not follow one", true},
      {"closed before answering", FakeReply::dropped(), network_refusal::Unreadable{},
       "the answer could not be read", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProvider fake;
    fake.answer(c.reply);
    expect_refused(send(fake.url()), c.reason, c.detail, c.may_have_arrived);
    EXPECT_EQ(fake.requests().size(), 1u);
    expect_no_stream_asked(fake);
  }
  // The address rule refuses before anything leaves.
  expect_refused(send("http://192.0.2.1:11434"), network_refusal::InsecureUrl{},
                 "an address must be https \u2014 plain http only for a literal loopback address such as "
                 "http://127.0.0.1:11434",
                 false);
}

}  // namespace quillet::testing
