/*
 * Turns a count of seconds into whole UTC days by integer division, splits the days into year,
 * month and day with arithmetic alone, and prints the parts.
 */
#include "text/date_in_words.h"

#include <array>
#include <string_view>

namespace quillet {
namespace {

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

// Days since 1970-01-01 to a Gregorian date, by 400-year eras.
CivilDate civil_from_days(std::int64_t days) {
  // Counts from 1 March of year 0, so a leap day ends its counted year. Day 0 becomes 719468: era
  // 4, year 369 of it, day 306, which is 1 January.
  days += 719468;
  const std::int64_t era = days / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March is 0
  const auto day = static_cast<unsigned>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February close the year begun the March before, hence the extra one: 369 + 1600 +
  // 1 = 1970.
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::string date_in_words(std::uint64_t unix_seconds) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const CivilDate date = civil_from_days(static_cast<std::int64_t>(unix_seconds / 86400));
  return std::to_string(date.day) + " " + std::string(kMonths[date.month - 1]) + " " +
         std::to_string(date.year);
}

}  // namespace quillet
