// Open documents for payload tests, protected the way the document operations
// protect: reuse the token of a known value, else mint one and keep its entry.
#pragma once

#include "ops/bench.h"

#include <string>
#include <string_view>

namespace quillet::testing {

// A document in a conversation with a fixed key: its tokens carry value tags
// and are 26 bytes long for a person.
Bench bench_with_text(std::string text, std::string request = {});

// Protects the text's bytes [start, end) as a value of that kind; returns the token.
std::string protect_text(Bench& bench, std::size_t start, std::size_t end, Kind kind = Kind::Person);
// The same for the first place, at or after `from`, that holds `value`.
std::string protect_text(Bench& bench, std::string_view value, Kind kind = Kind::Person, std::size_t from = 0);

// Protects a place of the typed request and rebuilds the request's sent form.
std::string protect_request(Bench& bench, std::string_view value, Kind kind = Kind::Person);

}  // namespace quillet::testing
