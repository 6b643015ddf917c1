/*
 * Checks that SharedText hands one stored string around instead of copying it. Comparing data
 * pointers, not just contents, is what tells sharing from equal copies. The pool goes further and
 * gives texts interned separately the same storage when they are equal.
 */
#include "text/shared_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

TEST(SharedText, CopiesShareOneString) {
  const SharedText a(std::string("a name after \u00abHerr\u00bb"));
  const SharedText b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.view().data(), b.view().data());
  EXPECT_EQ(b, "a name after \u00abHerr\u00bb");
}

TEST(SharedText, StaticTextIsHeldWithoutCopy) {
  // Static storage keeps the characters alive for as long as a text that merely points at them.
  static constexpr std::string_view kSentence = "your vault knows this value";
  const SharedText text = StaticText(kSentence);
  EXPECT_EQ(text.view().data(), kSentence.data());
  EXPECT_EQ(text, std::string("your vault knows this value"));
}

TEST(SharedText, MovedFromTextIsEmptyAndTheOtherKeepsIt) {
  SharedText a(std::string("a signature"));
  SharedText b = std::move(a);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b, "a signature");
  SharedText c;
  c = std::move(b);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(c, "a signature");
}

TEST(SharedTextPool, EqualTextsShareAndOthersDoNot) {
  SharedTextPool pool;
  std::string sentence = "\u00abAnna\u00bb is a given name";
  const SharedText first = pool.intern(sentence);
  // The opening quote mark takes two bytes in UTF-8, so index 2 is the "A" and the sentence now
  // reads "xnna".
  sentence[2] = 'x';  // the pool keeps its own copy
  const SharedText other = pool.intern(sentence);
  const SharedText again = pool.intern("\u00abAnna\u00bb is a given name");
  EXPECT_EQ(first.view().data(), again.view().data());
  EXPECT_NE(first, other);
  EXPECT_EQ(first, "\u00abAnna\u00bb is a given name");
}

}  // namespace
}  // namespace quillet
