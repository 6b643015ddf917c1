// A stand-in for an AI provider at 127.0.0.1, for tests of everything that
// sends a request. It keeps every byte it receives and answers by script:
// status, headers and body as given or raw bytes, with a pause before the
// answer or inside its body, a dropped connection, or silence. Routes choose
// an answer by path; one answer covers every request no route takes. The
// same fake speaks TLS with certificates made for the test.
#pragma once

#include "support/fake_provider/test_certificates.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet::testing {

struct FakePause {
  // Where: before the first byte of the answer (nullopt), or after this many
  // bytes of its body (of the raw bytes, for a raw answer).
  std::optional<std::size_t> after_body_bytes;
  // How long; without a length, until release() or until the fake stops.
  std::optional<std::chrono::milliseconds> length;
  bool then_drop = false;  // close the connection instead of going on
};

struct FakeReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool close_delimited = false;    // no content-length; the body ends with the connection
  std::optional<std::string> raw;  // written as it is instead of status, headers and body
  std::optional<FakePause> pause;

  // The status line and header block as the fake writes them.
  std::string head() const;

  static FakeReply json(int status, std::string body);
  static FakeReply silence();  // holds the connection open and says nothing
  static FakeReply dropped();  // closes the connection without a word
};

// One connection as the fake saw it; a request that never came whole (a
// failed handshake, bytes that are no HTTP) leaves only what arrived.
struct FakeRequest {
  std::string raw;  // every byte received, in order
  std::string method;
  std::string target;  // as in the request line
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // in name order
  std::string body;
  bool answered = false;  // the whole answer was written

  // The first header of that name, compared without case.
  std::optional<std::string> header(std::string_view name) const;
};

using FakeHandler = std::function<FakeReply(const FakeRequest&)>;

class FakeProvider {
public:
  struct Options {
    std::optional<TestCertificates> tls;
    // Take HTTP/2 whenever a TLS client offers it, so a client that must
    // speak HTTP/1.1 shows that it offers nothing else.
    bool takes_http2 = false;
    std::filesystem::path log_file;  // when set, every byte received is appended to it
  };

  FakeProvider();
  explicit FakeProvider(Options options);
  FakeProvider(const FakeProvider&) = delete;
  FakeProvider& operator=(const FakeProvider&) = delete;
  ~FakeProvider();  // releases every pause and closes every connection

  int port() const;
  // "http://127.0.0.1:<port>" (https with TLS) followed by the path.
  std::string url(std::string_view path = "") const;

  void answer(FakeReply reply);
  // The first route whose path ending ("/chat/completions") the request's
  // path ends with answers.
  void route(std::string path_ending, FakeHandler handler);
  // Ends every pause that waits for it, now and from now on.
  void release();

  std::vector<FakeRequest> requests() const;
  // Waits until every connection has closed. A pause that waits for
  // release() keeps its connection open.
  void wait_until_idle() const;

  struct State;

private:
  std::unique_ptr<State> state_;
};

}  // namespace quillet::testing
