// What asking a model and reading recorded answers give back.
#pragma once

#include "ops/asking/kept_payloads.h"
#include "ops/payload.h"
#include "tokens/restore_segments.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// Answer numbers are given per open document.
struct AnswerId {
  std::uint32_t number = 0;
  bool operator==(const AnswerId&) const = default;
};

struct ModelUsage {
  std::string provider;  // the preset id
  std::string model;
  std::uint32_t request_tokens = 0;
  std::uint32_t answer_tokens = 0;
  std::uint32_t milliseconds = 0;  // saturating
  bool from_provider = true;
  bool operator==(const ModelUsage&) const = default;
};

struct ModelAnswer {
  std::optional<AnswerId> answer;
  std::string text;  // as the provider returned it, tokens unrestored
  ModelUsage usage;
  bool operator==(const ModelAnswer&) const = default;
};

struct AnswerSnapshot {
  std::uint32_t revision = 0;
  std::uint32_t answer = 0;
  std::uint32_t position = 0;  // from 1, in ascending number order
  std::uint32_t count = 0;
  std::optional<std::uint32_t> previous;
  std::optional<std::uint32_t> next;
  std::vector<Segment> restored;
  std::string ai_text;
  std::vector<std::string> unresolved;
  bool operator==(const AnswerSnapshot&) const = default;
};

struct ChatToTakeOut {
  PayloadView payload;
  PayloadHandle handle;
  bool operator==(const ChatToTakeOut&) const = default;
};

}  // namespace quillet
