// How a failed exchange is told: libcurl's results and what the transfer's
// callbacks saw, sorted into the network refusals with their sentences.
// Credentials never reach a sentence; only fixed texts and numbers do.
#pragma once

#include "providers/post_outcome.h"

#include <curl/curl.h>

#include <cstdint>

namespace quillet {

// What went wrong in one transfer.
struct TransferFailure {
  CURLcode code = CURLE_OK;
  long proxy_status = 0;               // the proxy's answer to CONNECT, 0 without one
  bool answer_started = false;         // the answer's header block had arrived
  bool header_block_too_large = false;
};

PostOutcome failed_transfer(const TransferFailure& failure);

// Refusals of an answer that arrived.
PostOutcome redirected_answer(std::uint32_t status);
PostOutcome answer_too_large();
PostOutcome answer_not_text();

// A request that was never sent because a header the caller supplied is no
// valid HTTP header.
PostOutcome invalid_header();

}  // namespace quillet
