// How many logical processors the system reports, which sizes the bridge's
// worker pool; 0 when the system cannot tell.
#pragma once

namespace quillet {

unsigned processor_count();

}  // namespace quillet
