/*
 * Fills lists of month names, leads and joiners from an embedded tab-separated table, then matches
 * words against one fixed order: lead, day, joiner, month, joiner, year, where the lead and both
 * joiners may be absent. Lookups fold the text's word with nfc_lower but compare it with the table
 * entry as stored, so entries have to be lower case and NFC already.
 */
#include "scanner/rules/written_dates.h"

#include "platform/embedded_asset.h"
#include "scanner/general_rules/rule_text.h"
#include "scanner/language_pack.h"
#include "scanner/rules/label_shapes.h"
#include "text/normalize.h"

#include <algorithm>
#include <initializer_list>

QUILLET_DECLARE_ASSET(scanner_written_dates_txt);

namespace quillet {
namespace {

// Digits of one of the given counts, maybe with the full stop of an ordinal
// or of a sentence's end after them ("3.", "1990.").
std::optional<int> number_word(std::string_view core, std::initializer_list<std::size_t> lengths) {
  if (core.ends_with('.')) core.remove_suffix(1);
  // An empty core fails here, as no caller lists a length of 0; the short lengths also keep the
  // number within int. Only one stop is dropped, so "3.." is no number.
  if (!all_ascii_digits(core) || std::find(lengths.begin(), lengths.end(), core.size()) == lengths.end()) {
    return std::nullopt;
  }
  return static_cast<int>(number_of(core));
}

}  // namespace

DateWords DateWords::of_languages(std::span<const std::string> codes) {
  DateWords words;
  const auto read_here = [&](std::string_view code) {
    return code == "en" || std::find(codes.begin(), codes.end(), code) != codes.end();
  };
  for (std::string_view line : entry_lines(asset_text(asset_scanner_written_dates_txt()))) {
    if (line.starts_with('#')) continue;
    const std::vector<std::string_view> f = tab_fields(line);
    // The size test has to come first, since f[1] and f[2] are read after it. A month row holds
    // its number before its name.
    if (f.size() < 3 || !read_here(f[1])) continue;
    if (f[0] == "month" && f.size() == 4 && all_ascii_digits(f[2])) {
      words.months_.emplace_back(std::string(f[3]), static_cast<int>(number_of(f[2])));
    } else if (f[0] == "lead") {
      words.leads_.emplace_back(f[2]);
    } else if (f[0] == "joiner") {
      words.joiners_.emplace_back(f[2]);
    }
  }
  return words;
}

std::optional<int> DateWords::month_of(std::string_view word) const {
  const std::string form = nfc_lower(word);
  // The first entry wins: a name that two languages share takes the number of the earlier table
  // row.
  for (const auto& [name, number] : months_) {
    if (name == form) return number;
  }
  return std::nullopt;
}

bool DateWords::is_lead(std::string_view word) const {
  return std::find(leads_.begin(), leads_.end(), nfc_lower(word)) != leads_.end();
}

bool DateWords::is_joiner(std::string_view word) const {
  return std::find(joiners_.begin(), joiners_.end(), nfc_lower(word)) != joiners_.end();
}

std::optional<DateWords::Reading> DateWords::read(std::span<const std::string_view> words) const {
  Reading reading;
  std::size_t i = 0;
  // The core of the next word, each read once; empty past the last.
  std::string_view next;
  const auto advance = [&] { next = i < words.size() ? core_of_word(words[i++]) : std::string_view(); };
  const auto past_joiner = [&] {
    if (is_joiner(next)) advance();
  };
  advance();
  // The day is digits: only a word that is none is looked up as a lead.
  if (!next.empty() && !is_ascii_digit(next.front()) && is_lead(next)) {
    reading.lead = 1;
    advance();
  }
  const std::optional<int> day = number_word(next, {1, 2});
  if (!day) return std::nullopt;
  advance();
  past_joiner();
  const std::optional<int> month = month_of(next);
  if (!month || !is_day_of_month(*day, *month)) return std::nullopt;
  advance();
  past_joiner();
  if (!number_word(next, {2, 4})) return std::nullopt;  // the year
  // Nothing is read ahead of the year, so `i` stands just past it: "le 4 avril 1975" gives 4 - 1 =
  // 3 words.
  reading.words = i - reading.lead;
  return reading;
}

}  // namespace quillet
