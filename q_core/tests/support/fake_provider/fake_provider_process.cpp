/*
 * Runs the fake provider program as a child with a pipe on its input and one on its output. The
 * constructor blocks until the port line arrives and keeps the input pipe's write end. The
 * destructor closes that end, which stops the program's read loop, and then collects the child.
 */
#include "support/fake_provider/fake_provider_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillet::testing {
namespace {

// The first line the program writes: its port.
int read_port(int fd) {
  // Stops at the newline or at end of output; a line that is no number gives 0.
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  try {
    return std::stoi(line);
  } catch (...) {
    return 0;
  }
}

}  // namespace

FakeProviderProcess::FakeProviderProcess(const std::vector<std::string>& arguments) {
  int to_child[2];
  int from_child[2];
  // Close-on-exec keeps the parent's pipe ends out of the child, which would otherwise hold its
  // own input open forever. The copies made by adddup2 do not carry the flag.
  if (pipe2(to_child, O_CLOEXEC) != 0) return;
  if (pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return;
  }
  std::vector<std::string> words = {QUILLET_FAKE_PROVIDER_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  input_ = to_child[1];
  if (spawned != 0) pid_ = -1;
  else port_ = read_port(from_child[0]);
  ::close(from_child[0]);
}

FakeProviderProcess::~FakeProviderProcess() {
  if (input_ >= 0) ::close(input_);
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::string FakeProviderProcess::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace quillet::testing
