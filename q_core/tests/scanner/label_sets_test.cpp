/*
 * Guards the built-in label sets against unintended change. The rows of all four sets are written
 * out as text and compared, in stored order, with a fixture that holds one row per line, and the
 * titles of each set are compared by language code. Further tests fix the names and sizes of the
 * sets, keep two German ids that occur twice, and check how a taught label is turned into a
 * keyword.
 */
#include "scanner/fixture_rows_support.h"
#include "scanner/rules/label_sets.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quillet {
namespace {

// Indexed by the numeric value of ValueShape, so the names must stand in the order of its
// enumerators. A shape added there needs its name here at the same place, or the lookup reads a
// wrong name or runs past the end.
constexpr const char* kShapeNames[] = {"number",     "identifier", "bank_code", "name",
                                       "full_name",  "email",      "word",      "insurance_number",
                                       "staff_code", "date",       "line"};

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Splits at a bar with a space on both sides, so a bare bar stays in its field. "titles xx | a |
// b" gives "titles xx", "a" and "b". There is always at least one field, even for an empty line.
std::vector<std::string> split_bars(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = line.find(" | ", from);
    out.push_back(trimmed(line.substr(from, bar == std::string::npos ? bar : bar - from)));
    if (bar == std::string::npos) return out;
    from = bar + 3;
  }
}

// The fixture is a plain copy of the rows as published: every row of every
// set, in stored order, and each set's titles.
TEST(LabelSets, RowsEqualThePlainTextCopy) {
  const std::vector<LabelRuleSet> sets = {universal_pack(), german_label_set(), english_label_set(),
                                          swedish_label_set()};
  std::vector<std::string> built_rows;
  std::map<std::string, std::vector<std::string>> built_titles;
  for (const LabelRuleSet& set : sets) {
    // Stored even when a set has no titles, so the fixture needs a titles line for every set or
    // the maps differ.
    built_titles[set.code] = set.titles;
    for (const LabelKeyword& k : set.keywords) {
      EXPECT_EQ(k.code, set.code);
      EXPECT_EQ(k.source, set.code == "zz" ? Source::GeneralRule : Source::LanguagePack);
      built_rows.push_back(k.code + ":" + k.id + " | " + k.keyword + " | " +
                           kShapeNames[static_cast<int>(k.shape)] + " | " +
                           std::string(kind_debug_name(k.kind)) + " | " +
                           (k.state == MarkState::Protected ? "protected" : "suggested"));
    }
  }
  std::vector<std::string> fixture_rows;
  std::map<std::string, std::vector<std::string>> fixture_titles;
  for (const auto& fields : testing::read_fixture_rows("label_rows.txt")) {
    ASSERT_EQ(fields.size(), 1u);
    const std::string& line = fields[0];
    if (line.starts_with("titles ")) {
      std::vector<std::string> parts = split_bars(line);
      // Skips the seven characters of "titles ", which leaves the language code. That first field
      // is then removed so that only the titles remain.
      const std::string code = parts[0].substr(7);
      parts.erase(parts.begin());
      fixture_titles[code] = parts;
    } else {
      fixture_rows.push_back(line);
    }
  }
  // 118 is the sum of the sizes tested below: 3 + 45 + 50 + 20. A row added to a set changes the
  // fixture, this number and that set's count.
  EXPECT_EQ(fixture_rows.size(), 118u);
  EXPECT_EQ(built_rows, fixture_rows);
  EXPECT_EQ(built_titles, fixture_titles);
}

TEST(LabelSets, NamesAndCounts) {
  struct Case {
    LabelRuleSet set;
    const char* code;
    const char* name;
    std::size_t rows;
  };
  const std::vector<Case> cases = {
      {universal_pack(), "zz", "Every language", 3},
      {german_label_set(), "de", "Deutsch (DE)", 45},
      {english_label_set(), "en", "English (EN)", 50},
      {swedish_label_set(), "sv", "Svenska (SV)", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.set.code, c.code);
    EXPECT_EQ(c.set.name, c.name);
    EXPECT_EQ(c.set.keywords.size(), c.rows);
  }
}

// Two German ids are used twice; both rows are kept as they stand.
TEST(LabelSets, GermanRowsSharingAnIdAreBothKept) {
  // A multimap keeps entries with equal keys in the order they were inserted, so the checks below
  // see the stored order of the rows. An id alone therefore does not name a single German row.
  std::multimap<std::string, std::string> by_id;
  for (const LabelKeyword& k : german_label_set().keywords) by_id.emplace(k.id, k.keyword);
  EXPECT_EQ(by_id.count("de-31"), 2u);
  EXPECT_EQ(by_id.count("de-32"), 2u);
  const auto [first, last] = by_id.equal_range("de-31");
  EXPECT_EQ(first->second, "personalnummer");
  EXPECT_EQ(std::next(first)->second, "rechnung");
  (void)last;
}

TEST(LabelSets, TaughtKeyword) {
  // The spelling holds a capital A followed by a combining diaeresis, so the result shows both
  // steps: composing the pair and lowering its case.
  const LabelKeyword k = taught_label_keyword(3, "Akten\u0041\u0308nderung", Kind::Contract);
  EXPECT_EQ(k.id, "u3");
  EXPECT_EQ(k.keyword, "akten\u00e4nderung");  // NFC and lower case
  EXPECT_EQ(k.code, "you");
  EXPECT_EQ(k.state, MarkState::Protected);
  EXPECT_EQ(k.source, Source::ByHand);
  EXPECT_EQ(k.shape, ValueShape::Word);
  EXPECT_EQ(k.kind, Kind::Contract);
  EXPECT_EQ(kind_name_in_sentence(Kind::Email), "e-mail address");
  EXPECT_EQ(kind_name_in_sentence(Kind::IdCard), "identity card number");
  EXPECT_EQ(kind_name_in_sentence(Kind::EmployeeNo), "personnel number");
  EXPECT_EQ(kind_name_in_sentence(Kind::Custom), "protected value");
}

}  // namespace
}  // namespace quillet
