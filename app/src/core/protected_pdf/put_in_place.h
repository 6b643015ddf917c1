// Giving a file that is written whole the name it is to be found under, in
// one step and never over anything that stands there: a crash leaves no cut
// file under a name a saved file takes, and a file that another program made
// meanwhile under that name is left as it is.
#pragma once

#include <QFile>
#include <QString>

#include <expected>

namespace quillet::app::protected_pdf {

// Makes the data written to the open file reach the disk; why not, in the
// system's words.
std::expected<void, QString> syncToDisk(QFile& file);

enum class Placing { placed, taken };

// Renames `from` to `to` in the same folder unless something stands at `to`,
// a dangling link too: then `taken`, and `from` stays where it is. Any other
// failure is the system's message, and `from` stays too.
std::expected<Placing, QString> placeUnlessTaken(const QString& from, const QString& to);

}  // namespace quillet::app::protected_pdf
