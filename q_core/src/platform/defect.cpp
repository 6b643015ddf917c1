/*
 * Keeps one process-wide hook in an atomic and runs it before the throw, while the stack still
 * stands.
 */
#include "platform/defect.h"

#include <atomic>

namespace quillet {
namespace {

std::atomic<DefectHook> installed_hook{nullptr};

}  // namespace

void raise_defect(std::string text) {
  if (const DefectHook hook = installed_hook.load()) hook(text);
  throw Defect(std::move(text));
}

DefectHook install_defect_hook(DefectHook hook) { return installed_hook.exchange(hook); }

}  // namespace quillet
