#include "providers/transfer_failure.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Failures a loopback fake cannot cause, and the rest, sorted as the caller
// sees them: reason, sentence, and whether the request may have arrived.
TEST(TransferFailure, SortsLibcurlFailuresIntoRefusals) {
  struct Case {
    const char* name;
    TransferFailure failure;
    NetworkRefusal reason;
    const char* detail;
    bool may_have_arrived;
  };
  const char* did_not_reach = "the request did not reach that host";
  const char* could_not_read = "the answer could not be read";
  const char* did_not_open = "the connection to that host did not open";
  const char* not_encrypted = "the encrypted connection could not be established";
  using network_refusal::Unreachable;
  using network_refusal::Unreadable;
  const Case cases[] = {
      {"refused connect", {.code = CURLE_COULDNT_CONNECT}, Unreachable{}, did_not_open, false},
      {"unknown host", {.code = CURLE_COULDNT_RESOLVE_HOST}, Unreachable{},
       "that host could not be found", false},
      {"silence", {.code = CURLE_OPERATION_TIMEDOUT}, network_refusal::Timeout{120000},
       "nothing came back within 120 seconds", true},
      {"stalled body", {.code = CURLE_OPERATION_TIMEDOUT, .answer_started = true},
       network_refusal::Timeout{120000}, "the answer stopped arriving after 120 seconds", true},
      {"reset while sending", {.code = CURLE_SEND_ERROR}, Unreadable{}, could_not_read, true},
      {"reset while receiving", {.code = CURLE_RECV_ERROR}, Unreadable{}, could_not_read, true},
      {"closed without a word", {.code = CURLE_GOT_NOTHING}, Unreadable{}, could_not_read, true},
      {"body cut short", {.code = CURLE_PARTIAL_FILE, .answer_started = true}, Unreadable{},
       could_not_read, true},
      {"redirect loop", {.code = CURLE_TOO_MANY_REDIRECTS}, network_refusal::Redirected{0},
       "the host tried to send this request somewhere else", true},
      {"handshake failed", {.code = CURLE_SSL_CONNECT_ERROR}, network_refusal::InsecureUrl{},
       not_encrypted, false},
      {"roots unusable", {.code = CURLE_SSL_CACERT_BADFILE}, network_refusal::InsecureUrl{},
       not_encrypted, false},
      {"no cipher in common", {.code = CURLE_SSL_CIPHER}, network_refusal::InsecureUrl{},
       not_encrypted, false},
      {"certificate does not verify", {.code = CURLE_PEER_FAILED_VERIFICATION}, Unreachable{},
       did_not_reach, true},
      {"proxy refused the tunnel", {.code = CURLE_RECV_ERROR, .proxy_status = 407}, Unreachable{},
       did_not_reach, true},
      {"failure after the tunnel opened", {.code = CURLE_RECV_ERROR, .proxy_status = 200},
       Unreadable{}, could_not_read, true},
      {"proxy not found", {.code = CURLE_COULDNT_RESOLVE_PROXY}, Unreachable{}, did_not_reach, true},
      {"proxy handshake", {.code = CURLE_PROXY}, Unreachable{}, did_not_reach, true},
      {"header block too large", {.code = CURLE_WRITE_ERROR, .header_block_too_large = true},
       Unreachable{}, did_not_reach, true},
      {"one header beyond libcurl's own limit", {.code = CURLE_OUT_OF_MEMORY}, Unreachable{},
       did_not_reach, true},
      {"no HTTP answer", {.code = CURLE_UNSUPPORTED_PROTOCOL}, Unreachable{}, did_not_reach, true},
      {"garbled answer", {.code = CURLE_WEIRD_SERVER_REPLY}, Unreachable{}, did_not_reach, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PostOutcome outcome = failed_transfer(c.failure);
    ASSERT_FALSE(outcome.result);
    EXPECT_EQ(outcome.result.error(), network_refused(c.reason, c.detail));
    EXPECT_EQ(outcome.may_have_arrived, c.may_have_arrived);
  }
}

}  // namespace
}  // namespace quillet
