// A Unix time as the short UTC date people read: "1 Jan 1970".
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

// Day without a leading zero, English three-letter month, full year;
// proleptic Gregorian, no leap seconds.
std::string date_in_words(std::uint64_t unix_seconds);

}  // namespace quillet
