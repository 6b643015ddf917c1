/*
 * Builds a new Settings by passing each field to the constructor, from the change where it is
 * given and from the old settings otherwise. Arguments go by position and several neighbours share
 * a type, so two swapped ones would still compile.
 */
#include "bridge/settings_copies.h"

namespace quillet::app {

// Only absence keeps the old value: a given false or 0 replaces it.
Settings withLayout(const Settings& settings, const LayoutChange& change) {
  return Settings(change.originalPanePercent.value_or(settings.originalPanePercent()),
                  change.columnsInStep.value_or(settings.columnsInStep()),
                  change.safeColumnOpen.value_or(settings.safeColumnOpen()),
                  change.reviewPanelWide.value_or(settings.reviewPanelWide()), settings.scanOnImport(),
                  settings.revealSeconds(), settings.autoLockMinutes(), settings.packId(), settings.language(),
                  settings.firstRunCompleted(), settings.thisRunOnly(), std::nullopt);
}

// No change carries thisRunOnly, so both copies pass it on as it was.
Settings withPreferences(const Settings& settings, const PreferenceChange& change) {
  return Settings(settings.originalPanePercent(), settings.columnsInStep(), settings.safeColumnOpen(),
                  settings.reviewPanelWide(), change.scanOnImport.value_or(settings.scanOnImport()),
                  change.revealSeconds.value_or(settings.revealSeconds()),
                  change.autoLockMinutes.value_or(settings.autoLockMinutes()),
                  change.packId.value_or(settings.packId()), change.language.value_or(settings.language()),
                  change.firstRunCompleted.value_or(settings.firstRunCompleted()), settings.thisRunOnly(), std::nullopt);
}

}  // namespace quillet::app
