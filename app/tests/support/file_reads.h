// Whether anything read a file's contents while it was watched: the
// kernel's access events for it, which a read of any of its bytes raises
// and opening it or asking its size does not. Linux only, as the tests run.
#pragma once

#include <QString>

namespace quillet::app::testing {

class FileReads {
 public:
  explicit FileReads(const QString& path);
  ~FileReads();
  FileReads(const FileReads&) = delete;
  FileReads& operator=(const FileReads&) = delete;

  // False when the watch could not be set up; nothing else is then known.
  bool watching() const { return watch_ >= 0; }
  // Whether a byte of the file was read since the watch began.
  bool anyByteWasRead() const;

 private:
  int events_ = -1;
  int watch_ = -1;
};

}  // namespace quillet::app::testing
