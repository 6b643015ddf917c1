#include "types/refusal_equals.h"

namespace quillet {

// Every alternative compares all of its fields, so variant equality is exactly
// "same variant, equal fields".
bool refusal_equals(const Refusal& a, const Refusal& b) { return a == b; }
bool network_refusal_equals(const NetworkRefusal& a, const NetworkRefusal& b) { return a == b; }

}  // namespace quillet
