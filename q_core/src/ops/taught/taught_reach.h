// How far a value taught to the vault reaches.
#pragma once

#include <cstdint>

namespace quillet {

enum class TaughtReach : std::uint8_t { ThisProfile, Everywhere };

}  // namespace quillet
