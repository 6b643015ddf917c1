/*
 * Checks that trimming removes Unicode white space, not just ASCII blanks, and that a text is
 * blank exactly when trimming leaves nothing.
 */
#include "text/trim.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(Trim, DropsUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    const char* name;
    std::string_view text, trimmed;
  };
  // Some literals are split because a hex escape would swallow a following "A" as another digit.
  const Case cases[] = {
      {"empty", "", ""},
      {"only spaces", " \t\r\n", ""},
      {"no-break and ideographic spaces", "\xC2\xA0" "Anna\xE3\x80\x80", "Anna"},
      {"inner space kept", "  Anna Berg ", "Anna Berg"},
      {"zero-width space is no white space", "\xE2\x80\x8B" "x", "\xE2\x80\x8B" "x"},
      {"multi-byte letter at the end", " Jörg\xE2\x80\x83", "Jörg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trim_white_space(c.text), c.trimmed);
    EXPECT_EQ(is_blank(c.text), c.trimmed.empty());
  }
}

}  // namespace
}  // namespace quillet
