// Equality of refusal reasons, by variant and every field. The store uses it
// to tell whether a recorded outcome changed.
#pragma once

#include "types/api_error.h"

namespace quillet {

bool refusal_equals(const Refusal& a, const Refusal& b);
bool network_refusal_equals(const NetworkRefusal& a, const NetworkRefusal& b);

}  // namespace quillet
