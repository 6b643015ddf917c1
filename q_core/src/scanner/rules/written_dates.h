// Dates written with the month's name ("3. März 1990", "6 July 1967", "12 de
// mayo de 1984"). A date label takes such a date as one value beside a date
// in digits; without it, "Geburtsdatum: 3. März 1990" would protect the day
// and leave the month and the year in clear.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

class DateWords {
public:
  // The words of English and of each of `codes` that has them.
  static DateWords of_languages(std::span<const std::string> codes);

  // A date read from the first of some words: a day, the name of its month
  // and a year, in that order, each part maybe followed by a joining word of
  // its language ("12 de mayo de 1984"). A word that may stand before the day
  // ("le 4 avril 1975") comes before the date and is counted in `lead`.
  struct Reading {
    std::size_t lead = 0;   // 0 or 1
    std::size_t words = 0;  // of the date itself, after the lead
  };
  std::optional<Reading> read(std::span<const std::string_view> words) const;

  // At most this many words make a date with its lead.
  static constexpr std::size_t kMostWords = 6;

private:
  std::optional<int> month_of(std::string_view word) const;
  bool is_lead(std::string_view word) const;
  bool is_joiner(std::string_view word) const;

  std::vector<std::pair<std::string, int>> months_;  // lower case, NFC
  std::vector<std::string> leads_;
  std::vector<std::string> joiners_;
};

}  // namespace quillet
