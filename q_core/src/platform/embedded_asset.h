// Data files compiled into the library (see cmake/QuilletAssets.cmake).
// An asset at q_core/assets/a/b.txt is reached as asset_a_b_txt().
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#define QUILLET_DECLARE_ASSET(symbol) std::span<const std::byte> asset_##symbol()

namespace quillet {

inline std::string_view asset_text(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace quillet
