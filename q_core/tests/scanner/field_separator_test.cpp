/*
 * Checks how the field separator of a delimited text is chosen and then applied. One function
 * picks it from the character counts of the first line, another does so just for file names ending
 * in .csv, and a reader then tells real separators from quoted ones. The reader keeps state
 * between calls, so its answer for a character depends on those fed to it before.
 */
#include "scanner/field_separator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

TEST(FieldSeparator, FoundFromTheHeaderLine) {
  struct Case {
    const char* name;
    std::string text;
    FieldSeparator separator;
  };
  // In "a,b,c;d" two commas beat one semicolon; in "a,b;c" the count is one each, and the
  // semicolon wins the tie.
  const std::vector<Case> cases = {
      {"semicolons", "Name;DNI;Geburtsdatum\nGarc\u00eda Ruiz;12345678Z;1990-03-04\n", FieldSeparator::Semicolon},
      {"commas", "Name,DNI\n\"Ruiz, Ana\",12345678Z\n", FieldSeparator::Comma},
      {"tabs", "Name\tDNI\n", FieldSeparator::Tab},
      {"commas inside quotes do not count", "\"Name, full\";\"DNI\"\n", FieldSeparator::Semicolon},
      {"only the first line is read", "Name\nRuiz;Ana;4711\n", FieldSeparator::None},
      {"the most frequent wins", "a,b,c;d\n", FieldSeparator::Comma},
      {"a tie goes to the rarer character", "a,b;c\n", FieldSeparator::Semicolon},
      {"empty", "", FieldSeparator::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(field_separator_of(c.text), c.separator);
  }
}

TEST(FieldSeparator, ReadOnlyForACsvFile) {
  const std::string text = "Name;DNI\n";
  EXPECT_EQ(field_separator_for("kunden.csv", text), FieldSeparator::Semicolon);
  EXPECT_EQ(field_separator_for("KUNDEN.CSV", text), FieldSeparator::Semicolon);
  EXPECT_EQ(field_separator_for("kunden.txt", text), FieldSeparator::None);
  // A bare "csv" has no dot before it, so it counts as a name without that ending.
  EXPECT_EQ(field_separator_for("csv", text), FieldSeparator::None);
  EXPECT_EQ(field_separator_for("", text), FieldSeparator::None);
}

TEST(FieldSeparator, ReaderFollowsQuotesPerLine) {
  const std::string text = "\"a;b\";c\"d;e\n\"f;g\n;h";
  FieldReader reader(FieldSeparator::Semicolon);
  std::vector<std::size_t> separating;
  // Every character has to be passed, in order, because quotes and line ends change the reader's
  // state. The semicolons at 2 and 14 lie inside quotes and are left out.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (reader.separates(text[i])) separating.push_back(i);
  }
  // The quoted "a;b" keeps its separator, a quote inside "c\"d" opens nothing,
  // and the quote left open on the second line is closed by its end.
  EXPECT_EQ(separating, (std::vector<std::size_t>{5, 9, 17}));
  FieldReader none(FieldSeparator::None);
  EXPECT_FALSE(none.separates(';'));
}

}  // namespace
}  // namespace quillet
