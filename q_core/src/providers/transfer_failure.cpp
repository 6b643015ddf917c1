#include "providers/transfer_failure.h"

#include <string>

namespace quillet {
namespace {

// Whichever limit fired, the sentence names the overall one.
constexpr std::uint32_t kTimeoutMillis = 120000;
constexpr std::uint32_t kAnswerLimitKib = 2048;

PostOutcome refused_with(NetworkRefusal reason, std::string detail, bool may_have_arrived) {
  return {std::unexpected(network_refused(reason, std::move(detail))), may_have_arrived};
}

PostOutcome did_not_reach() {
  return refused_with(network_refusal::Unreachable{}, "the request did not reach that host", true);
}

PostOutcome could_not_read() {
  return refused_with(network_refusal::Unreadable{}, "the answer could not be read", true);
}

PostOutcome did_not_open() {
  return refused_with(network_refusal::Unreachable{}, "the connection to that host did not open", false);
}

bool is_tls_setup(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
      return true;
    default:
      return false;
  }
}

// A failure after the answer's header block: the body did not come whole.
PostOutcome failed_while_reading(CURLcode code) {
  if (code == CURLE_OPERATION_TIMEDOUT)
    return refused_with(network_refusal::Timeout{kTimeoutMillis},
                   "the answer stopped arriving after 120 seconds", true);
  return could_not_read();
}

}  // namespace

PostOutcome failed_transfer(const TransferFailure& failure) {
  if (failure.header_block_too_large) return did_not_reach();
  if (failure.answer_started) return failed_while_reading(failure.code);
  // A proxy that refused the tunnel: libcurl reports it as a failed receive.
  if (failure.proxy_status != 0 && (failure.proxy_status < 200 || failure.proxy_status > 299))
    return did_not_reach();
  // A connect that failed, for whatever reason, sent nothing.
  if (failure.code == CURLE_COULDNT_CONNECT) return did_not_open();
  // Reset, aborted, broken pipe, closed without a word.
  if (failure.code == CURLE_SEND_ERROR || failure.code == CURLE_RECV_ERROR ||
      failure.code == CURLE_GOT_NOTHING)
    return could_not_read();
  if (failure.code == CURLE_OPERATION_TIMEDOUT)
    return refused_with(network_refusal::Timeout{kTimeoutMillis},
                   "nothing came back within 120 seconds", true);
  if (failure.code == CURLE_COULDNT_RESOLVE_HOST)
    return refused_with(network_refusal::Unreachable{}, "that host could not be found", false);
  if (failure.code == CURLE_TOO_MANY_REDIRECTS)
    return refused_with(network_refusal::Redirected{0},
                   "the host tried to send this request somewhere else", true);
  if (is_tls_setup(failure.code))
    return refused_with(network_refusal::InsecureUrl{},
                   "the encrypted connection could not be established", false);
  // A certificate that does not verify, a protocol error in the answer, a
  // proxy failure and the rest.
  return did_not_reach();
}

PostOutcome redirected_answer(std::uint32_t status) {
  return refused_with(network_refusal::Redirected{status},
                 "the host answered with a redirect (" + std::to_string(status) +
                     "); we do not follow one",
                 true);
}

PostOutcome answer_too_large() {
  return refused_with(network_refusal::ResponseTooLarge{kAnswerLimitKib},
                 "the answer was longer than 2048 KiB", true);
}

PostOutcome answer_not_text() {
  return refused_with(network_refusal::Unreadable{}, "the answer was not text", true);
}

PostOutcome invalid_header() { return did_not_reach(); }

}  // namespace quillet
