// The whole road of a customer list with a great many distinct values, as a
// person trying it by hand takes it: `quillet-probe protect FILE --lang de`
// in a process of its own, reading the file, scanning, protecting, checking
// the payload and printing the reply. Must take under 3 s and 200 MB peak at
// 120,000 values, and grow linearly: 120,000 values within 4.5x of 30,000.
// Time and peak are the probe process's own (wait4), as `/usr/bin/time`
// gives them.
//
// With --write-text N FILE it writes the customer list of N values to FILE
// instead, for running the probe by hand.
#include "customer_list.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool write_text(std::size_t values, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << quillet::bench::customer_list(values);
  return static_cast<bool>(out);
}

struct Run {
  bool ok = false;
  double wall_s = 0;
  double cpu_s = 0;
  double peak_mb = 0;
  std::size_t printed = 0;
};

// Runs the probe on the file, its reply read through a pipe to the end.
Run run_probe(const std::string& file) {
  Run run;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::string probe = QUILLET_PROBE;
  std::string command = "protect", lang = "--lang", de = "de", path = file;
  char* argv[] = {probe.data(), command.data(), path.data(), lang.data(), de.data(), nullptr};
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, probe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (spawned != 0) {
    close(pipe_ends[0]);
    return run;
  }
  char buffer[1 << 16];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    run.printed += static_cast<std::size_t>(got);
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.wall_s = std::chrono::duration<double>(Clock::now() - start).count();
  const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.cpu_s = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes here
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void BM_DistinctRoad(benchmark::State& state) {
  const std::size_t values = static_cast<std::size_t>(state.range(0));
  const std::string file = "/tmp/distinct_road_" + std::to_string(getpid()) + "_" + std::to_string(values) + ".txt";
  if (!write_text(values, file)) return state.SkipWithError("the text could not be written");
  Run run;
  for (auto _ : state) {
    run = run_probe(file);
    state.SetIterationTime(run.wall_s);
  }
  std::remove(file.c_str());
  if (!run.ok) return state.SkipWithError("the probe failed");
  state.counters["cpu_s"] = run.cpu_s;
  state.counters["peak_MB"] = run.peak_mb;
  state.counters["reply_MiB"] = static_cast<double>(run.printed) / (1 << 20);
}
BENCHMARK(BM_DistinctRoad)
    ->Arg(30000)
    ->Arg(60000)
    ->Arg(120000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--write-text") {
    char* end = nullptr;
    const unsigned long long values = std::strtoull(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || !write_text(values, argv[3])) {
      std::fprintf(stderr, "usage: distinct_road_bench --write-text VALUES FILE\n");
      return 64;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
