// quillet-fake-provider: the loopback fake provider as a program, for the
// probe and for tests in other languages. Never installed. It prints its port
// on the first line of its output, appends every byte it receives to the log
// file, and runs until its input closes.
//
//   quillet-fake-provider [--log FILE] [--tls ROOT_FILE] [--status N]
//                         [--header "Name: value"]... [--body TEXT] [--pause-ms N]
//                         [--chat [--answer TEXT]]
//
// Every request gets the same answer: the status (200 by default), the
// headers and the body, after a pause of N milliseconds when asked. --tls
// serves TLS with certificates made at start and writes the root to trust
// into ROOT_FILE. --chat answers ".../chat/completions" and ".../v1/messages"
// as those services do instead: the request's user content back, or TEXT,
// or for a status other than 2xx that service's error body; a request that
// asks to stream gets server-sent events.
#include "support/fake_provider/fake_chat_api.h"
#include "support/fake_provider/fake_provider.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

namespace {

using quillet::testing::ChatApiScript;
using quillet::testing::FakePause;
using quillet::testing::FakeProvider;
using quillet::testing::FakeReply;

int usage() {
  std::cerr << "usage: quillet-fake-provider [--log FILE] [--tls ROOT_FILE] [--status N]\n"
               "                             [--header \"Name: value\"]... [--body TEXT] [--pause-ms N]\n"
               "                             [--chat [--answer TEXT]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  FakeProvider::Options options;
  FakeReply reply;
  std::string root_file;
  bool chat = false;
  std::optional<std::string> answer;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--chat") {
      chat = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (flag == "--log") {
      options.log_file = value;
    } else if (flag == "--tls") {
      root_file = value;
    } else if (flag == "--status") {
      reply.status = std::atoi(value.c_str());
    } else if (flag == "--header") {
      const std::size_t colon = value.find(':');
      if (colon == std::string::npos) return usage();
      const std::size_t start = value.find_first_not_of(' ', colon + 1);
      reply.headers.emplace_back(value.substr(0, colon),
                                 start == std::string::npos ? "" : value.substr(start));
    } else if (flag == "--body") {
      reply.body = value;
    } else if (flag == "--answer") {
      answer = value;
    } else if (flag == "--pause-ms") {
      reply.pause = FakePause{.length = std::chrono::milliseconds(std::atoi(value.c_str()))};
    } else {
      return usage();
    }
  }
  if (!root_file.empty()) {
    options.tls = quillet::testing::make_test_certificates();
    std::ofstream(root_file, std::ios::binary) << options.tls->root_pem;
  }

  FakeProvider fake(options);
  fake.answer(reply);
  if (chat) serve_chat_apis(fake, ChatApiScript{.status = reply.status, .answer = answer, .pause = reply.pause});
  std::cout << fake.port() << std::endl;
  char buffer[256];
  while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
