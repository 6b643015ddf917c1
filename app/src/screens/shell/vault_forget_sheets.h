// The vault screen's forget buttons ask as the why sheet does: the full
// sheet asks the core first what forgetting a value would take with it.
#pragma once

#include "app_localizations.h"
#include "screens/vault/privacy_rules_panel.h"

namespace quillet::app {

ForgetAsking theForgetSheets(const AppLocalizations& sentences);

}  // namespace quillet::app
