#include "core/data_directory.h"

#include "bridge/api.h"
#include "core/messages.h"

#include "lookup_app_localizations.h"

#include <QLocale>
#include <QTextStream>

namespace quillet::app {

namespace {

// A failure the core did not report is a fault of the program, not the
// user's: it is kept on standard error for whoever looks into it.
QString sentenceOf(const CallFailure& failure) {
  if (failure.apiError() == nullptr) QTextStream(stderr) << "data directory: " << failure.message() << Qt::endl;
  return messages::humanMessage(*lookupAppLocalizations(QLocale(QStringLiteral("en"))), failure);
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
