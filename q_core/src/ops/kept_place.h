// Where an open document is kept in a conversation: the conversation's
// number, the kept entry's number and whether it is kept as a document or a
// chat. Payloads carry it too, so an answer finds its way back to the entry.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

enum class KeptKind : std::uint8_t { Document, Chat, NotKept };

struct KeptRef {
  std::uint32_t session = 0;
  std::uint32_t entry = 0;
  KeptKind kind = KeptKind::NotKept;
  bool operator==(const KeptRef&) const = default;
};

// How screens name a kept entry: "doc3", "chat1".
inline std::string kept_reference_text(bool chat, std::uint32_t number) {
  return (chat ? "chat" : "doc") + std::to_string(number);
}

}  // namespace quillet
