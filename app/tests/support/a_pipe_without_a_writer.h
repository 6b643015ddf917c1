// A named pipe that no program writes to, as a file the user chose. Opening
// it to read would wait for a writer for ever; a watch beside it lets such a
// reader go (it opens the other end while a reader has the pipe open, and
// closes it at once, so the reader reads nothing) and notes that one was
// there, so that a test of a reader that waits fails instead of hanging. An
// open that does not wait, and closes at once, is over before the watch
// could see it: the system's notes of the pipe's openings tell it.
#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace quillet::app::testing {

class APipeWithoutAWriter {
 public:
  explicit APipeWithoutAWriter(QString path);
  ~APipeWithoutAWriter();
  APipeWithoutAWriter(const APipeWithoutAWriter&) = delete;
  APipeWithoutAWriter& operator=(const APipeWithoutAWriter&) = delete;

  bool made() const { return made_; }
  const QString& path() const { return path_; }
  // Whether anything opened the pipe to read since it was made.
  bool aReaderOpenedIt() const;

 private:
  void watch();

  QString path_;
  bool made_ = false;
  // The notes of the pipe's openings; the watch's own open comes only while
  // a reader has it open.
  int openings_ = -1;
  mutable std::atomic<bool> opened_ = false;
  std::atomic<bool> stop_ = false;
  std::thread watch_;
};

}  // namespace quillet::app::testing
