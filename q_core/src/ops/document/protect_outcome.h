// What an act of protecting by hand answers when it is not refused: the value
// was protected, or the selection is a protected place already, or cuts into
// some, or stands on a token written in the text itself.
#pragma once

#include "types/kinds.h"
#include "types/span.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillet {

// The reason of every place and token the user protects by hand.
inline constexpr std::string_view kSelectedByYou = "selected by you";

namespace protect_outcome {
struct Applied {
  std::string token;
  std::uint32_t places = 0;  // protected by this act
  bool operator==(const Applied&) const = default;
};
struct AlreadyProtected {
  std::string token;
  Source source = Source::ByHand;
  std::string source_detail;  // the protection's reason
  bool operator==(const AlreadyProtected&) const = default;
};
// Part of the result's encoding; no operation of this core answers it.
struct BelongsToEntity {
  std::string entity;
  std::string token;
  bool operator==(const BelongsToEntity&) const = default;
};
struct Snapped {
  std::vector<Span> spans;  // of the protections met, UTF-16 units of the combined text
  bool operator==(const Snapped&) const = default;
};
struct StandsOnAToken {
  std::string token;
  bool operator==(const StandsOnAToken&) const = default;
};
}  // namespace protect_outcome

// In tag order.
using ProtectOutcome =
    std::variant<protect_outcome::Applied, protect_outcome::AlreadyProtected, protect_outcome::BelongsToEntity,
                 protect_outcome::Snapped, protect_outcome::StandsOnAToken>;

}  // namespace quillet
