/*
 * Redirects file descriptor 1 into a pipe and reads back what arrives there. `read_line` and
 * `take_written` share `pending_`, which keeps bytes already read from the pipe but not yet handed
 * out, so the two can be mixed. Both flush stdio first, because text still in its buffer has not
 * reached the pipe.
 */
#include "stdout_capture.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace quillet {

StdoutCapture::StdoutCapture() {
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  // Sends text buffered earlier to the real output; after the switch it would land in the pipe.
  std::fflush(stdout);
  saved_ = dup(1);
  dup2(ends[1], 1);
  close(ends[1]);
  read_end_ = ends[0];
}

StdoutCapture::~StdoutCapture() {
  std::fflush(stdout);
  dup2(saved_, 1);
  close(saved_);
  close(read_end_);
}

std::string StdoutCapture::read_line() {
  std::fflush(stdout);
  for (;;) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    char chunk[256];
    const ssize_t got = read(read_end_, chunk, sizeof chunk);
    // At end of input or on an error, the unfinished line is handed out as it is.
    if (got <= 0) return std::exchange(pending_, {});
    pending_.append(chunk, static_cast<std::size_t>(got));
  }
}

std::string StdoutCapture::take_written() {
  std::fflush(stdout);
  const int flags = fcntl(read_end_, F_GETFL);
  // Non-blocking only for this loop, so an empty pipe ends it with -1. The old flags are put back
  // because `read_line` relies on waiting.
  fcntl(read_end_, F_SETFL, flags | O_NONBLOCK);
  char chunk[256];
  ssize_t got;
  while ((got = read(read_end_, chunk, sizeof chunk)) > 0)
    pending_.append(chunk, static_cast<std::size_t>(got));
  fcntl(read_end_, F_SETFL, flags);
  return std::exchange(pending_, {});
}

}  // namespace quillet
