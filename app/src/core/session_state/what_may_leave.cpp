#include "core/session_state/what_may_leave.h"

#include "bridge/api.h"
#include "core/sentences.h"
#include "core/session_state/failures.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/the_clipboard.h"

#include <QPointer>

#include <utility>

namespace quillet::app::session_state {

namespace {

struct Asked {
  std::optional<PayloadView> view;
  std::optional<QString> refused;
  bool lit = false;
};

// What the core lets leave now. A refusal opens the review at the first
// waiting word, with the refusal and the line that the clipboard is empty.
Task<Asked> askWhatMayLeave(Workbench& workbench) {
  const CallResult<PayloadView> view = co_await api::payloadToTakeOut(workbench.session());
  if (view) co_return Asked{*view, std::nullopt, false};
  const QString sentence = sayFailure("asking what may leave", view.error()).sentence;
  const bool lit = workbench.openTheReviewAtTheFirstWaitingWord(the_clipboard::andTheClipboardIsEmpty(sentence));
  co_return Asked{std::nullopt, sentence, lit};
}

// The text the Safe column shows and the conversation it names. The
// answer page's token, new in the first view taken out, shows in neither:
// a long document is not read again for it.
bool theWorkbenchShows(const Workbench& workbench, const PayloadView& view) {
  const std::optional<WorkspaceSnapshot>& shown = workbench.snapshot();
  if (!shown || !shown->payload()) return false;
  return shown->payload()->text() == view.text() && shown->payload()->session() == view.session();
}

void refuse(WhatMayLeave& result, const Asked& asked) {
  result.refused = asked.refused;
  result.lit = asked.lit;
}

// It belongs to the workbench, which the shell may replace while it waits.
// The ground lives as long as the UI, yet is looked at only while it does.
Task<WhatMayLeave> readWhatMayLeave(Workbench& workbench, Ground& groundGiven) {
  the_clipboard::emptyTheClipboardFirst();
  const QPointer<Ground> ground(&groundGiven);
  WhatMayLeave result;
  Asked asked = co_await askWhatMayLeave(workbench);
  if (!asked.view) {
    refuse(result, asked);
    co_return result;
  }
  if (!ground) co_return result;

  // For a question without a document the core has begun one itself, and
  // the view names it: a second would stay empty.
  if (!asked.view->session() && ground->aSessionWouldBeBorn()) {
    const std::optional<quint32> moved = co_await ground->beginSessionItNames(workbench.session());
    if (!moved) {
      result.refused = ground->trouble().value_or(sentences::current().theSessionWasNotBegun());
      co_return result;
    }
    result.said = sessionBegunSaid(*moved, workbench.hasText());
    result.namesMovedIn = moved;
    co_await workbench.refresh();
    asked = co_await askWhatMayLeave(workbench);
    if (!asked.view) {
      refuse(result, asked);
      co_return result;
    }
    if (!ground) co_return result;
  } else {
    // The core may have opened or closed one since the ground last read.
    co_await ground->refresh();
  }
  // A conversation the core began for a question alone renamed every token
  // and let go of the payload the snapshot names: read again whenever what
  // may leave is not what the workbench shows, so that the Safe column, a
  // copy and a send carry the same tokens.
  if (!theWorkbenchShows(workbench, *asked.view)) {
    co_await workbench.refresh();
    if (!ground) co_return result;
  }

  const std::optional<quint32> open = ground->openConversation();
  const std::optional<PayloadSession>& builtFor = asked.view->session();
  if (open && (!builtFor || builtFor->number() != *open)) {
    result.refused = sentences::current().closeAndOpenAgain();
    co_return result;
  }
  result.view = std::move(asked.view);
  co_return result;
}

Task<WhatMayLeave> readThenAsk(Workbench& workbench, Ground& ground, QString provider) {
  WhatMayLeave read = co_await readWhatMayLeave(workbench, ground);
  if (!read.view) co_return read;
  const std::optional<QString> refused = co_await workbench.askModelProtected(std::move(provider));
  if (!refused) co_return read;
  co_return WhatMayLeave{std::nullopt, read.said, refused, false, read.namesMovedIn};
}

}  // namespace

Task<WhatMayLeave> beginThenRead(Ground& ground, Workbench& workbench) {
  return readWhatMayLeave(workbench, ground);
}

Task<WhatMayLeave> beginThenAsk(Ground& ground, Workbench& workbench, QString provider) {
  return readThenAsk(workbench, ground, std::move(provider));
}

QString sessionBegunSaid(quint32 namesMovedIn, bool aDocumentIsOpen) {
  const AppLocalizations& catalogue = sentences::current();
  if (namesMovedIn > 0) return catalogue.begunAndNamesMovedIn(namesMovedIn);
  return aDocumentIsOpen ? catalogue.begunNoNameNeededRenaming() : catalogue.begunNoDocumentOpen();
}

}  // namespace quillet::app::session_state
