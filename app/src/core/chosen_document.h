// The bytes of a document the user chose, read once and never past the
// core's limit: a file over it is refused as the core refuses it (the same
// error, so the same sentence and report) from the size the file system
// gives, before a byte of it is read, and a file that grows past the limit
// while it is read is refused all the same.
#pragma once

#include "bridge/api_error.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace quillet::app {

// Why a chosen file's bytes are not there: the core's refusal of its size,
// or no refusal when it could not be opened or read, with the system's
// reason when it gave one.
struct ChosenDocumentUnread {
  std::optional<ApiError> refusal;
  qint64 size = 0;  // what the refusal is about, in bytes
  QString reason;
};

std::expected<QByteArray, ChosenDocumentUnread> bytesOfAChosenDocument(const QString& path);

}  // namespace quillet::app
