/*
 * Makes two calls of the core in turn, each awaited, where the second needs the first one's
 * directory. The first failure ends the task with its sentence, so a failed lookup never reaches
 * the setting call.
 */
#include "core/data_directory.h"

#include "bridge/api.h"
#include "core/session_state/failures.h"

#include "lookup_app_localizations.h"

#include <QLocale>

namespace quillet::app {

namespace {

QString sentenceOf(const CallFailure& failure) {
  return session_state::sayFailure("setting the data directory", failure,
                                   *lookupAppLocalizations(QLocale(QStringLiteral("en"))))
      .sentence;
}

}  // namespace

Task<std::optional<QString>> setDefaultDataDirectory() {
  const auto directory = co_await api::defaultDataDir();
  if (!directory) co_return sentenceOf(directory.error());
  const auto set = co_await api::setDataDir(*directory);
  if (!set) co_return sentenceOf(set.error());
  co_return std::nullopt;
}

}  // namespace quillet::app
