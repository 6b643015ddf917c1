// The file one name list is exported to: a CSV the core's own list import
// reads back, with the type words in English whatever the UI speaks, written
// whole or not at all.
#pragma once

#include "bridge/bridged_records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quillet::app::name_lists {

// The header line and one line per name of that language, in their order,
// as UTF-8 without a byte-order mark. A name holding a comma, a double quote
// or a line break stands between double quotes, its quotes doubled.
QByteArray theListAsCsv(const QList<UserNameRow>& names, const QString& language);

// Writes the bytes through a temporary file beside the path, then puts it
// in the path's place; the system's reason when that failed, and then the
// path is left as it was.
std::optional<QString> writeTheFile(const QString& path, const QByteArray& bytes);

}  // namespace quillet::app::name_lists
