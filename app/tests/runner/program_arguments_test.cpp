// The program's arguments reach the UI in order, without the program's name;
// one that is not UTF-8 arrives empty and keeps its place. On Windows they
// come as UTF-16 and are turned into UTF-8 by the same rule.
#include "program_arguments.h"

#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::runner {

// Feeds raw argument lists to programArguments and UTF-16 strings to toUtf8, and compares the
// results with tables written out byte by byte. Both keep to one rule: text that is not well
// formed becomes empty as a whole, never repaired or cut short at the bad spot. toUtf8 takes its
// input as a value, so the Windows conversion can be checked on other systems too.
class ProgramArgumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void argumentsInOrder() {
    struct Case {
      const char* name;
      std::vector<const char*> argv;
      QStringList arguments;
    };
    // The literal is split before "e.txt" because a hex escape takes in every hex digit that
    // follows, and e is one. The bad rows cover different ways to break UTF-8: ED A0 80 would be
    // the surrogate D800, and C0 AF a slash spelled in two bytes where one is required.
    const std::vector<Case> cases{
        {"none", {"quillet"}, {}},
        {"plain and accented", {"quillet", "a.pdf", "Gr\xc3\xbc\xc3\x9f" "e.txt"}, {u"a.pdf"_s, u"Grüße.txt"_s}},
        {"empty stays", {"quillet", "", "b"}, {QString(), u"b"_s}},
        {"a lone continuation byte", {"quillet", "x", "bad\x80", "y"}, {u"x"_s, QString(), u"y"_s}},
        {"cut in the middle of a character", {"quillet", "\xc3"}, {QString()}},
        {"a surrogate written as UTF-8", {"quillet", "\xed\xa0\x80"}, {QString()}},
        {"an overlong slash", {"quillet", "\xc0\xaf"}, {QString()}},
        {"a leading byte-order mark is kept", {"quillet", "\xef\xbb\xbfz"}, {u"\ufeffz"_s}},
    };
    for (const Case& c : cases) {
      const QStringList got = programArguments(static_cast<int>(c.argv.size()), c.argv.data());
      QVERIFY2(got == c.arguments, c.name);
    }
  }

  void windowsArgumentsInUtf8() {
    const std::u16string longest(32767, u'a');
    // The limit falls between the two halves of the last character.
    const std::u16string pairCutByTheLimit = std::u16string(32766, u'a') + u"\U0001F600";
    struct Case {
      const char* name;
      std::optional<std::u16string> utf16;
      std::string utf8;
    };
    // Each half of a pair is wrong alone or in the wrong order; together D83D DE00 make U+1F600,
    // four bytes in UTF-8. The limit is applied before the check: "bcd" past unit 32767 is simply
    // dropped, but a pair cut there empties the whole argument.
    const std::vector<Case> cases{
        {"nothing", std::nullopt, ""},
        {"empty", u"", ""},
        {"plain", u"a.pdf", "a.pdf"},
        {"two and three bytes", u"Gr\u00FC\u00DFe \u0633\u0644\u0627\u0645 \u20AC", "Gr\xc3\xbc\xc3\x9f" "e \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xe2\x82\xac"},
        {"a surrogate pair", u"x\U0001F600y", "x\xf0\x9f\x98\x80y"},
        {"a lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'}, ""},
        {"a lone low surrogate", std::u16string{u'a', char16_t(0xDE00)}, ""},
        {"a pair the wrong way round", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, ""},
        {"a high surrogate at the end", std::u16string{u'a', char16_t(0xD83D)}, ""},
        {"a leading byte-order mark is kept", u"\uFEFFz", "\xef\xbb\xbfz"},
        {"only the first 32767 units", longest + u"bcd", std::string(32767, 'a')},
        {"a pair cut by the limit", pairCutByTheLimit, ""},
    };
    for (const Case& c : cases) {
      // A missing string is passed on as such rather than as an empty view, so both inputs are
      // tried, though both give an empty result.
      const std::string got = c.utf16 ? toUtf8(std::u16string_view(*c.utf16)) : toUtf8(std::nullopt);
      QVERIFY2(got == c.utf8, c.name);
    }
  }
};

}  // namespace quillet::app::runner

QTEST_GUILESS_MAIN(quillet::app::runner::ProgramArgumentsTest)
#include "program_arguments_test.moc"
