/*
 * Prints a document's text on stdout and a line of page, run and readability figures on stderr, so
 * the text can be piped on without them.
 */
#include "commands.h"

#include <cstdio>

namespace quillet::probe {

int read_command(const Arguments& args) {
  const bool came_back = args.size() == 2 && args[1] == "--came-back";
  if (args.size() != 1 && !came_back) {
    std::fprintf(stderr, "usage: quillet-probe read FILE [--came-back]\n");
    return 64;
  }
  int status = 0;
  const auto doc = read_document_file(args[0], status, came_back);
  if (!doc) return status;
  // Written by length, so a zero byte in the text does not cut it short.
  std::fwrite(doc->text.data(), 1, doc->text.size(), stdout);
  std::fprintf(stdout, "\n");
  std::fprintf(stderr, "%u pages, %zu runs, %u%% readable\n", doc->pages, doc->runs.size(), doc->readable_percent);
  return 0;
}

}  // namespace quillet::probe
