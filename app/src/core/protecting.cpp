#include "core/protecting.h"

#include "core/session_state/workbench.h"

namespace quillet::app::protecting {

ProtectState protectStateOf(const std::optional<SelectionView>& view) {
  if (!view || view->blank()) return ProtectState::disabled;
  if (view->onAToken()) return ProtectState::alreadyOurs;
  if (!view->tokens().isEmpty()) return ProtectState::known;
  if (!view->protectedSpans().isEmpty()) return ProtectState::snaps;
  return ProtectState::ready;
}

Task<std::optional<ProtectOutcome>> protectTheSelection(Workbench& workbench) {
  const std::optional<SelectionView> view = workbench.selectionView();
  if (!view || view->blank()) co_return std::nullopt;
  const std::optional<ProtectOutcome> outcome = co_await workbench.protectSelection(view->kind());
  co_return outcome;
}

}  // namespace quillet::app::protecting
