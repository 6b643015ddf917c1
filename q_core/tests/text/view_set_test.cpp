/*
 * Checks a set of texts that remembers the order of first insertion. Each text keeps the position
 * it got when added, so position and items must agree, also after the set has grown well past its
 * initial size.
 */
#include "text/view_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

TEST(ViewSet, KeepsEachTextOnceInTheOrderFirstAdded) {
  struct Case {
    const char* name;
    std::vector<std::string> added;
    std::vector<std::string_view> items;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"repeats", {"b", "a", "b", "a", "c"}, {"b", "a", "c"}},
      {"the empty text is a text", {"", "a", ""}, {"", "a"}},
      {"a prefix is another text", {"__Q_a", "__Q_a__", "__Q_a"}, {"__Q_a", "__Q_a__"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The size given is no limit: the case with repeats ends with three texts.
    ViewSet set(2);
    for (const auto& text : c.added) set.insert(text);
    EXPECT_EQ(set.items(), c.items);
    for (std::size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(set.position(c.items[i]), i);
    EXPECT_FALSE(set.contains("absent"));
  }
}

TEST(ViewSet, PlaceFindsATextOrAddsItAtTheEnd) {
  ViewSet set;
  EXPECT_EQ(set.place("b"), 0u);
  EXPECT_EQ(set.place("a"), 1u);
  EXPECT_EQ(set.place("b"), 0u);
  EXPECT_EQ(set.items(), (std::vector<std::string_view>{"b", "a"}));
}

// Far past the size it was made for, every text is still found where it went.
TEST(ViewSet, GrowsWithoutLosingATextOrItsPosition) {
  std::vector<std::string> texts;
  // 7919 shares no factor with 5000, so the numbers are 0 to 4999, each once, in scattered order:
  // 0, 2919, 838 and so on.
  for (int i = 0; i < 5000; ++i) texts.push_back("__Q_" + std::to_string(i * 7919 % 5000) + "__");
  ViewSet set(4);
  for (const auto& t : texts) EXPECT_TRUE(set.insert(t));
  for (const auto& t : texts) EXPECT_FALSE(set.insert(t));
  ASSERT_EQ(set.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(set.position(texts[i]), i);
  // The remainder never reaches 5000, so this text was not added.
  EXPECT_EQ(set.position("__Q_5000__"), ViewSet::npos);
}

}  // namespace
}  // namespace quillet
