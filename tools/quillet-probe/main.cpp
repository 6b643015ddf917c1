// quillet-probe: runs one piece of the core on a file, for trying documents by
// hand. Not part of the product.
#include "commands.h"

#include <cstdio>
#include <string_view>

namespace {

// One row of the table that both main and usage() walk, so a new command needs a row in it and a
// function of this signature to be found and listed.
struct Command {
  std::string_view name;
  std::string_view usage;
  int (*run)(const quillet::probe::Arguments&);
};

constexpr Command kCommands[] = {
    {"read", "read FILE [--came-back]   print the text of a txt, md, csv, docx or pdf file, or why it was refused; --came-back reads it as a document that came back is read (Arabic in display forms allowed)",
     &quillet::probe::read_command},
    {"scan", "scan FILE [--lang de,en] [--known VALUES.jsonl]   print the hits in the text of a txt, md, csv, docx or pdf file as JSON lines",
     &quillet::probe::scan_command},
    {"protect", "protect FILE [--lang CODE] [--profile ID] [--data-dir DIR] [--answer protect|keep]   print, as one JSON object, the payload a txt, md, csv, docx or pdf file would leave as, its tokens and the findings still waiting; with --answer, after every waiting finding is protected or kept in clear",
     &quillet::probe::protect_command},
    {"ask", "ask FILE --provider URL [--api openai|anthropic] [--question TEXT]   protect every finding of a txt, md, csv, docx or pdf file, ask the provider at URL once and print, as one JSON object, the payload, the request body as sent, the answer and the answer restored",
     &quillet::probe::ask_command},
};

int usage() {
  std::fprintf(stderr, "usage: quillet-probe COMMAND ...\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a command argv[1] is null, and a string_view must not be made from a null pointer.
  if (argc < 2) return usage();
  const std::string_view name = argv[1];
  for (const Command& c : kCommands) {
    // The command gets the words after its name: for "read a.txt" argc is 3 and the arguments hold
    // just "a.txt". With the name alone both pointers are equal, the arguments are empty, and the
    // command prints its own usage.
    if (c.name == name) return c.run(quillet::probe::Arguments(argv + 2, argv + argc));
  }
  return usage();
}
