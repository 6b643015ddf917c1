#include "support/sentences.h"

#include "lookup_app_localizations.h"

#include <QLocale>

namespace quillet::app::testing {

AppLocalizations catalogueOf(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

QString isolated(const QString& value) { return QChar(0x2068) + value + QChar(0x2069); }

}  // namespace quillet::app::testing
