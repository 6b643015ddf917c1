// What every document text view does: selecting by keyboard, copying, the
// context menu's Copy, what a screen reader is told, being reached by Tab,
// and, on a long text, laying out only what is in view while it learns the
// rest without moving what the user looks at, nor saying that it moved.
#include "widgets/document_text/original_text.h"

#include "support/sentences.h"
#include "widgets/line_gutter/all_lines_band.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using testing::english;

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

using Reported = QList<std::pair<qsizetype, qsizetype>>;

Reported reportedOf(const QSignalSpy& spy) {
  Reported reported;
  for (const QList<QVariant>& call : spy) reported.append({call.at(0).toLongLong(), call.at(1).toLongLong()});
  return reported;
}

// A long text whose lines wrap unevenly, so estimated heights are off.
QString longText(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i) {
    text += i % 5 == 0 ? u"Line %1 is a long one that wraps over a few rows in a column of modest width, "
                         u"with some more words to make sure of it.\n"_s.arg(i)
                       : u"Line %1.\n"_s.arg(i);
  }
  return text;
}

// A long text whose lengths say little of its heights: every third line
// runs of wide and narrow letters in words of every length, which wrap
// short of the row's end, whatever the font.
QString unevenText(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i) {
    if (i % 3 == 0) {
      for (int length = 1; length <= 24; ++length) text += QString(length, length % 2 ? u'W' : u'i') + u' ';
    } else {
      text += u"Line %1."_s.arg(i);
    }
    text += u'\n';
  }
  return text;
}

// The view of a text, shown at a size; the caller waits for it to be exposed.
std::unique_ptr<OriginalText> shownText(const QString& text, Qt::LayoutDirection direction = Qt::LeftToRight,
                                        QSize size = {400, 200}) {
  auto view = std::make_unique<OriginalText>(english());
  view->setTextDirection(direction);
  view->resize(size);
  view->setText(text);
  view->show();
  return view;
}

}  // namespace

class DocumentTextViewTest : public QObject {
  Q_OBJECT

 private slots:
  void selectingByKeyboard() {
    struct Case {
      const char* name;
      QString text;
      Qt::LayoutDirection direction;
      std::vector<Key> keys;
      TextRange selected;
    };
    const std::vector<Case> cases = {
        {"Shift+Right twice", u"Hello"_s, Qt::LeftToRight,
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}}, {0, 2}},
        {"Ctrl+A", u"Hello world"_s, Qt::LeftToRight, {{Qt::Key_A, Qt::ControlModifier}}, {0, 11}},
        {"Right collapses a selection to its end", u"Hello"_s, Qt::LeftToRight,
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right}}, {2, 2}},
        {"Shift+End to the end of the line", u"Hello world\nnext"_s, Qt::LeftToRight,
         {{Qt::Key_Right}, {Qt::Key_End, Qt::ShiftModifier}}, {1, 11}},
        {"Home after End", u"Hello world\nnext"_s, Qt::LeftToRight, {{Qt::Key_End}, {Qt::Key_Home}}, {0, 0}},
        {"Down to the next line", u"Hello\nworld"_s, Qt::LeftToRight, {{Qt::Key_Right}, {Qt::Key_Down}}, {7, 7}},
        {"Up from the next line", u"Hello\nworld"_s, Qt::LeftToRight,
         {{Qt::Key_Down}, {Qt::Key_Right}, {Qt::Key_Up, Qt::ShiftModifier}}, {1, 7}},
        {"over the line feed", u"ab\ncd"_s, Qt::LeftToRight,
         {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right, Qt::ShiftModifier}}, {2, 3}},
        {"an emoji is one step", u"😀ab"_s, Qt::LeftToRight, {{Qt::Key_Right, Qt::ShiftModifier}}, {0, 2}},
        {"an accent goes with its letter", u"e\u0301x"_s, Qt::LeftToRight,
         {{Qt::Key_Right, Qt::ShiftModifier}}, {0, 2}},
        {"Ctrl+End, then Ctrl+Shift+Home", u"one\ntwo\nthree"_s, Qt::LeftToRight,
         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier}}, {0, 13}},
        {"right to left, Left reads on", u"سلام"_s, Qt::RightToLeft, {{Qt::Key_Left, Qt::ShiftModifier}}, {0, 1}},
        {"right to left, Right reads back", u"سلام"_s, Qt::RightToLeft,
         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Right, Qt::ShiftModifier}}, {3, 4}},
    };
    for (const Case& c : cases) {
      const auto shown = shownText(c.text, c.direction);
      OriginalText& view = *shown;
      QVERIFY(QTest::qWaitForWindowExposed(&view));
      for (const Key& key : c.keys) QTest::keyClick(&view, key.key, key.modifiers);
      QVERIFY2(view.selection() == c.selected,
               qPrintable(u"%1: (%2, %3)"_s.arg(QLatin1String(c.name)).arg(view.selection().start).arg(
                   view.selection().end)));
    }
  }

  void everyChangeIsReportedAndCopied() {
    const auto shown = shownText(u"Hello"_s);
    OriginalText& view = *shown;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy reported(&view, &DocumentTextView::selectionChanged);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(reportedOf(reported), (Reported{{0, 1}, {0, 2}}));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"He"_s);
    // Dragging back past the anchor reports (smaller, larger).
    view.setSelection(4, 1);
    QCOMPARE(reportedOf(reported).back(), (std::pair<qsizetype, qsizetype>{1, 4}));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(reportedOf(reported).back(), (std::pair<qsizetype, qsizetype>{0, 5}));
  }

  void theContextMenuCopies() {
    const auto shown = shownText(u"Hello world"_s);
    OriginalText& view = *shown;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setSelection(6, 11);
    QGuiApplication::clipboard()->clear();
    const QPoint at(60, 60);
    QContextMenuEvent asked(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view.viewport(), &asked);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = view.findChild<QMenu*>(u"document-text-menu"_s)) && menu->isVisible());
    QAction* copying = menu->actions().front();
    QVERIFY(copying->isEnabled());
    QCOMPARE(copying->text(), u"&Copy"_s);
    copying->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"world"_s);
    menu->close();
  }

  void aScreenReaderReadsTheText() {
    const QString text = u"Hello world.\nSecond line"_s;
    const auto shown = shownText(text);
    OriginalText& view = *shown;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(reader);
    QCOMPARE(reader->role(), QAccessible::EditableText);
    QCOMPARE(reader->text(QAccessible::Name), u"Original — local only"_s);
    QVERIFY(reader->state().readOnly);
    QVERIFY(reader->state().focusable);
    QAccessibleTextInterface* textOf = reader->textInterface();
    QVERIFY(textOf);
    QCOMPARE(textOf->characterCount(), int(text.size()));
    QCOMPARE(textOf->text(0, textOf->characterCount()), text);
    int start = 0;
    int end = 0;
    QCOMPARE(textOf->textAtOffset(7, QAccessible::WordBoundary, &start, &end), u"world"_s);
    QCOMPARE(textOf->textAtOffset(3, QAccessible::LineBoundary, &start, &end), u"Hello world.\n"_s);
    QCOMPARE(textOf->textAfterOffset(3, QAccessible::LineBoundary, &start, &end), u"Second line"_s);

    textOf->setSelection(0, 6, 11);
    QCOMPARE(view.selection(), (TextRange{6, 11}));
    QCOMPARE(textOf->selectionCount(), 1);
    textOf->selection(0, &start, &end);
    QCOMPARE((std::pair{start, end}), (std::pair{6, 11}));

    const QRect box = textOf->characterRect(7);
    QVERIFY(box.isValid());
    QCOMPARE(textOf->offsetAtPoint(box.center()), 7);
  }

  void everyControlIsReachedByTab() {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* view = new OriginalText(english(), &window);
    view->setText(u"one\ntwo"_s);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    QList<QWidget*> reached;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached << QApplication::focusWidget();
    }
    QVERIFY(reached.contains(view));
    QVERIFY(reached.contains(view->band()));
    QVERIFY(!view->accessibleName().isEmpty());
    QVERIFY(!QAccessible::queryAccessibleInterface(view->band())->text(QAccessible::Name).isEmpty());
  }

  // A long text: only what is in view is laid out at first, the rest is
  // learnt in idle slices, and what is in view stays where it is meanwhile.
  void aLongTextIsLearntWithoutMovingWhatIsInView() {
    const auto shown = shownText(longText(4000), Qt::LeftToRight, {500, 400});
    OriginalText& view = *shown;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.heightsMeasured());

    // A jump to the middle shows the middle of the text at once.
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const qsizetype top = *view.offsetAt(QPointF(10, 10), QTextLine::CursorBetweenCharacters);
    QVERIFY2(top > view.text().size() / 4 && top < view.text().size() * 3 / 4, qPrintable(QString::number(top)));

    // One step up lays out new blocks above; what was in view moves down by
    // that step and no more.
    const qsizetype inView = *view.offsetAt(QPointF(10, 100), QTextLine::CursorBetweenCharacters);
    const qreal before = view.caretRect(inView).top();
    bar->setValue(bar->value() - bar->singleStep());
    QCOMPARE(view.caretRect(inView).top(), before + bar->singleStep());

    const qreal steady = view.caretRect(inView).top();
    QTRY_VERIFY_WITH_TIMEOUT(view.heightsMeasured(), 60000);
    QCOMPARE(view.caretRect(inView).top(), steady);

    // Ctrl+End shows the last line.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.cursorPosition(), view.text().size());
    const QRectF end = view.caretRect(view.text().size());
    QVERIFY(end.top() >= 0 && end.bottom() <= view.viewport()->height());
    QCOMPARE(bar->value(), bar->maximum());
  }

  // Learning heights changes the scroll bar's value but moves no text, so
  // the view does not say its text moved; a scroll and a key do.
  void learningHeightsMovesNoText() {
    const auto shown = shownText(unevenText(4000), Qt::LeftToRight, {500, 400});
    OriginalText& view = *shown;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = view.verticalScrollBar();
    QSignalSpy moved(&view, &DocumentTextView::textMoved);
    bar->setValue(bar->maximum() / 2);
    QVERIFY(!moved.isEmpty());
    QVERIFY(!view.heightsMeasured());

    moved.clear();
    QSignalSpy barMoved(bar, &QScrollBar::valueChanged);
    const qsizetype inView = *view.offsetAt(QPointF(10, 100), QTextLine::CursorBetweenCharacters);
    const qreal steady = view.caretRect(inView).top();
    QTRY_VERIFY_WITH_TIMEOUT(view.heightsMeasured(), 60000);
    QCOMPARE(view.caretRect(inView).top(), steady);
    QVERIFY(!barMoved.isEmpty());
    QCOMPARE(moved.count(), 0);

    QTest::keyClick(&view, Qt::Key_PageDown);
    QVERIFY(!moved.isEmpty());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::DocumentTextViewTest)
#include "document_text_view_test.moc"
