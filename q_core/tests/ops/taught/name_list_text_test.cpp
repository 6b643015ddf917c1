/*
 * Checks how the text of a name list is split into rows, values and problem sentences, without any
 * vault. A text with no content or no usable header is refused as a whole. After a valid header
 * each line stands alone: it yields a row or one problem sentence, and reading goes on. Expected
 * sentences are compared word for word, so a change of wording must be made here too.
 */
#include "ops/taught/name_list_text.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

const std::string kTypes = ", and the types are given, family, person and company";
const std::string kTwoWords = " is two words \u2014 a given name and a family name are two rows";

// Builds text as the messages quote it: the isolate characters U+2068 and U+2069 go inside the
// guillemets.
std::string quoted(std::string_view text) { return "\u00AB\u2068" + std::string(text) + "\u2069\u00BB"; }

TEST(NameListText, TextsThatAreNoListAtAll) {
  struct Case {
    const char* name;
    std::string text;
    std::string_view sentence;
  };
  const Case cases[] = {
      {"blank lines only", " \n\r\n\t\n", kEmptyNameList},
      {"nothing", "", kEmptyNameList},
      {"no type column", "name,kundnummer\nAnna,1", kNameListHeader},
      {"a byte-order mark stays part of the first column", "\xEF\xBB\xBFname,type\nAnna,given",
       kNameListHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_name_list(c.text);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), ApiError(input_refused(std::string(c.sentence))));
  }
  EXPECT_EQ(kNameListHeader,
            "the first line must name the columns, and must include \u00ABname\u00BB and "
            "\u00ABtype\u00BB \u2014 for example: name,type or name,type,kundnummer,avtal");
}

TEST(NameListText, HeaderColumns) {
  struct Case {
    const char* name;
    std::string header;
    std::string row;
    std::vector<NameListValue> values;
    std::vector<std::string> not_used;
  };
  const Case cases[] = {
      {"letters and digits of a header name a kind", "Name,Type,Kunden-Nr.,Notes", "Anna,given,K-1,x",
       {{Kind::CustomerNo, "K-1"}}, {"Notes"}},
      {"a second name column is not used", " NAME ;type;name;E-Mail", "Anna;given;Berg;a@b.de",
       {{Kind::Email, "a@b.de"}}, {"name"}},
      {"a letter with a diacritic stays", "name,type,F\xC3\xB6" "delsedatum,Fodelsedatum,,IBAN",
       "Anna,given,1.1.2000,2.2.2000,,DE00",
       {{Kind::Birthdate, "2.2.2000"}, {Kind::Iban, "DE00"}}, {"F\xC3\xB6" "delsedatum"}},
      {"empty value fields add nothing", "name,type,tel,avtal", "Anna,given,,  V-9 ",
       {{Kind::Contract, "V-9"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_name_list(c.header + "\n" + c.row);
    ASSERT_TRUE(read.has_value()) << read.error().describe();
    ASSERT_EQ(read->rows.size(), 1u);
    EXPECT_EQ(read->rows[0].values, c.values);
    EXPECT_EQ(read->columns_not_used, c.not_used);
  }
}

TEST(NameListText, RowsAndTheProblemsOfTheirLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"a comma decides the delimiter of its line", "name;type\nBerg, Anna;person\nLund;family",
       {"Lund"}, {"line 2: " + quoted("Berg") + " is a " + quoted("anna;person") + kTypes}},
      {"a quoted field holds the delimiter", "name,type\n\"Berg, Anna\",person", {"Berg, Anna"}, {}},
      {"blank lines are not counted", "\n\nname,type\r\n\r\n,given\nAnna\nBerg,\n",
       {}, {"line 2: no name", "line 3: " + quoted("Anna") + " has no type",
            "line 4: " + quoted("Berg") + " has no type"}},
      {"two words as a given name, but not as a person",
       "name,type\nAnna Maria,given\nAnna Maria,person\nvon Berg,FAMILY",
       {"Anna Maria"}, {"line 2: " + quoted("Anna Maria") + kTwoWords,
                        "line 4: " + quoted("von Berg") + kTwoWords}},
      {"types are matched lower-cased", "name,type\nAnna, Given \nAcme,Company\nBob,friend",
       {"Anna", "Acme"}, {"line 4: " + quoted("Bob") + " is a " + quoted("friend") + kTypes}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_name_list(c.text);
    ASSERT_TRUE(read.has_value()) << read.error().describe();
    std::vector<std::string> names;
    for (const auto& r : read->rows) names.push_back(r.name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(read->problems, c.problems);
  }
}

TEST(NameListText, SourceAndLicenceArePresentWhenTheRowReachesThem) {
  // An empty string means the row has the field but nothing in it; nullopt means the row ends
  // before that column. Berg's row stops after the source, so it has "Liste", trimmed, and no
  // licence.
  auto read = read_name_list("name,type,source,licence\nAnna,given,,\nBerg,family, Liste \nLund,family");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->rows.size(), 3u);
  EXPECT_EQ(read->rows[0].source, "");
  EXPECT_EQ(read->rows[0].licence, "");
  EXPECT_EQ(read->rows[1].source, "Liste");
  EXPECT_EQ(read->rows[1].licence, std::nullopt);
  EXPECT_EQ(read->rows[2].source, std::nullopt);
  EXPECT_EQ(read->rows[1].kind, UserNameKind::Family);
}

}  // namespace
}  // namespace quillet
