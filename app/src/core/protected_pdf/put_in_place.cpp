#include "core/protected_pdf/put_in_place.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quillet::app::protected_pdf {

#ifdef _WIN32

namespace {

QString systemMessage(DWORD error) {
  return QString::fromStdString(std::system_category().message(static_cast<int>(error)));
}

}  // namespace

std::expected<void, QString> syncToDisk(QFile& file) {
  // FlushFileBuffers behind the runtime's descriptor of the file.
  if (_commit(file.handle()) != 0)
    return std::unexpected(QString::fromStdString(std::generic_category().message(errno)));
  return {};
}

std::expected<Placing, QString> placeUnlessTaken(const QString& from, const QString& to) {
  const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
  const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
  // Without MOVEFILE_REPLACE_EXISTING the move fails when anything is there.
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return Placing::placed;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return Placing::taken;
  return std::unexpected(systemMessage(error));
}

#else

namespace {

QString systemMessage(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// The rename reaches the disk with the folder's entries; a failure here
// leaves the file in place all the same.
void syncFolderOf(const QByteArray& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

#ifdef RENAME_NOREPLACE
// Whether renameat2 could not say: an older kernel or a file system that
// does not take the flag.
bool noreplaceUnknown(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }
#endif

}  // namespace

std::expected<void, QString> syncToDisk(QFile& file) {
  while (::fsync(file.handle()) != 0) {
    if (errno != EINTR) return std::unexpected(systemMessage(errno));
  }
  return {};
}

std::expected<Placing, QString> placeUnlessTaken(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  int error = 0;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
    syncFolderOf(target);
    return Placing::placed;
  }
  error = errno;
  if (error == EEXIST) return Placing::taken;
  if (!noreplaceUnknown(error)) return std::unexpected(systemMessage(error));
#endif
  // A second name for the file, which link() never puts over anything, and
  // then the first one taken away.
  if (::link(source.constData(), target.constData()) != 0) {
    error = errno;
    if (error == EEXIST) return Placing::taken;
    return std::unexpected(systemMessage(error));
  }
  (void)::unlink(source.constData());
  syncFolderOf(target);
  return Placing::placed;
}

#endif

}  // namespace quillet::app::protected_pdf
