// The way out of the open document's protected text: whether something may
// leave now, for the send sheet to copy, save or send. The clipboard is
// emptied before anything is asked, so that a refusal leaves nothing behind.
// With the vault unlocked and no conversation open, a conversation is begun
// and named on the way, so that what leaves belongs to one.
#pragma once

#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillet::app {
class Ground;
class Workbench;
}  // namespace quillet::app

namespace quillet::app::session_state {

struct WhatMayLeave {
  // The protected text that may leave; absent whenever something was
  // refused.
  std::optional<PayloadView> view;
  // What became of a conversation begun on the way.
  std::optional<QString> said;
  // Why nothing may leave.
  std::optional<QString> refused;
  // The review was opened at a waiting word because of the refusal.
  bool lit = false;
  // How many names moved into a conversation begun on the way; absent when
  // none was begun.
  std::optional<quint32> namesMovedIn;
};

// Empties the clipboard, asks the core what may leave, begins a conversation
// when one would be born, reads the workbench again when what may leave is
// not what it shows, and refuses a payload built for another conversation
// than the one open now. Refusals are returned, not kept: the workbench
// keeps one when the review opens for it.
Task<WhatMayLeave> beginThenRead(Ground& ground, Workbench& workbench);

// beginThenRead, then, when nothing was refused, asks the provider with the
// document's protected text. The provider's refusal replaces the view.
Task<WhatMayLeave> beginThenAsk(Ground& ground, Workbench& workbench, QString provider);

// What a begun conversation did to the open document's names.
QString sessionBegunSaid(quint32 namesMovedIn, bool aDocumentIsOpen);

}  // namespace quillet::app::session_state
