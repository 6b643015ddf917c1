// Sizes and offsets read from outside bytes are added and multiplied only here,
// so an overflow is a refusal and never a wrap-around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillet {

template <class T>
std::optional<T> checked_add(T a, T b) {
  T out;
  if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
  return out;
}

template <class T>
std::optional<T> checked_mul(T a, T b) {
  T out;
  if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
  return out;
}

// Counters shown to users and stored saturate instead of wrapping.
template <class T>
T saturating_add(T a, T b) {
  T out;
  if (__builtin_add_overflow(a, b, &out)) return static_cast<T>(~T{0});
  return out;
}

// A size as a 32-bit counter, standing at the counter's largest beyond it.
inline std::uint32_t saturated_count(std::size_t n) {
  return n > std::size_t{0xFFFFFFFF} ? std::uint32_t{0xFFFFFFFF} : static_cast<std::uint32_t>(n);
}

}  // namespace quillet
