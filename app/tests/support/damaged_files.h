// A stored conversation's file as the tests damage it, beside the core, in
// the core's data directory: bytes flipped, the file cut short, or a folder
// standing where the core writes the file before it moves it into place, so
// that every keep of that conversation fails whoever runs the tests
// (permissions do not stop root).
#pragma once

#include <QString>
#include <QtGlobal>

namespace quillet::app::testing {

// dataDir/sessions/N.qs
QString sessionFile(const QString& dataDir, quint32 number);

// Flips `count` bytes in the middle of the file; false when it could not.
bool flipBytes(const QString& path, int count = 3);

// Leaves the file's first `size` bytes and nothing after them.
bool cutTo(const QString& path, qint64 size);

// Makes the folder dataDir/sessions/N.qs.new (and the sessions folder);
// false when it could not.
bool aFolderWhereTheKeepWrites(const QString& dataDir, quint32 number);
// Takes that folder away again.
bool noFolderWhereTheKeepWrites(const QString& dataDir, quint32 number);

}  // namespace quillet::app::testing
