// The Workbench's selection, held table lines, and what protecting and
// unprotecting do to them. A protection always reaches the conversation;
// afterwards the snapshot is read again and the selection re-inspected, so
// that what the view says matches the text as it now stands.
#include "core/session_state/workbench.h"

#include "bridge/api.h"

#include <QtGlobal>

#include <algorithm>

namespace quillet::app {

namespace {

bool isEmpty(const Span& span) { return span.start() >= span.end(); }

// The character at `offset` of the text (not empty), clamped into it, as a
// span: two units for a character written as a surrogate pair.
Span characterAt(const QString& text, qsizetype offset) {
  qsizetype at = std::clamp<qsizetype>(offset, 0, text.size() - 1);
  qsizetype end = at + 1;
  if (text.at(at).isLowSurrogate() && at > 0 && text.at(at - 1).isHighSurrogate()) {
    --at;
  } else if (text.at(at).isHighSurrogate() && end < text.size() && text.at(end).isLowSurrogate()) {
    ++end;
  }
  return Span(static_cast<quint32>(at), static_cast<quint32>(end));
}

}  // namespace

Task<> Workbench::select(std::optional<Span> span) {
  selection_ = span;
  const std::uint64_t asked = ++selectionsAsked_;
  if (!span || isEmpty(*span)) {
    selectionView_.reset();
    notify();
    co_return;
  }
  const CallResult<SelectionView> view = co_await api::inspectSelection(session_, *span);
  // The user has selected again meanwhile; that selection answers for itself.
  if (asked != selectionsAsked_) co_return;
  if (view) {
    selection_ = view->span();
    selectionView_ = *view;
    trouble_.reset();
  } else {
    selectionView_.reset();
    keepTrouble("inspecting the selection", view.error());
  }
  notify();
}

Task<> Workbench::reselect() {
  if (selection_) co_await select(*selection_);
}

Task<> Workbench::alsoTakeTheWordBefore() {
  if (!selectionView_ || !selectionView_->wordBefore() || !selection_) co_return;
  co_await select(Span(selectionView_->wordBefore()->start(), selection_->end()));
}

Task<std::optional<ProtectOutcome>> Workbench::protectSelection(Kind kind) {
  if (!selection_ || isEmpty(*selection_)) co_return std::nullopt;
  const Span selected = *selection_;
  const CallResult<ProtectOutcome> outcome = co_await api::protect(session_, selected, Scope::conversation, kind);
  if (!outcome) {
    storeAndNotify("protecting the selection", outcome.error());
    co_return std::nullopt;
  }
  trouble_.reset();
  co_await refresh();
  co_await select(selected);
  co_return *outcome;
}

Task<> Workbench::holdLines(quint32 from, quint32 to) {
  const std::pair held{from, to};
  heldLines_ = held;
  notify();
  const CallResult<LineSelection> read = co_await api::lineSelection(session_, from, to);
  // Released or held otherwise meanwhile: this count belongs to no lines now.
  if (heldLines_ != held) co_return;
  if (read) {
    lineSelection_ = *read;
    trouble_.reset();
  } else {
    lineSelection_.reset();
    keepTrouble("reading the held lines", read.error());
  }
  notify();
}

void Workbench::releaseLines() {
  heldLines_.reset();
  lineSelection_.reset();
  notify();
}

Task<std::optional<ProtectOutcome>> Workbench::protectColumnAt(qsizetype offset) {
  if (!heldLines_ || !hasText()) co_return std::nullopt;
  const quint32 from = heldLines_->first;
  const quint32 to = heldLines_->second;
  const Span cell = characterAt(snapshot_->document().text(), offset);
  // The core names the kind of what stands there.
  const CallResult<SelectionView> view = co_await api::inspectSelection(session_, cell);
  if (!view) {
    storeAndNotify("inspecting a cell", view.error());
    co_return std::nullopt;
  }
  const CallResult<ProtectOutcome> outcome =
      co_await api::protectCellInLines(session_, cell, from, to, view->kind());
  if (!outcome) {
    storeAndNotify("protecting a column", outcome.error());
    co_return std::nullopt;
  }
  trouble_.reset();
  co_await refresh();
  // Their counts have changed.
  co_await holdLines(from, to);
  co_return *outcome;
}

Task<std::optional<UndoOutcome>> Workbench::undo() {
  return afterUndoing(api::undoLastProtection(session_), "undoing the last protection");
}

Task<std::optional<UndoOutcome>> Workbench::unprotect(Span span) {
  return afterUndoing(api::unprotect(session_, span), "unprotecting a place");
}

Task<std::optional<UndoOutcome>> Workbench::afterUndoing(Pending<CallResult<UndoOutcome>> call, const char* during) {
  const CallResult<UndoOutcome> undone = co_await call;
  if (!undone) {
    storeAndNotify(during, undone.error());
    co_return std::nullopt;
  }
  trouble_.reset();
  co_await refresh();
  co_await reselect();
  co_return *undone;
}

Task<std::optional<UndoOutcome>> Workbench::unprotectEveryPlace(Span span) {
  const CallResult<UndoOutcome> undone = co_await api::unprotectEveryPlace(session_, span);
  if (undone) {
    trouble_.reset();
    co_await refresh();
    co_await reselect();
    co_return *undone;
  }
  // The text as the core now holds it first, then why it refused.
  co_await refresh();
  keepTrouble("unprotecting every place", undone.error());
  focusOn(focused_);
  co_return std::nullopt;
}

Task<std::optional<Explanation>> Workbench::why(Span span) {
  const CallResult<Explanation> explained = co_await api::explain(session_, span);
  if (!explained) {
    storeAndNotify("explaining a place", explained.error());
    co_return std::nullopt;
  }
  co_return *explained;
}

bool Workbench::hasText() const { return snapshot_ && !snapshot_->document().text().isEmpty(); }

}  // namespace quillet::app
