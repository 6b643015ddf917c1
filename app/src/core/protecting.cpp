#include "core/protecting.h"

namespace quillet::app::protecting {

ProtectState protectStateOf(const std::optional<SelectionView>& view) {
  if (!view || view->blank()) return ProtectState::disabled;
  if (view->onAToken()) return ProtectState::alreadyOurs;
  if (!view->tokens().isEmpty()) return ProtectState::known;
  if (!view->protectedSpans().isEmpty()) return ProtectState::snaps;
  return ProtectState::ready;
}

}  // namespace quillet::app::protecting
