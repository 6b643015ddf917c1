/*
 * Reads a whole document into memory, or says why not: it is no regular file, the system refused
 * it, or it is past the limit. Opening comes first and differs by platform; both ways end in an
 * open QFile that one bounded loop reads. That loop trusts what it has read over the size the file
 * reports. The same work can be run off the UI thread, and the sentences for the user are made
 * separately from the failure.
 */
#include "core/chosen_document.h"

#include "core/messages.h"
#include "core/off_the_ui_thread.h"

#include "document_limit.h"

#include <QFile>

#include <algorithm>
#include <utility>

#ifdef _WIN32
#include <QFileInfo>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#endif

namespace quillet::app {
namespace {

constexpr qint64 kLimit = static_cast<qint64>(kDocumentLimitBytes);

// Callers pass only sizes above the limit, so the cast to unsigned never meets a negative one.
ChosenDocumentUnread tooLarge(qint64 size) {
  const auto bytes = static_cast<std::uint64_t>(size);
  return {ApiError(ApiError_DocumentRefused(Refusal_DocumentTooLarge(mib_rounded_up(bytes), kDocumentLimitMib),
                                            QString::fromStdString(past_the_limit(bytes)))),
          size};
}

std::unexpected<ChosenDocumentUnread> unread(QString reason) {
  return std::unexpected(ChosenDocumentUnread{.reason = std::move(reason)});
}

#ifndef _WIN32

QString systemReason(int error) { return QString::fromStdString(std::generic_category().message(error)); }

std::unexpected<ChosenDocumentUnread> notRegular(NotARegularFile kind) {
  return std::unexpected(ChosenDocumentUnread{.notARegularFile = kind});
}

// What a file that is not a regular file is; none for a regular file.
std::optional<NotARegularFile> notARegularFile(mode_t mode) {
  // Exactly one of these tests can hold, as a mode has a single file type.
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISFIFO(mode)) return NotARegularFile::namedPipe;
  if (S_ISDIR(mode)) return NotARegularFile::folder;
  if (S_ISSOCK(mode)) return NotARegularFile::socket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return NotARegularFile::device;
  return NotARegularFile::another;
}

// Asked before the file is opened, so that a named pipe is never opened; and
// again once it is open, without waiting, in case another kind of file took
// its name meanwhile.
std::expected<int, ChosenDocumentUnread> openWithoutWaiting(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat seen {};
  // stat follows symbolic links, so a link to a folder counts as a folder.
  if (::stat(name.constData(), &seen) != 0) return unread(systemReason(errno));
  if (const std::optional<NotARegularFile> kind = notARegularFile(seen.st_mode)) return notRegular(*kind);
  int fd = -1;
  do {
    // O_NONBLOCK keeps a pipe that took the name since stat from holding up the open, O_NOCTTY
    // keeps a terminal from becoming the process's own, and O_CLOEXEC keeps the descriptor from
    // programs started later.
    fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return unread(systemReason(errno));
  if (::fstat(fd, &seen) != 0) {
    // Kept first, since close may overwrite errno.
    const int error = errno;
    ::close(fd);
    return unread(systemReason(error));
  }
  if (const std::optional<NotARegularFile> kind = notARegularFile(seen.st_mode)) {
    ::close(fd);
    return notRegular(*kind);
  }
  return fd;
}

#endif

std::expected<void, ChosenDocumentUnread> openToRead(QFile& file, const QString& path) {
#ifdef _WIN32
  const QFileInfo info(path);
  // A path that does not exist passes on to open, whose error then gives the reason.
  if (info.exists() && !info.isFile()) {
    return std::unexpected(ChosenDocumentUnread{.notARegularFile = NotARegularFile::another});
  }
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly)) return unread(file.errorString());
#else
  const auto fd = openWithoutWaiting(path);
  if (!fd) return std::unexpected(fd.error());
  // Once this succeeds the QFile owns the descriptor and closes it; until then it is closed by
  // hand.
  if (!file.open(*fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(*fd);
    return unread(file.errorString());
  }
#endif
  return {};
}

}  // namespace

QString whatItIs(const AppLocalizations& sentences, NotARegularFile kind) {
  switch (kind) {
    case NotARegularFile::namedPipe: return sentences.itIsANamedPipe();
    case NotARegularFile::folder: return sentences.itIsAFolder();
    case NotARegularFile::socket: return sentences.itIsASocket();
    case NotARegularFile::device: return sentences.itIsADevice();
    case NotARegularFile::another: break;
  }
  return sentences.itIsNotARegularFile();
}

QString whyItWasNotRead(const AppLocalizations& sentences, const QString& fileName,
                        const ChosenDocumentUnread& unread) {
  if (unread.notARegularFile) {
    return messages::theFileWasNotRead(sentences, fileName, whatItIs(sentences, *unread.notARegularFile));
  }
  return messages::theFileCouldNotBeRead(sentences, fileName, unread.reason);
}

ChosenDocument bytesOfAChosenDocument(const QString& path) {
  QFile file;
  if (auto opened = openToRead(file, path); !opened) return std::unexpected(std::move(opened.error()));
  return bytesOfAnOpenDocument(file);
}

ChosenDocument bytesOfAnOpenDocument(QFile& file) {
  const qint64 reported = file.size();
  // A file of exactly the limit is still read.
  if (reported > kLimit) return std::unexpected(tooLarge(reported));
  // One byte past what the file said, or past the limit, shows a file that
  // grew; the room doubles from there, so a growing file is not read whole.
  QByteArray bytes(std::min(reported, kLimit) + 1, Qt::Uninitialized);
  qint64 got = 0;
  // The room is never more than one byte past the limit, so the loop ends there at the latest.
  while (got <= kLimit) {
    // Runs only when the room is full, so the read below always asks for at least one byte and a 0
    // means the end. A file that reports 0 bytes starts with room for 1, then 2, then 4; one that
    // reports 100 has room for 101 and needs no more unless it grew.
    if (got == bytes.size()) bytes.resize(std::min(2 * bytes.size(), kLimit + 1));
    const qint64 read = file.read(bytes.data() + got, bytes.size() - got);
    if (read < 0) return unread(file.errorString());
    if (read == 0) break;
    got += read;
  }
  // Reading stopped one byte past the limit, so the file's present size tells more, unless it
  // reports less than was read.
  if (got > kLimit) return std::unexpected(tooLarge(std::max(got, file.size())));
  // Cuts off the spare room, which was never initialised.
  bytes.resize(got);
  return bytes;
}

Pending<ChosenDocument> readAChosenDocument(const QString& path) {
  // The path is captured by value, as the caller's string may be gone when the work runs.
  return doneOffTheUiThread([path] { return bytesOfAChosenDocument(path); });
}

}  // namespace quillet::app
