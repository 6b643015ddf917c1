// The program's arguments reach the UI in order, without the program's name;
// one that is not UTF-8 arrives empty and keeps its place.
#include "program_arguments.h"

#include <QTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::runner {

class ProgramArgumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void argumentsInOrder() {
    struct Case {
      const char* name;
      std::vector<const char*> argv;
      QStringList arguments;
    };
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
};

}  // namespace quillet::app::runner

QTEST_GUILESS_MAIN(quillet::app::runner::ProgramArgumentsTest)
#include "program_arguments_test.moc"
