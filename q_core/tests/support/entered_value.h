// A value put into an open document's token table as if it had been
// protected there, under a token the test chooses.
#pragma once

#include "support/test_store.h"
#include "tokens/token_table.h"

#include <cstdint>
#include <string>

namespace quillet::testing {

// Two well-formed tokens of one naming, for values entered by hand.
inline constexpr const char* kAlpha = "__Q_AB12_CUSTOM_AAAA__";
inline constexpr const char* kBeta = "__Q_AB12_CUSTOM_BBBB__";

inline void enter_value(TestStore& t, std::uint32_t n, const std::string& token,
                        const std::string& value, Kind kind = Kind::Custom) {
  t.step([&](Store& s) {
    TokenEntry entry;
    entry.value = value;
    entry.kind = kind;
    insert_token(s.open_documents.at(n).tokens, token, entry);
  });
}

}  // namespace quillet::testing
