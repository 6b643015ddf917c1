// The largest document the core reads, and a size as a refusal says it. The
// app refuses a chosen file over the limit from its size, before reading a
// byte of it, so this header is the one place both halves take it from: it
// needs nothing but the standard library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace quillet {

inline constexpr std::uint32_t kDocumentLimitMib = 25;
inline constexpr std::uint64_t kDocumentLimitBytes = std::uint64_t{kDocumentLimitMib} * 1024 * 1024;

// Whole MiB, rounded up, so that a file just past the limit is never said to
// be at it.
constexpr std::uint32_t mib_rounded_up(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(bytes / kMiB + (bytes % kMiB != 0), std::numeric_limits<std::uint32_t>::max()));
}

// The refusal's detail, for logs and developers.
inline std::string past_the_limit(std::uint64_t bytes) {
  return std::to_string(bytes) + " bytes is past the " + std::to_string(kDocumentLimitMib) +
         " MiB limit for one document (" + std::to_string(kDocumentLimitBytes) + " bytes)";
}

}  // namespace quillet
