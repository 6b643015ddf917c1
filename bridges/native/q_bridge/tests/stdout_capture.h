// Catches what is written to the process's standard output (file descriptor
// 1), where the library writes its warning lines, while it is alive.
#pragma once

#include <string>

namespace quillet {

class StdoutCapture {
public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Waits for the next whole line and gives it without its line feed.
  std::string read_line();
  // Everything written and not yet read, without waiting.
  std::string take_written();

private:
  int saved_ = -1;
  int read_end_ = -1;
  std::string pending_;
};

}  // namespace quillet
