/*
 * Collects up to 64 frames of the calling thread and writes them as numbered lines: symbol names
 * outside Windows, bare addresses on it.
 */
#include "platform/call_stack.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <execinfo.h>
#endif

namespace quillet {

std::string capture_call_stack() {
  constexpr int kMaxFrames = 64;
  void* frames[kMaxFrames];
#ifdef _WIN32
  const int count = CaptureStackBackTrace(0, kMaxFrames, frames, nullptr);
  std::string out;
  for (int i = 0; i < count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d: %p\n", i, frames[i]);
    out += line;
  }
  return out;
#else
  const int count = backtrace(frames, kMaxFrames);
  char** names = backtrace_symbols(frames, count);
  std::string out;
  for (int i = 0; i < count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d: ", i);
    out += number;
    // backtrace_symbols gives null when it cannot allocate; the raw address then stands in for the
    // name.
    if (names != nullptr) {
      out += names[i];
    } else {
      char address[32];
      std::snprintf(address, sizeof address, "%p", frames[i]);
      out += address;
    }
    out += '\n';
  }
  // The strings lie in the array's own block, so one free releases them all.
  std::free(names);
  return out;
#endif
}

}  // namespace quillet
