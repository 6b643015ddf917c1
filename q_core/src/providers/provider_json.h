// JSON as the chat clients write and read it. Bodies are compact, with object
// keys in byte order, and every buffer a request text passes through on its
// way into one is wiped. Token counts are read leniently: whatever is not a
// count gives 0.
#pragma once

#include "platform/secret_bytes.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string_view>

namespace quillet {

// {"content":…,"role":…}, the one message shape both APIs share. Built so
// that the content is copied once, into the value that compact_json wipes.
nlohmann::json text_message(std::string_view role, std::string_view content);

// The body as sent. The texts inside `body` are wiped on the way, so it is
// spent afterwards. Bytes that are not UTF-8 go as U+FFFD.
SecretText compact_json(nlohmann::json& body);

// "usage" → `key` of a reply: a non-negative whole number, at most
// 4294967295; anything else, or nothing there, gives 0.
std::uint32_t usage_count(const nlohmann::json& reply, std::string_view key);

}  // namespace quillet
