// Which way a label reads: the window's way when its text has a letter of
// that direction outside its isolated values; else the way its first letter
// reads (a value, or the core's English, alone); with no letter outside its
// isolates, the way the first isolated letter reads.
#include "core/label_direction.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class LabelDirectionTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowsWayWhenTheTextHasItsLetters() {
    struct Case {
      const char* name;
      QString text;
      Qt::LayoutDirection window;
      Qt::LayoutDirection reads;
    };
    const Case cases[] = {
        {"Arabic after a Latin word, Arabic window", u"Tab يأخذها"_s, Qt::RightToLeft, Qt::RightToLeft},
        {"Arabic after a Latin word, English window", u"Tab يأخذها"_s, Qt::LeftToRight, Qt::LeftToRight},
        {"Latin after an Arabic word, English window", u"يأخذها Tab"_s, Qt::LeftToRight, Qt::LeftToRight},
        {"Arabic with an isolated Latin name", u"حُذف \u2068Anna\u2069."_s, Qt::RightToLeft, Qt::RightToLeft},
        {"a number alone, Arabic window", u"0171 2345678"_s, Qt::RightToLeft, Qt::LeftToRight},
        {"a Latin name alone, Arabic window", u"Anna Schneider"_s, Qt::RightToLeft, Qt::LeftToRight},
        {"an Arabic name alone, English window", u"محمد العلي"_s, Qt::LeftToRight, Qt::RightToLeft},
        {"English around an isolated Arabic name, Arabic window", u"is one of the names and «\u2068سارة\u2069»."_s,
         Qt::RightToLeft, Qt::LeftToRight},
        {"an isolated Latin name before Arabic, English window", u"\u2068Anna\u2069 حُذفت"_s, Qt::LeftToRight,
         Qt::RightToLeft},
        {"an isolated Arabic name alone, Arabic window", u"\u2068العربية\u2069"_s, Qt::RightToLeft, Qt::RightToLeft},
        {"an isolated Arabic name alone, English window", u"\u2068العربية\u2069"_s, Qt::LeftToRight,
         Qt::RightToLeft},
        {"an isolated Latin name alone, Arabic window", u"\u2066Anna\u2069"_s, Qt::RightToLeft, Qt::LeftToRight},
        {"a number before an isolated Arabic name, Arabic window", u"12 \u2067سارة\u2069"_s, Qt::RightToLeft,
         Qt::RightToLeft},
        {"nothing, Arabic window", QString(), Qt::RightToLeft, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
      QVERIFY2(labelDirection(c.text, c.window) == c.reads, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::LabelDirectionTest)
#include "label_direction_test.moc"
