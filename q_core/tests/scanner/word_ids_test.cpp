/*
 * Checks the numbering of words by their bytes and the answers kept under those numbers.
 * split_words cuts the text, WordIds counts up from 0 as new words appear, and WordAnswers runs
 * its callback once for a number and repeats the answer wherever that number returns.
 */
#include "scanner/word_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

TEST(WordIds, SameBytesSameNumberInOrderOfFirstAppearance) {
  const std::string text = "Herr M\u00fcller und Herr M\u00fcller, herr M\u00fcller";
  const std::vector<WordSpan> words = split_words(text);
  const WordIds ids(words);
  ASSERT_EQ(words.size(), 7u);
  const std::vector<std::uint32_t> expected = {0, 1, 2, 0, 3, 4, 1};  // "Müller," and "herr" differ
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(ids[i], expected[i]) << i;
  EXPECT_EQ(ids.distinct(), 5u);
}

TEST(WordIds, ManyDistinctWordsKeepTheirNumbers) {
  // More words than the table's first size, so it grows while numbering.
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "w" + std::to_string(i) + " ";
  // The second round brings no new word, so the word at i + 5000 must find the number i given in
  // the first round.
  for (int i = 0; i < 5000; ++i) text += "w" + std::to_string(i) + " ";
  const std::vector<WordSpan> words = split_words(text);
  const WordIds ids(words);
  ASSERT_EQ(words.size(), 10000u);
  EXPECT_EQ(ids.distinct(), 5000u);
  for (std::uint32_t i = 0; i < 5000; ++i) {
    ASSERT_EQ(ids[i], i);
    ASSERT_EQ(ids[i + 5000], i);
  }
}

TEST(WordAnswers, AsksOncePerDistinctWord) {
  const std::string text = "Anna und Anna, Anna und Berg";
  const std::vector<WordSpan> words = split_words(text);
  const WordIds ids(words);
  WordAnswers capitalised(ids);
  std::vector<std::string_view> asked;
  std::vector<bool> answers;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The six words hold four distinct ones, since "Anna," with its comma differs from "Anna":
    // four calls must yield six answers.
    answers.push_back(capitalised(i, [&] {
      asked.push_back(words[i].text);
      return words[i].text.front() >= 'A' && words[i].text.front() <= 'Z';
    }));
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true, true, false, true}));
  EXPECT_EQ(asked, (std::vector<std::string_view>{"Anna", "und", "Anna,", "Berg"}));
}

TEST(WordIds, NoWords) {
  const WordIds ids(std::vector<WordSpan>{});
  EXPECT_EQ(ids.distinct(), 0u);
}

}  // namespace
}  // namespace quillet
