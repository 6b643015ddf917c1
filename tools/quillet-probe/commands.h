// The commands of the probe. Each takes the arguments after its name and
// returns the process exit code.
#pragma once

#include "documents/read_document.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::probe {

using Arguments = std::vector<std::string>;

// FILE and "--name value" options, each name one of the given ones; a later
// value of a name replaces an earlier one. Nothing for any other word, a
// missing value or a missing FILE.
struct FileOptions {
  std::string file;
  std::map<std::string, std::string, std::less<>> values;
};
std::optional<FileOptions> parse_file_options(const Arguments& args,
                                              std::initializer_list<std::string_view> names);

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> read_file(const std::string& path);

// The kind a file's name says: docx, pdf, else text.
DocumentKind kind_of(std::string_view path);

// The document in the file, read by the kind its name says (docx, pdf, else
// text); on failure, says why on stderr and sets the exit status. Arabic in
// display forms is refused unless allowed, as a document that came back is.
std::optional<ReadDocument> read_document_file(const std::string& path, int& status,
                                               bool allow_display_forms = false);

// read FILE [--came-back]: prints the document's text, or its refusal; with
// --came-back read as a document that came back is (display forms allowed).
int read_command(const Arguments& args);

// scan FILE [--lang CODES] [--known FILE]: prints the hits of the document's
// text as JSON lines; a .csv FILE is scanned with its field separator.
int scan_command(const Arguments& args);

// protect FILE [--lang CODE] [--profile ID] [--data-dir DIR] [--answer
// protect|keep]: imports the file into an open document, answers every
// waiting finding when asked to, and prints what would leave as one JSON
// object.
int protect_command(const Arguments& args);

// ask FILE --provider URL [--api openai|anthropic] [--question TEXT]: in a
// data directory of its own, imports the file, protects every finding, asks
// the provider at URL once and prints the payload, the request body, the
// answer and the answer restored as one JSON object.
int ask_command(const Arguments& args);

}  // namespace quillet::probe
