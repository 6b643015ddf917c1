/*
 * Tidies a typed name's white space and refuses one that comes out empty.
 */
#include "ops/sessions/session_name.h"

#include "text/trim.h"

namespace quillet {

Result<std::string> session_name(std::string_view text) {
  std::string name = single_spaced(text);
  if (name.empty()) return fail(input_refused(std::string(kBlankSessionName)));
  return name;
}

}  // namespace quillet
