#include "core/protecting.h"

#include "core/session_state/workbench.h"

#include "bridge/api.h"

#include <algorithm>
#include <variant>

namespace quillet::app::protecting {

ProtectState protectStateOf(const std::optional<SelectionView>& view) {
  if (!view || view->blank()) return ProtectState::disabled;
  if (view->onAToken()) return ProtectState::alreadyOurs;
  if (!view->tokens().isEmpty()) return ProtectState::known;
  if (!view->protectedSpans().isEmpty()) return ProtectState::snaps;
  return ProtectState::ready;
}

namespace {

QString documentTextAt(const Workbench& workbench, const Span& span) {
  const auto& snapshot = workbench.snapshot();
  if (!snapshot) return {};
  const QString& text = snapshot->document().text();
  const qsizetype start = std::min<qsizetype>(span.start(), text.size());
  const qsizetype end = std::clamp<qsizetype>(span.end(), start, text.size());
  return text.sliced(start, end - start);
}

}  // namespace

Task<std::optional<ProtectOutcome>> protectThePlacesInTheClear(Workbench& workbench, QList<Span> spans) {
  if (spans.isEmpty()) co_return std::nullopt;
  const quint32 session = workbench.session();
  quint32 protectedPlaces = 0;
  QString firstToken;
  std::optional<QString> firstOnAToken;
  std::optional<ProtectOutcome> firstOther;
  for (const Span& span : spans) {
    const CallResult<SelectionView> view = co_await api::inspectSelection(session, span);
    if (!view) {
      co_await workbench.refreshAfterFailure("inspecting a place the find box found", view.error());
      co_return std::nullopt;
    }
    if (view->onAToken()) {
      if (!firstOnAToken) firstOnAToken = documentTextAt(workbench, span);
      continue;
    }
    const CallResult<ProtectOutcome> outcome = co_await api::protect(session, span, Scope::once, view->kind());
    if (!outcome) {
      co_await workbench.refreshAfterFailure("protecting a place the find box found", outcome.error());
      co_return std::nullopt;
    }
    if (const auto* applied = std::get_if<ProtectOutcome_Applied>(&outcome->variant())) {
      if (protectedPlaces++ == 0) firstToken = applied->token();
    } else if (!firstOther) {
      firstOther = *outcome;
    }
  }
  co_await workbench.refresh();
  if (workbench.selection()) co_await workbench.select(workbench.selection());
  if (protectedPlaces > 0) co_return ProtectOutcome(ProtectOutcome_Applied(firstToken, protectedPlaces));
  if (firstOnAToken) co_return ProtectOutcome(ProtectOutcome_StandsOnAToken(*firstOnAToken));
  co_return firstOther;
}

}  // namespace quillet::app::protecting
