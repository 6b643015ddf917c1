// A document opened on the real core as the shell opens one, for the tests
// of the workspace's boxes and panels: a session with the pack, the text
// imported, and the Workbench that read what arrived.
#pragma once

#include "core/session_state/workbench.h"

#include <QString>

#include <memory>

namespace quillet::app::testing {

// Null when a step failed.
std::unique_ptr<Workbench> anOpenedDocument(const QString& text, const QString& pack);

// The first span of `part` in `text` (an empty span at 0 when it is not there).
Span spanOf(const QString& text, const QString& part, qsizetype from = 0);

}  // namespace quillet::app::testing
