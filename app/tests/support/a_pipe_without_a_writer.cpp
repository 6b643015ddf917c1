/*
 * Finds readers of a named pipe in two ways that meet in opened_. A thread tries the writing end
 * about every millisecond, which also releases a blocked reader; an inotify queue holds the
 * openings too brief for it, until aReaderOpenedIt() drains them.
 */
#include "support/a_pipe_without_a_writer.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace quillet::app::testing {

APipeWithoutAWriter::APipeWithoutAWriter(QString path) : path_(std::move(path)) {
  const QByteArray name = QFile::encodeName(path_);
  if (::mkfifo(name.constData(), 0600) != 0) return;
  openings_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (openings_ < 0) return;
  // The watch is in place before made_ is set and the thread starts; an earlier failure leaves no
  // thread to join.
  if (::inotify_add_watch(openings_, name.constData(), IN_OPEN) < 0) return;
  made_ = true;
  watch_ = std::thread([this] { watch(); });
}

APipeWithoutAWriter::~APipeWithoutAWriter() {
  // The thread must end before the members it reads go away.
  stop_ = true;
  if (watch_.joinable()) watch_.join();
  if (openings_ >= 0) ::close(openings_);
}

// Reading uses the notes up, so opened_ keeps the answer for later calls.
bool APipeWithoutAWriter::aReaderOpenedIt() const {
  alignas(inotify_event) char notes[4096];
  ssize_t read = 0;
  while (openings_ >= 0 && (read = ::read(openings_, notes, sizeof notes)) > 0) {
    for (ssize_t at = 0; at < read;) {
      inotify_event note{};
      std::memcpy(&note, notes + at, sizeof note);
      if (note.mask & IN_OPEN) opened_ = true;
      // Notes vary in length: the fixed part, then note.len bytes of name.
      at += static_cast<ssize_t>(sizeof note + note.len);
    }
  }
  return opened_;
}

void APipeWithoutAWriter::watch() {
  const QByteArray name = QFile::encodeName(path_);
  while (!stop_) {
    // Without waiting, the writing end opens only while a reader has the
    // pipe open, waiting or not.
    const int end = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (end >= 0) {
      opened_ = true;
      ::close(end);
    } else {
      ::poll(nullptr, 0, 1);
    }
  }
}

}  // namespace quillet::app::testing
