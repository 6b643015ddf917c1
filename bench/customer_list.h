// A customer list as a mail export has it: one customer a line with an
// e-mail address and a phone number of their own (the German pack finds
// both), so `values` values are all distinct, half of each kind.
#pragma once

#include <cstddef>
#include <string>

namespace quillet::bench {

inline std::string customer_list(std::size_t values) {
  std::string text;
  text.reserve(values * 28);
  for (std::size_t i = 0; i < values / 2; ++i) {
    text += "Kunde " + std::to_string(i) + ": k" + std::to_string(i) + ".post@web.de, Telefon +49 30 " +
            std::to_string(2000000 + i * 13) + "\n";
  }
  return text;
}

}  // namespace quillet::bench
