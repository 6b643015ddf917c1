// The fake provider program (quillet-fake-provider) in a process of its own,
// for tests whose process must not hold the fake: a test that sets proxy
// variables in its own environment, which libcurl reads.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace quillet::testing {

class FakeProviderProcess {
public:
  // Starts the program with these arguments and waits for its port.
  explicit FakeProviderProcess(const std::vector<std::string>& arguments);
  FakeProviderProcess(const FakeProviderProcess&) = delete;
  FakeProviderProcess& operator=(const FakeProviderProcess&) = delete;
  // Closes the program's input, on which it ends, and waits for it.
  ~FakeProviderProcess();

  int port() const { return port_; }  // 0 when the program did not start
  std::string url(std::string_view path = "") const;

private:
  pid_t pid_ = -1;
  int input_ = -1;
  int port_ = 0;
};

}  // namespace quillet::testing
