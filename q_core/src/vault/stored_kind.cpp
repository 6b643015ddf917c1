/*
 * Turns a stored kind byte into a Kind, or into a refusal that names the unknown code.
 */
#include "vault/stored_kind.h"

#include <string>

namespace quillet {

Result<Kind> stored_kind(std::uint8_t code) {
  if (auto kind = kind_from_stored_code(code)) return *kind;
  return fail(payload_refused("this vault holds a kind (" + std::to_string(code) +
                              ") this build does not know"));
}

}  // namespace quillet
