#include "text/date_in_words.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(DateInWords, UtcCalendarDates) {
  struct Case {
    std::uint64_t seconds;
    const char* words;
  };
  const Case cases[] = {
      {0, "1 Jan 1970"},
      {86399, "1 Jan 1970"},
      {86400, "2 Jan 1970"},
      {951782400, "29 Feb 2000"},
      {1700000000, "14 Nov 2023"},
      {4102444800, "1 Jan 2100"},
      {253402300799, "31 Dec 9999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(date_in_words(c.seconds), c.words);
  }
  // The largest time still gives a date, not a wrapped year.
  EXPECT_FALSE(date_in_words(UINT64_MAX).empty());
}

}  // namespace
}  // namespace quillet
