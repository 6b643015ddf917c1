/*
 * Reads a document, runs the scanner over its text and prints each hit as one JSON line. The known
 * values, when given, are loaded in full before the scan starts, so a bad line among them ends the
 * command with 65 before a hit is printed. They go to the scanner together with the language codes
 * and the field separator chosen for the file. A hit's start and end are offsets into the
 * document's text, and the printed piece is cut out by them.
 */
#include "commands.h"

#include "scanner/field_separator.h"
#include "scanner/scan_driver.h"
#include "types/kinds.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace quillet::probe {
namespace {

// An empty known_file means that no known values are loaded; codes is handed to the scanner as it
// is, even when empty.
struct ScanOptions {
  std::string file;
  std::vector<std::string> codes;
  std::string known_file;
};

int scan_usage() {
  std::fprintf(stderr,
               "usage: quillet-probe scan FILE [--lang de,en] [--known VALUES.jsonl]\n"
               "  a FILE named *.csv is read as cells, split at the separator of its first line\n"
               "  VALUES.jsonl: one object a line: {\"spelling\": ..., \"holder\": ..., "
               "\"kind\": \"Person\"|\"PERSON\", \"policy\": \"always\"|\"suggest\"|\"manual\"}\n");
  return 64;
}

// Empty pieces are dropped, so "de,,en" gives "de" and "en".
std::vector<std::string> split_codes(const std::string& list) {
  std::vector<std::string> codes;
  std::stringstream in(list);
  for (std::string code; std::getline(in, code, ',');) {
    if (!code.empty()) codes.push_back(code);
  }
  return codes;
}

std::optional<ScanOptions> parse_options(const Arguments& args) {
  auto parsed = parse_file_options(args, {"--lang", "--known"});
  if (!parsed) return std::nullopt;
  ScanOptions o;
  o.file = std::move(parsed->file);
  if (auto lang = parsed->values.find("--lang"); lang != parsed->values.end()) o.codes = split_codes(lang->second);
  if (auto known = parsed->values.find("--known"); known != parsed->values.end()) o.known_file = known->second;
  return o;
}

// Accepts a kind's debug name or its token code, in exact case; the first match in kAllKinds wins.
std::optional<Kind> kind_named(std::string_view name) {
  for (const Kind k : kAllKinds) {
    if (kind_debug_name(k) == name || kind_token_code(k) == name) return k;
  }
  return std::nullopt;
}

std::optional<Policy> policy_named(std::string_view name) {
  if (name == "always") return Policy::Always;
  if (name == "suggest") return Policy::Suggest;
  if (name == "manual") return Policy::Manual;
  return std::nullopt;
}

// One known value a line; blank lines are skipped, a bad line stops the probe.
std::optional<std::vector<KnownValue>> read_known_values(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return std::nullopt;
  }
  std::vector<KnownValue> values;
  std::size_t line_number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before the blank-line test, so the number in the error message is the line's real
    // place in the file.
    ++line_number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions turned off, a line that does not parse gives a discarded value. That is not
    // an object, so kind and policy stay empty and the line is reported below.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    std::optional<Kind> kind;
    std::optional<Policy> policy;
    if (j.is_object() && j.value("spelling", nlohmann::json()).is_string()) {
      // Missing keys get defaults: {"spelling": "Ada"} alone is looked up as kind "Custom" with
      // policy "always".
      kind = kind_named(j.value("kind", "Custom"));
      policy = policy_named(j.value("policy", "always"));
    }
    if (!kind || !policy) {
      std::fprintf(stderr, "%s:%zu: not a known value\n", path.c_str(), line_number);
      return std::nullopt;
    }
    values.push_back({j["spelling"].get<std::string>(), j.value("holder", "a word you protected"),
                      j.value("number", 0u), *policy, *kind});
  }
  return values;
}

}  // namespace

int scan_command(const Arguments& args) {
  const auto options = parse_options(args);
  if (!options) return scan_usage();
  int status = 0;
  const auto doc = read_document_file(options->file, status);
  if (!doc) return status;
  const std::string& text = doc->text;
  std::vector<KnownValue> known;
  if (!options->known_file.empty()) {
    auto values = read_known_values(options->known_file);
    if (!values) return 65;
    known = std::move(*values);
  }
  const FieldSeparator separator = field_separator_for(options->file, text);
  for (const ScanHit& h : scan_text(text, options->codes, {}, known, {}, {}, separator)) {
    // ordered_json keeps the keys as listed here, where plain json would sort them by name.
    const nlohmann::ordered_json line = {
        {"start", h.start},
        {"end", h.end},
        {"kind", kind_debug_name(h.kind)},
        {"rule", h.rule},
        {"state", h.state == MarkState::Protected ? "protected" : "suggested"},
        {"text", text.substr(h.start, h.end - h.start)},
    };
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
  return 0;
}

}  // namespace quillet::probe
