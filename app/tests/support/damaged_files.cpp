/*
 * Builds the path of a session's stored file and damages what lies there through plain file calls,
 * each function reporting failure as false.
 */
#include "support/damaged_files.h"

#include <QDir>
#include <QFile>

namespace quillet::app::testing {

namespace {

QString whereTheKeepWrites(const QString& dataDir, quint32 number) {
  return sessionFile(dataDir, number) + QStringLiteral(".new");
}

}  // namespace

QString sessionFile(const QString& dataDir, quint32 number) {
  return dataDir + QStringLiteral("/sessions/") + QString::number(number) + QStringLiteral(".qs");
}

bool flipBytes(const QString& path, int count) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = file.readAll();
  if (bytes.size() < count) return false;
  // Rounds down when the margins are uneven: 10 bytes and a count of 3 give 3, so bytes 3 to 5
  // change. Flipping every bit guarantees that each of them differs from before.
  const qsizetype from = (bytes.size() - count) / 2;
  for (qsizetype i = from; i < from + count; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
  return file.seek(0) && file.write(bytes) == bytes.size();
}

bool cutTo(const QString& path, qint64 size) {
  QFile file(path);
  // A file already at or below `size` gives false, since nothing would be cut.
  return file.exists() && file.size() > size && file.resize(size);
}

bool aFolderWhereTheKeepWrites(const QString& dataDir, quint32 number) {
  return QDir().mkpath(whereTheKeepWrites(dataDir, number));
}

bool noFolderWhereTheKeepWrites(const QString& dataDir, quint32 number) {
  return QDir().rmdir(whereTheKeepWrites(dataDir, number));
}

}  // namespace quillet::app::testing
