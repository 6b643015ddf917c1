// The clipboard rule: what goes on the clipboard goes after the empty text,
// and a refusal made after emptying it says so on a line of its own, in the
// language of the moment. What was taken from a value shown in the clear is
// taken back, and only that.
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

  // Emptied only where the clipboard (and the selection, where the system
  // keeps one) holds exactly a text taken from the value; anything else is
  // the user's and is not written to at all. Taken back once: the same text
  // put there again afterwards stays.
  void whatWasTakenIsTakenBackAndNothingElse() {
    struct Case {
      const char* name;
      QStringList taken;
      QString holds;  // when the value is no longer shown
      bool emptied;
    };
    const Case cases[] = {
        {"the whole value", {u"Anna Berg"_s}, u"Anna Berg"_s, true},
        {"a part copied after the whole", {u"Anna Berg"_s, u"Berg"_s}, u"Berg"_s, true},
        {"the user's own text since", {u"Anna Berg"_s}, u"Meeting at noon"_s, false},
        {"the value within more", {u"Anna Berg"_s}, u"Anna Berg, Hamburg"_s, false},
        {"a part of it never taken", {u"Anna Berg"_s}, u"Anna"_s, false},
        {"the value, when nothing was taken", {}, u"Anna Berg"_s, false},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    QList<QClipboard::Mode> modes{QClipboard::Clipboard};
    if (clipboard->supportsSelection()) modes << QClipboard::Selection;
    for (const QClipboard::Mode mode : modes) {
      for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name) + (mode == QClipboard::Selection ? u" (selection)"_s : QString());
        the_clipboard::TakenFromAReveal taken;
        for (const QString& text : c.taken) taken.taken(text);
        clipboard->setText(c.holds, mode);
        QSignalSpy written(clipboard, &QClipboard::changed);
        taken.takeBack();
        QVERIFY2(clipboard->text(mode) == (c.emptied ? QString() : c.holds), qPrintable(name));
        // The X selection tells of its changes only when the server answers.
        if (mode == QClipboard::Clipboard) QVERIFY2(written.size() == (c.emptied ? 1 : 0), qPrintable(name));
        clipboard->setText(c.holds, mode);
        taken.takeBack();
        QVERIFY2(clipboard->text(mode) == c.holds, qPrintable(name));
      }
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TheClipboardTest)
#include "the_clipboard_test.moc"
