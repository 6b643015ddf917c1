#include "support/a_pipe_without_a_writer.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace quillet::app::testing {

APipeWithoutAWriter::APipeWithoutAWriter(QString path) : path_(std::move(path)) {
  made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
  if (made_) watch_ = std::thread([this] { watch(); });
}

APipeWithoutAWriter::~APipeWithoutAWriter() {
  stop_ = true;
  if (watch_.joinable()) watch_.join();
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
