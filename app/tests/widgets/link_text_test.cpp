// The settings' link text: one line cut at its end; or, made of words around
// a name the user gave, only the name cut, and the words wrapped whole when
// even they do not fit, in Arabic as in English.
#include "screens/settings/settings_blocks.h"

#include "core/palette.h"
#include "support/sentences.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

const QChar ellipsis(0x2026);

// The kept entry as the sessions room writes it: its label, the name the
// user gave and its places.
LinkText::AroundAName keptEntry(const AppLocalizations& sentences, const QString& name) {
  const QString dot = u" \u00b7 "_s;
  if (name.isEmpty()) return {u"doc11"_s + dot + sentences.protectedPlacesCount(5), QString(), QString()};
  return {u"doc11"_s + dot, name, dot + sentences.protectedPlacesCount(5)};
}

int advance(const LinkText& link, const QString& text) { return link.fontMetrics().horizontalAdvance(text); }

}  // namespace

class LinkTextTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheNameIsCut() {
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      const AppLocalizations sentences = testing::catalogueOf(language);
      const LinkText::AroundAName entry = keptEntry(sentences, u"The lease of the flat on Storgatan"_s);
      LinkText link(u"kept"_s, entry, Qc::link);
      const int line = link.sizeHint().height();
      const int words = advance(link, entry.before + testing::isolated(QString()) + entry.after);
      struct Case {
        const char* name;
        int width;
        bool cut;
        bool wraps;
      };
      const Case cases[] = {
          {"all of it fits", link.sizeHint().width(), false, false},
          {"the words and a part of the name fit", words + advance(link, u"The lease of the"_s), true, false},
          // The name is then cut only to the width of a line.
          {"not even the words fit", words / 2, true, true},
      };
      for (const Case& c : cases) {
        const QString what = language + u": "_s + QString::fromLatin1(c.name);
        const QString shown = link.shownAt(c.width);
        QVERIFY2(shown.startsWith(entry.before + QChar(0x2068)), qPrintable(what + u": "_s + shown));
        QVERIFY2(shown.endsWith(QChar(0x2069) + entry.after), qPrintable(what + u": "_s + shown));
        QCOMPARE(shown.contains(ellipsis), c.cut);
        QCOMPARE(link.wrapsAt(c.width), c.wraps);
        QCOMPARE(link.heightForWidth(c.width) > line, c.wraps);
      }
    }
  }

  // Without a name the words are never cut: they wrap, and a row gives the
  // link the height of its lines.
  void wordsWithoutANameWrapWhole() {
    const AppLocalizations arabic = testing::catalogueOf(u"ar"_s);
    const LinkText::AroundAName entry = keptEntry(arabic, QString());
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout();
    auto* link = new LinkText(u"kept"_s, entry, Qc::link);
    line->addWidget(link, 1);
    column->addLayout(line);
    column->addStretch(1);
    window.resize(link->sizeHint().width() * 2 / 3, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(link->shownAt(link->width()), entry.before);
    QVERIFY(link->wrapsAt(link->width()));
    QTRY_COMPARE(link->height(), link->heightForWidth(link->width()));
    QVERIFY(link->height() > link->sizeHint().height());
  }

  // A plain link keeps one line and cuts at its end.
  void aPlainLinkIsCutAtItsEnd() {
    LinkText link(u"open-this-conversation"_s, u"The lease of the flat on Storgatan"_s, Qc::ink);
    const int width = link.sizeHint().width() / 2;
    QVERIFY(link.shownAt(width).endsWith(ellipsis));
    QVERIFY(!link.wrapsAt(width));
    QVERIFY(!link.hasHeightForWidth());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::LinkTextTest)
#include "link_text_test.moc"
