// What the workspace's tests share: a document opened on the real core as
// the shell opens one, a Ground that has read the home, and the settings of
// the run put back after a test changed them (the core keeps settings saved
// without a vault for the whole run).
#pragma once

#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"

#include <QString>

#include <memory>
#include <optional>

namespace quillet::app::testing {

// The document `text` (none when empty) read with `pack`, its waiting words protected first
// when `answered`; null when a step failed.
std::unique_ptr<Workbench> aDocument(const QString& text, const QString& pack, bool answered = false);

// A Ground that has read the whole picture once; null when it could not.
std::unique_ptr<Ground> aGround();

// The settings of the run as they were at first.
class KeptSettings {
 public:
  // Reads them once; true when they could be read.
  bool keep();
  // Saves them back; true when the core took them.
  bool putBack() const;

 private:
  std::optional<Settings> settings_;
};

}  // namespace quillet::app::testing
