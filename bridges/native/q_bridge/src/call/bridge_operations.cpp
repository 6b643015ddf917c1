/*
 * Forwards set-up to the defect stack recorder and the version query to the core.
 */
#include "call/bridge_operations.h"

#include "call/defect_stacks.h"
#include "documents/core_version.h"

namespace quillet::bridge_ops {

void init_app() { start_recording_defect_stacks(); }

// Unqualified, the name would find this function itself and recurse.
std::string_view core_version() { return quillet::core_version(); }

}  // namespace quillet::bridge_ops
