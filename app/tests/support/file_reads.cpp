#include "support/file_reads.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

namespace quillet::app::testing {

FileReads::FileReads(const QString& path) : events_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (events_ >= 0) watch_ = inotify_add_watch(events_, QFile::encodeName(path).constData(), IN_ACCESS);
}

FileReads::~FileReads() {
  if (events_ >= 0) close(events_);
}

bool FileReads::anyByteWasRead() const {
  // Only access events are asked for: any event at all is a read.
  alignas(inotify_event) char buffer[4096];
  return events_ >= 0 && read(events_, buffer, sizeof buffer) > 0;
}

}  // namespace quillet::app::testing
