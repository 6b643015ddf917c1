// The bytes of a document the user chose, read once and never past the
// core's limit: a file over it is refused as the core refuses it (the same
// error, so the same sentence and report) from the size the file system
// gives, before a byte of it is read, and a file that grows past the limit
// while it is read is refused all the same.
//
// Nothing here waits for another program: what is not a regular file (a
// named pipe, whose opening would wait for a writer, a device, a socket, a
// folder) is refused with the reason before it is opened, and it is opened
// without waiting in case it was swapped for one meanwhile. The reading
// itself is done off the UI thread (readAChosenDocument), so even a slow
// disk never holds up the window.
#pragma once

#include "app_localizations.h"
#include "bridge/api_error.h"
#include "bridge/pending.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <expected>
#include <optional>

namespace quillet::app {

// What a chosen file is when it is not a regular file.
enum class NotARegularFile { namedPipe, folder, socket, device, another };

// Why a chosen file's bytes are not there: the core's refusal of its size;
// or no refusal when it is not a regular file, or could not be opened or
// read, with the system's reason when there is one.
struct ChosenDocumentUnread {
  std::optional<ApiError> refusal;
  qint64 size = 0;  // what the refusal is about, in bytes
  QString reason;
  std::optional<NotARegularFile> notARegularFile;
};

// That a file is not a regular file, in the window's own words: the system
// did not say it, so it is said in the window's language.
QString whatItIs(const AppLocalizations& sentences, NotARegularFile kind);

// The sentence of a chosen file that was not read and not refused: the
// window's own reason, or the system's as the system gave it.
QString whyItWasNotRead(const AppLocalizations& sentences, const QString& fileName,
                        const ChosenDocumentUnread& unread);

using ChosenDocument = std::expected<QByteArray, ChosenDocumentUnread>;

// On the calling thread; any thread.
ChosenDocument bytesOfAChosenDocument(const QString& path);

// What a file already open for reading gives, up to the limit, on the
// calling thread.
ChosenDocument bytesOfAnOpenDocument(QFile& file);

// The same on a worker thread, the result handed back on the UI thread.
Pending<ChosenDocument> readAChosenDocument(const QString& path);

}  // namespace quillet::app
