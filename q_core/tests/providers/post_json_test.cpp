#include "providers/post_json.h"

#include "support/fake_provider/fake_provider.h"
#include "support/fake_provider/fake_provider_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::FakePause;
using testing::FakeProvider;
using testing::FakeReply;

constexpr std::string_view kBody = R"({"messages":[],"model":"m"})";
constexpr std::size_t kAnswerLimit = 2097152;

HeaderList headers(std::initializer_list<std::pair<const char*, std::string_view>> pairs) {
  HeaderList out;
  for (const auto& [name, value] : pairs) out.push_back({name, SecretText(value)});
  return out;
}

void expect_reply(const PostOutcome& outcome, int status, std::string_view body) {
  ASSERT_TRUE(outcome.result) << outcome.result.error().describe();
  EXPECT_EQ(outcome.result->status, status);
  EXPECT_EQ(outcome.result->body, body);
  EXPECT_TRUE(outcome.may_have_arrived);
}

void expect_refused(const PostOutcome& outcome, NetworkRefusal reason, std::string_view detail,
                    bool may_have_arrived) {
  ASSERT_FALSE(outcome.result) << "a reply with status " << outcome.result->status;
  EXPECT_EQ(outcome.result.error(), network_refused(reason, std::string(detail)));
  EXPECT_EQ(outcome.may_have_arrived, may_have_arrived);
}

// A raw answer whose status line and header block are exactly `size` bytes.
std::string answer_with_header_block(std::size_t size) {
  const std::string start = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Fill: ";
  return start + std::string(size - start.size() - 4, 'f') + "\r\n\r\nok";
}

// A port on 127.0.0.1 that is bound but not listening: connecting is refused.
class ClosedPort {
public:
  ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      std::abort();
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  int port() const { return port_; }

protected:
  int fd_;
  int port_ = 0;
};

// A listening port whose queue is full, so the next connection attempt is
// never answered and only the connect limit ends it.
class FullPort : public ClosedPort {
public:
  FullPort() {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port_)),
                        .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (::listen(fd_, 0) != 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      std::abort();
  }
  ~FullPort() { ::close(filler_); }

private:
  int filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
};

TEST(PostJson, ErrorStatusesAreRepliesLikeSuccess) {
  FakeProvider fake;
  for (int status : {200, 201, 204, 400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    const std::string body = status == 204 ? "" : R"({"status":)" + std::to_string(status) + "}";
    fake.answer(FakeReply::json(status, body));
    expect_reply(post_json(fake.url("/v1"), {}, kBody), status, body);
  }
}

TEST(PostJson, SendsContentTypeFirstThenTheGivenHeadersAndTheBody) {
  FakeProvider fake;
  const PostOutcome outcome =
      post_json(fake.url("/v1/messages?beta=1"),
                headers({{"x-api-key", ""}, {"authorization", "Bearer sk-test"}, {"anthropic-version", "2023-06-01"}}),
                kBody);
  expect_reply(outcome, 200, "");
  const auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& raw = requests[0].raw;
  EXPECT_TRUE(raw.starts_with("POST /v1/messages?beta=1 HTTP/1.1\r\n")) << raw;
  EXPECT_NE(raw.find("\r\nUser-Agent: quillet\r\n"), std::string::npos) << raw;
  const std::size_t content_type = raw.find("\r\ncontent-type: application/json\r\n");
  const std::size_t authorization = raw.find("\r\nauthorization: Bearer sk-test\r\n");
  const std::size_t version = raw.find("\r\nanthropic-version: 2023-06-01\r\n");
  ASSERT_NE(content_type, std::string::npos) << raw;
  EXPECT_LT(content_type, authorization);
  EXPECT_LT(authorization, version);
  EXPECT_NE(version, std::string::npos);
  // The empty header is left out, and nothing waits for a 100-continue.
  EXPECT_EQ(raw.find("x-api-key"), std::string::npos) << raw;
  EXPECT_EQ(raw.find("Expect"), std::string::npos) << raw;
  EXPECT_TRUE(raw.ends_with("\r\n\r\n" + std::string(kBody))) << raw;
  EXPECT_EQ(requests[0].body, kBody);
}

TEST(PostJson, HeadersThatAreNoValidHttpHeaderAreNeverSent) {
  struct Case {
    const char* name;
    std::string header_name;
    std::string value;
  };
  const Case cases[] = {
      {"CR LF in the value", "authorization", "Bearer sk\r\nx-injected: 1"},
      {"LF in the value", "authorization", "Bearer sk\nx"},
      {"CR in the value", "authorization", "Bearer sk\rx"},
      {"NUL in the value", "authorization", std::string("Bearer sk\0x", 11)},
      {"control character in the value", "authorization", "Bearer sk\x01"},
      {"DEL in the value", "authorization", "Bearer sk\x7f"},
      {"empty name", "", "value"},
      {"space in the name", "x api key", "value"},
      {"colon in the name", "x-api-key:", "value"},
      {"line break in the name", "x\r\ny", "value"},
  };
  FakeProvider fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeaderList list;
    list.push_back({c.header_name, SecretText(c.value)});
    expect_refused(post_json(fake.url("/v1"), list, kBody), network_refusal::Unreachable{},
                   "the request did not reach that host", true);
  }
  EXPECT_TRUE(fake.requests().empty());
}

TEST(PostJson, RefusedAddressesOpenNoConnection) {
  FakeProvider fake;
  const std::string port = std::to_string(fake.port());
  struct Case {
    std::string url;
    const char* detail;
  };
  const Case cases[] = {
      {"http://localhost:" + port + "/v1",
       "an address must be https \u2014 plain http only for a literal loopback address such as "
       "http://127.0.0.1:11434"},
      {"ftp://127.0.0.1:" + port, "an address must be https \u2014 plain http only for a literal "
                                  "loopback address such as http://127.0.0.1:11434"},
      {"https:///v1/chat/completions", "that address has no host"},
      {"https://provider!.invalid/v1", "that address cannot be read as a URL"},
      {"https://[127.0.0.1]:" + port + "/v1", "that address cannot be read as a URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    expect_refused(post_json(c.url, {}, kBody), network_refusal::InsecureUrl{}, c.detail, false);
  }
  EXPECT_TRUE(fake.requests().empty());
}

TEST(PostJson, RedirectIsRefusedAndItsBodyNeverRead) {
  FakeProvider fake;
  // Within the answer limit, and far more than the client's socket holds
  // unread: the fake writes it whole only when the client reads it.
  const std::string body(1536 * 1024, 'r');
  for (int status : {301, 302, 307, 399}) {
    SCOPED_TRACE(status);
    fake.answer({.status = status, .headers = {{"Location", "https://elsewhere.invalid/"}}, .body = body});
    expect_refused(post_json(fake.url("/v1"), {}, kBody),
                   network_refusal::Redirected{static_cast<std::uint32_t>(status)},
                   "the host answered with a redirect (" + std::to_string(status) +
                       "); we do not follow one",
                   true);
  }
  fake.wait_until_idle();
  const auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 4u);
  for (const auto& request : requests) EXPECT_FALSE(request.answered);
}

TEST(PostJson, AnswersUpToTwoMebibytesAreRead) {
  struct Case {
    const char* name;
    std::size_t size;
    bool close_delimited;
  };
  const Case cases[] = {
      {"at the limit", kAnswerLimit, false},
      {"at the limit, ended by closing", kAnswerLimit, true},
      {"one byte more", kAnswerLimit + 1, false},
      {"one byte more, ended by closing", kAnswerLimit + 1, true},
      {"far more", 3 * kAnswerLimit, false},
  };
  FakeProvider fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answer({.body = std::string(c.size, 'a'), .close_delimited = c.close_delimited});
    const PostOutcome outcome = post_json(fake.url("/v1"), {}, kBody);
    if (c.size <= kAnswerLimit) {
      ASSERT_TRUE(outcome.result) << outcome.result.error().describe();
      EXPECT_EQ(outcome.result->body.size(), c.size);
    } else {
      expect_refused(outcome, network_refusal::ResponseTooLarge{2048},
                     "the answer was longer than 2048 KiB", true);
    }
  }
}

TEST(PostJson, AnswerThatIsNotUtf8IsRefused) {
  struct Case {
    const char* name;
    std::string body;
    bool text;
  };
  const Case cases[] = {
      {"Latin-1 byte", "caf\xE9", false},
      {"cut-off sequence", "ok\xC3", false},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"UTF-8", "caf\xC3\xA9 \xF0\x9F\x99\x82", true},
  };
  FakeProvider fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answer({.body = c.body});
    const PostOutcome outcome = post_json(fake.url("/v1"), {}, kBody);
    if (c.text) expect_reply(outcome, 200, c.body);
    else expect_refused(outcome, network_refusal::Unreadable{}, "the answer was not text", true);
  }
}

TEST(PostJson, HeaderBlockLargerThan32KibIsRefused) {
  struct Case {
    const char* name;
    FakeReply reply;
    bool accepted;
  };
  const Case cases[] = {
      {"exactly 32768 bytes", {.raw = answer_with_header_block(32768)}, true},
      {"32769 bytes", {.raw = answer_with_header_block(32769)}, false},
      {"a 33 KiB header", {.headers = {{"X-Filler", std::string(33 * 1024, 'f')}}, .body = "ok"}, false},
      {"a header beyond libcurl's own limit", {.headers = {{"X-Filler", std::string(150 * 1024, 'f')}}, .body = "ok"}, false},
  };
  FakeProvider fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answer(c.reply);
    const PostOutcome outcome = post_json(fake.url("/v1"), {}, kBody);
    if (c.accepted) expect_reply(outcome, 200, "ok");
    else expect_refused(outcome, network_refusal::Unreachable{}, "the request did not reach that host", true);
  }
}

TEST(PostJson, ClosedPortIsUnreachableAndNothingArrived) {
  const ClosedPort closed;
  expect_refused(post_json("http://127.0.0.1:" + std::to_string(closed.port()) + "/v1", {}, kBody),
                 network_refusal::Unreachable{}, "the connection to that host did not open", false);
}

TEST(PostJson, SilenceRunsIntoTheTimeLimit) {
  FakeProvider fake;
  fake.answer(FakeReply::silence());
  expect_refused(post_json(fake.url("/v1"), {}, kBody, {.overall_limit = 300ms}),
                 network_refusal::Timeout{120000}, "nothing came back within 120 seconds", true);
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].body, kBody);
}

TEST(PostJson, ConnectLimitReportsTheOverallLimit) {
  const FullPort full;
  expect_refused(post_json("http://127.0.0.1:" + std::to_string(full.port()) + "/v1", {}, kBody,
                           {.connect_limit = 200ms}),
                 network_refusal::Timeout{120000}, "nothing came back within 120 seconds", true);
}

TEST(PostJson, StalledBodyRunsIntoTheTimeLimit) {
  FakeProvider fake;
  fake.answer({.body = std::string(100, 'a'), .pause = FakePause{.after_body_bytes = 10}});
  // Long enough for the header block to arrive first.
  expect_refused(post_json(fake.url("/v1"), {}, kBody, {.overall_limit = 2s}),
                 network_refusal::Timeout{120000}, "the answer stopped arriving after 120 seconds", true);
}

TEST(PostJson, BrokenAnswersAreRefused) {
  struct Case {
    const char* name;
    FakeReply reply;
    NetworkRefusal reason;
    const char* detail;
  };
  const Case cases[] = {
      {"closed before answering", FakeReply::dropped(), network_refusal::Unreadable{},
       "the answer could not be read"},
      {"closed inside the body",
       {.body = std::string(100, 'a'),
        .pause = FakePause{.after_body_bytes = 10, .length = 0ms, .then_drop = true}},
       network_refusal::Unreadable{}, "the answer could not be read"},
      {"no HTTP at all", {.raw = "HELLO\r\n\r\n"}, network_refusal::Unreachable{},
       "the request did not reach that host"},
  };
  FakeProvider fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answer(c.reply);
    expect_refused(post_json(fake.url("/v1"), {}, kBody), c.reason, c.detail, true);
  }
}

TEST(PostJson, HttpsToAPlainServerIsRefusedBeforeAnythingIsSent) {
  FakeProvider fake;
  expect_refused(post_json("https://127.0.0.1:" + std::to_string(fake.port()) + "/v1", {}, kBody),
                 network_refusal::InsecureUrl{}, "the encrypted connection could not be established", false);
  for (const auto& request : fake.requests()) EXPECT_EQ(request.raw.find("POST"), std::string::npos);
}

TEST(PostJson, TlsIsTrustedOnlyThroughTheRoots) {
  const testing::TestCertificates certificates = testing::make_test_certificates();
  FakeProvider fake({.tls = certificates, .takes_http2 = true});
  fake.answer(FakeReply::json(200, R"({"ok":true})"));

  expect_refused(post_json(fake.url("/v1"), headers({{"authorization", "Bearer sk-test"}}), kBody),
                 network_refusal::Unreachable{}, "the request did not reach that host", true);
  for (const auto& request : fake.requests()) EXPECT_TRUE(request.raw.empty());

  expect_reply(post_json(fake.url("/v1"), {}, kBody, {.trusted_roots_pem = certificates.root_pem}),
               200, R"({"ok":true})");
  const auto requests = fake.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests.back().raw.starts_with("POST /v1 HTTP/1.1\r\n")) << requests.back().raw;
}

// With SSLKEYLOGFILE set, libcurl would create that file as it starts and
// write every TLS session's secrets into it, enough to read a capture of the
// credential and the payload. libcurl starts once a process, so the case runs
// in a fresh one: its exit code says what went wrong.
TEST(PostJson, NeverWritesTlsSecretsWhereSslKeyLogFileSays) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const int outcome = [] {
          const testing::TempDir dir;
          const std::string log = (dir / "tls-secrets.log").string();
          ::setenv("SSLKEYLOGFILE", log.c_str(), 1);
          const testing::TestCertificates certificates = testing::make_test_certificates();
          FakeProvider fake({.tls = certificates});
          fake.answer(FakeReply::json(200, R"({"ok":true})"));
          const auto posted =
              post_json(fake.url("/v1"), headers({{"authorization", "Bearer sk-test"}}), kBody,
                        {.trusted_roots_pem = certificates.root_pem});
          if (!posted.result) return 2;
          if (std::filesystem::exists(log)) return 3;
          const char* kept = std::getenv("SSLKEYLOGFILE");
          if (kept == nullptr || kept != log) return 4;  // the user's variable is left alone
          return 0;
        }();
        std::exit(outcome);
      },
      ::testing::ExitedWithCode(0), "");
}

// Proxy variables in this process's environment for the life of the object.
// Set before any thread of the test starts and restored after the last one
// ends, since the environment must not change while another thread reads it.
class ProxyVariables {
public:
  explicit ProxyVariables(const std::string& proxy) {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      set(name, proxy.c_str());
    for (const char* name : {"no_proxy", "NO_PROXY"}) set(name, nullptr);
  }
  ~ProxyVariables() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

private:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PostJson, ProxyIsNeverUsedForLoopbackButKeptElsewhere) {
  const testing::TempDir dir;
  const std::filesystem::path proxy_log = dir / "proxy.log";
  const testing::FakeProviderProcess proxy({"--log", proxy_log.string(), "--status", "403"});
  ASSERT_GT(proxy.port(), 0);
  const ProxyVariables variables(proxy.url());
  {
    FakeProvider target;
    target.answer({.body = "from the model server"});
    expect_reply(post_json(target.url("/v1"), headers({{"authorization", "Bearer sk-local"}}), kBody), 200,
                 "from the model server");
    ASSERT_EQ(target.requests().size(), 1u);
    EXPECT_TRUE(target.requests()[0].raw.starts_with("POST /v1 HTTP/1.1\r\n"));

    // No real name is ever looked up: the proxy is asked for the tunnel.
    expect_refused(post_json("https://provider.invalid/v1", {}, kBody), network_refusal::Unreachable{},
                   "the request did not reach that host", true);
  }
  const std::string seen = testing::read_file(proxy_log);
  EXPECT_TRUE(seen.starts_with("CONNECT provider.invalid:443 HTTP/1.1\r\n")) << seen;
  EXPECT_EQ(seen.find("sk-local"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("POST"), std::string::npos) << seen;
}

}  // namespace
}  // namespace quillet
