// The clipboard rule: what goes on the clipboard goes after the empty text,
// and a refusal made after emptying it says so on a line of its own, in the
// language of the moment.
#include "core/the_clipboard.h"

#include "core/sentences.h"
#include "support/sentences.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class TheClipboardTest : public QObject {
  Q_OBJECT

  // Every text the clipboard held, in order, from here on.
  QStringList held_;

private slots:
  void init() {
    QGuiApplication::clipboard()->setText(u"what was there before"_s);
    held_.clear();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { held_ << QGuiApplication::clipboard()->text(); });
  }
  void cleanup() {
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    sentences::theSentencesAreNow(QLocale(QLocale::English));
  }

  void emptyingLeavesNothing() {
    the_clipboard::emptyTheClipboardFirst();
    QCOMPARE(held_, QStringList{QString()});
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  }

  void theEmptyTextComesFirst() {
    the_clipboard::putOnTheClipboard(u"The tenant [PERSON_1] owes rent."_s);
    QCOMPARE(held_, (QStringList{QString(), u"The tenant [PERSON_1] owes rent."_s}));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"The tenant [PERSON_1] owes rent."_s);
  }

  void aRefusalSaysTheClipboardIsEmpty() {
    struct Case {
      QString language;
      QString line;  // the second line, as the catalogue holds it
    };
    const Case cases[] = {
        {u"en"_s, u"Nothing was copied \u2014 the clipboard is empty."_s},
        {u"ar"_s, testing::catalogueOf(u"ar"_s).andTheClipboardIsEmptySentence()},
    };
    const QString refusal = u"Two words still wait for your answer."_s;
    for (const Case& c : cases) {
      sentences::theSentencesAreNow(QLocale(c.language));
      const QString said = the_clipboard::andTheClipboardIsEmpty(refusal);
      QVERIFY2(said.split(u'\n') == (QStringList{refusal, c.line}), qPrintable(c.language + u": "_s + said));
    }
    QVERIFY(held_.isEmpty());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TheClipboardTest)
#include "the_clipboard_test.moc"
