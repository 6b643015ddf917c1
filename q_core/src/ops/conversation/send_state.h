// The values of a payload's send state: a payload leaves at most once. It is
// taken while its text is out with a provider and sent once the request may
// have arrived; a new payload is free.
#pragma once

#include <cstdint>

namespace quillet::send_state {

inline constexpr std::uint8_t kFree = 0;
inline constexpr std::uint8_t kTaken = 1;
inline constexpr std::uint8_t kSent = 2;

}  // namespace quillet::send_state
