// Byte strings written as hex in tests ("00 07 00 00 00"), and the text of
// a defect reply.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

std::vector<std::byte> hex_bytes(std::string_view hex);
std::string hex_text(std::span<const std::byte> bytes);

// The message of a defect reply (the byte 3, then a String and nothing
// more); empty for any other reply or none.
std::string defect_text(const std::optional<std::vector<std::byte>>& reply);

}  // namespace quillet
