// A pack's name bank as two sets of lower-cased names, parsed once per process.
// A bank match is a signal for the user's decision, never a verdict.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct NameLibrary {
  std::set<std::string, std::less<>> given_names;
  std::set<std::string, std::less<>> family_names;
};

// The library of the pack with this locale, shared and read-only for the rest
// of the process. The bank is parsed only when the locale is not yet cached.
// Takes the cache's own lock, which comes after the store lock and
// writing.lock and never before them.
const NameLibrary& name_library(std::string_view locale, std::string_view bank);

// Parses a bank without touching the cache.
NameLibrary parse_name_bank(std::string_view bank);

bool is_known_given_name(const NameLibrary& library, std::string_view word);
bool is_known_surname(const NameLibrary& library, std::string_view word);

// The rows of a bank: LF-ended lines without a CR before the LF, trimmed of
// white space, with comments ("#" or empty) and "name," headers left out.
std::vector<std::string_view> name_bank_rows(std::string_view bank);

// The trimmed name and type fields of a row; none for a row without a comma.
struct BankEntry {
  std::string_view name;
  std::string_view type;
};
std::optional<BankEntry> bank_entry(std::string_view row);

}  // namespace quillet
