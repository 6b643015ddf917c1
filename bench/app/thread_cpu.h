// The calling thread's own CPU time. On a busy machine a frame can wait for a
// CPU far longer than it works; beside the wall-clock time, this tells the
// two apart.
#pragma once

#include <ctime>

// In milliseconds, from an arbitrary start.
inline double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
