/*
 * Sorts a selection into the state the Protect action shows, and protects either the selection or
 * a list of places. The selection goes through the Workbench in one call. The list is walked one
 * place at a time with direct calls to the core, inspecting each before protecting it, and the
 * workbench is refreshed once, at the end or at the first failure.
 */
#include "core/protecting.h"

#include "bridge/api.h"
#include "core/session_state/failures.h"
#include "core/session_state/workbench.h"

#include <algorithm>
#include <variant>

namespace quillet::app::protecting {

namespace {

// The span's text, its ends clamped into the text.
QString cut(const QString& text, const Span& span) {
  // `from` is limited first and then serves as the lower bound for `to`, so the length is never
  // negative. In a text of 10 units, a span from 8 to 15 gives the last 2, and one that starts at
  // 12 gives an empty string.
  const qsizetype from = std::min<qsizetype>(span.start(), text.size());
  const qsizetype to = std::clamp<qsizetype>(span.end(), from, text.size());
  return text.mid(from, to - from);
}

}  // namespace

// The order of the tests is the priority: a view with both known tokens and overlapped places is
// `known`, not `snaps`.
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

Task<std::optional<ProtectOutcome>> protectThePlacesInTheClear(Workbench& workbench, QList<Span> places) {
  if (places.isEmpty()) co_return std::nullopt;
  // Read once, so that the whole walk stays with one session although it waits between calls.
  const quint32 session = workbench.session();
  quint32 protectedPlaces = 0;
  std::optional<QString> firstToken;
  quint32 onTokens = 0;
  std::optional<QString> firstOnAToken;
  std::optional<ProtectOutcome> firstOther;

  for (const Span& place : places) {
    const CallResult<SelectionView> view = co_await api::inspectSelection(session, place);
    if (!view) {
      const session_state::FailureSaid said = session_state::sayFailure("inspecting a found place", view.error());
      // Places protected earlier in the walk stay so, and the refresh brings them into the
      // workbench along with the trouble. The caller gets no outcome, just as for an empty list.
      co_await workbench.refreshKeeping(said.trouble);
      workbench.focusOn(workbench.focused());
      co_return std::nullopt;
    }
    if (view->onAToken()) {
      if (!firstOnAToken) {
        const std::optional<WorkspaceSnapshot>& snapshot = workbench.snapshot();
        // Without a snapshot this is an empty string but still set, which the dereference at the
        // end relies on.
        firstOnAToken = snapshot ? cut(snapshot->document().text(), place) : QString();
      }
      ++onTokens;
      continue;
    }
    const CallResult<ProtectOutcome> outcome = co_await api::protect(session, place, Scope::once, view->kind());
    if (!outcome) {
      const session_state::FailureSaid said = session_state::sayFailure("protecting a found place", outcome.error());
      co_await workbench.refreshKeeping(said.trouble);
      workbench.focusOn(workbench.focused());
      co_return std::nullopt;
    }
    if (const auto* applied = std::get_if<ProtectOutcome_Applied>(&outcome->variant())) {
      // Set together with the first count, so a count above zero means there is a token to return.
      if (!firstToken) firstToken = applied->token();
      ++protectedPlaces;
    } else if (!firstOther) {
      firstOther = *outcome;
    }
  }

  co_await workbench.refresh();
  if (workbench.selection()) co_await workbench.select(workbench.selection());
  // Of five places with three protected and two on tokens, the outcome is Applied with the first
  // token and 3; the other two go unmentioned. When neither count rose, each place left some other
  // outcome, so firstOther is set.
  if (protectedPlaces > 0) co_return ProtectOutcome(ProtectOutcome_Applied(*firstToken, protectedPlaces));
  if (onTokens > 0) co_return ProtectOutcome(ProtectOutcome_StandsOnAToken(*firstOnAToken));
  co_return firstOther;
}

}  // namespace quillet::app::protecting
