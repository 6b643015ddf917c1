#include "scanner/name_library.h"

#include "scanner/language_pack.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/trim.h"
#include "text/utf8.h"

#include <map>
#include <memory>
#include <mutex>

namespace quillet {
namespace {

// The last field is read as a tier only when it is a whole number 0..255,
// optionally after one "+"; any other text there (free notes) keeps the row.
bool filtered_by_tier(std::string_view row) {
  const std::size_t comma = row.rfind(',');
  std::string_view last = trim_white_space(comma == std::string_view::npos ? row : row.substr(comma + 1));
  if (!last.empty() && last.front() == '+') last.remove_prefix(1);
  if (last.empty()) return false;
  unsigned value = 0;
  for (char c : last) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return false;
  }
  return value != 1;
}

struct NameLibraryCache {
  std::mutex mutex;
  // Entries are never replaced or freed, so references handed out stay valid.
  std::map<std::string, std::unique_ptr<const NameLibrary>, std::less<>> libraries;
};

NameLibraryCache& name_library_cache() {
  static NameLibraryCache cache;
  return cache;
}

}  // namespace

std::vector<std::string_view> name_bank_rows(std::string_view bank) {
  std::vector<std::string_view> rows;
  for (std::string_view line : entry_lines(bank)) {
    line = trim_white_space(line);
    if (line.empty() || line.front() == '#' || line.starts_with("name,")) continue;
    rows.push_back(line);
  }
  return rows;
}

std::optional<BankEntry> bank_entry(std::string_view row) {
  const std::size_t first = row.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = row.find(',', first + 1);
  const std::string_view type =
      second == std::string_view::npos ? row.substr(first + 1) : row.substr(first + 1, second - first - 1);
  return BankEntry{trim_white_space(row.substr(0, first)), trim_white_space(type)};
}

NameLibrary parse_name_bank(std::string_view bank) {
  NameLibrary library;
  for (std::string_view row : name_bank_rows(bank)) {
    if (filtered_by_tier(row)) continue;
    const std::optional<BankEntry> entry = bank_entry(row);
    if (!entry) continue;
    std::string name = nfc_lower(entry->name);
    if (name.empty()) continue;
    if (entry->type == "given") {
      library.given_names.insert(std::move(name));
    } else if (entry->type == "family") {
      library.family_names.insert(std::move(name));
    }
  }
  return library;
}

const NameLibrary& name_library(std::string_view locale, std::string_view bank) {
  NameLibraryCache& cache = name_library_cache();
  // Parsing under the lock makes concurrent first callers wait for one parse.
  std::lock_guard lock(cache.mutex);
  if (auto found = cache.libraries.find(locale); found != cache.libraries.end()) return *found->second;
  auto library = std::make_unique<const NameLibrary>(parse_name_bank(bank));
  const NameLibrary& kept = *library;
  cache.libraries.emplace(std::string(locale), std::move(library));
  return kept;
}

namespace {

// A text written with decomposed letters names the same person, so both the
// bank and the word are compared in NFC. ASCII needs neither normalising nor
// the full mapping.
bool holds_word(const std::set<std::string, std::less<>>& names, std::string_view word) {
  if (names.empty()) return false;
  std::string form;
  nfc_lower_into(word, form);
  return names.contains(form);
}

}  // namespace

bool is_known_given_name(const NameLibrary& library, std::string_view word) {
  return holds_word(library.given_names, word);
}

bool is_known_surname(const NameLibrary& library, std::string_view word) {
  return holds_word(library.family_names, word);
}

}  // namespace quillet
