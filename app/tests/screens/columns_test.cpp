// The two columns on the real core: how a column shares its height between
// its find box, its text and its footer; how they share the width and what
// a drag, the arrow keys and the rail save; scrolling in step, page edge by
// page edge, and apart; the Safe column without a payload; and protecting
// down held table lines from a tap or from the why sheet's offer.
#include "screens/workspace/columns.h"

#include "controls_support.h"
#include "workspace_support.h"

#include "core/messages.h"
#include "core/protect_said.h"
#include "core/text_geometry.h"
#include "core/tokens_in_text.h"
#include "screens/workspace/column_controls.h"
#include "screens/workspace/column_side.h"
#include "widgets/bits/fitting_scroll.h"
#include "screens/workspace/workspace_geometry.h"
#include "screens/workspace/workspace_screen.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/document_text/original_text.h"
#include "widgets/document_text/safe_text.h"

#include "bridge/api.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Three pages of a plain lease, long enough to scroll; a form feed before
// pages 2 and 3.
QString threePages() {
  QString text;
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) text += u'\f';
    for (int line = 1; line <= 70; ++line)
      text += u"Page %1, line %2: the tenant keeps the garden tidy and pays by the first.\n"_s.arg(page).arg(line);
  }
  return text;
}

// A table of fifteen rows, an e-mail address (protected at once) in each.
QString aTable() {
  QString text;
  for (int row = 0; row < 15; ++row) text += u"Row%1;Town%1;person%1@example.com\n"_s.arg(row);
  return text;
}

Span spanOf(const QString& text, const QString& part) {
  const auto start = static_cast<quint32>(text.indexOf(part));
  return Span(start, start + static_cast<quint32>(part.size()));
}

// Where the page edge stands in the view, from the top of what it shows.
// Where `number`'s groups stand out of their written order in `column`:
// empty when each stands right of the one before it, as written.
QString groupsOutOfOrder(DocumentTextView& column, const QString& number) {
  const qsizetype at = column.text().indexOf(number);
  if (at < 0) return u"no number in "_s + column.text();
  qreal left = -1;
  qsizetype from = at;
  for (const QString& group : number.split(u' ')) {
    QRectF box;
    for (const QRectF& part : column.boxesOf(from, from + group.size())) box |= part;
    if (!box.isValid()) return u"«"_s + group + u"» not laid out"_s;
    if (box.center().x() <= left) return u"«"_s + group + u"» stands left of the group before it"_s;
    left = box.center().x();
    from += group.size() + 1;
  }
  return {};
}

qreal shownEdge(DocumentTextView& view, std::size_t edge) {
  const auto heights = view.pageEdgeHeights();
  return edge < heights->size() ? (*heights)[edge] - view.scrollTop() : std::nan("");
}

}  // namespace

class ColumnsTest : public testing::RealCoreTestCase {
  Q_OBJECT
  testing::KeptSettings settings_;

  int saves() const { return int(core_.sent().count(u"saveSettings"_s)); }

 private slots:
  void init() {
    RealCoreTestCase::init();
    QVERIFY(settings_.keep());
  }
  void cleanup() {
    QVERIFY(settings_.putBack());
    RealCoreTestCase::cleanup();
  }

  // A column's frame shares its height: the find box's field, about ten
  // lines of text and what stands above them (the all-lines band), the
  // footer's first row, then the rest of the find box, then the rest of the
  // footer up to half the column. The footer and the find box's result
  // scroll within what they get.
  void theTextKeepsItsRoomBeforeTheFooter() {
    // A find box that wants `wants` and can do with its field alone.
    class FindBox : public QWidget {
     public:
      explicit FindBox(int wants) : wants_(wants) {}
      QSize sizeHint() const override { return {200, wants_}; }
      QSize minimumSizeHint() const override { return {200, 40}; }

     private:
      int wants_;
    };
    struct Case {
      const char* name;
      int height;
      int find;    // what the find box wants; 0: none
      int text;    // -1: the rest
      int footer;  // -1: the rest
      int found;   // what the find box gets; -1: the rest
      int above = 20;  // what the body shows above its lines
    };
    const Case cases[] = {
        {"tall", 1200, 0, -1, 400, 0},
        {"as at 1280 by 720", 560, 0, 270, -1, 0},
        {"as at 1280 by 720, nothing above the lines", 560, 0, 250, -1, 0, 0},
        {"as at 1280 by 720, the all-lines band above them", 560, 0, 284, -1, 0, 34},
        {"short", 300, 0, -1, 72, 0},
        {"a short find result", 560, 100, 270, -1, 100},
        {"a tall find result", 560, 300, 270, 72, -1},
        {"a tall find result, short", 360, 300, -1, 72, 40},
    };
    for (const Case& c : cases) {
      QWidget window;
      auto* side = new ColumnSide(u"side"_s, u"Original"_s, u"Never sent"_s, Qt::gray, &window);
      FindBox* find = c.find > 0 ? new FindBox(c.find) : nullptr;
      if (find) side->setFindBox(find);
      auto* body = new QWidget();
      side->setBody(body);
      side->setRoomAboveTheLines([above = c.above] { return above; });
      auto* tall = new QWidget();
      tall->setFixedHeight(400);
      side->footer()->addWidget(tall);
      side->setGeometry(0, 0, 500, c.height);
      window.resize(500, c.height);
      window.show();
      QVERIFY2(QTest::qWaitForWindowExposed(&window), c.name);
      QWidget* footer = side->footerScroll();
      const auto laidOut = [&] {
        const int head = find ? find->geometry().top() : body->geometry().top();
        const int rest = c.height - head;
        const int found = c.found >= 0 ? c.found : rest - c.text - c.footer;
        const int text = c.text >= 0 ? c.text : rest - found - c.footer;
        const int under = c.footer >= 0 ? c.footer : rest - found - c.text;
        return (!find || find->height() == found) && body->height() == text && footer->height() == under &&
               body->geometry().top() == head + found && footer->geometry().top() == body->geometry().bottom() + 1;
      };
      QTRY_VERIFY2(laidOut(), qPrintable(u"%1: find %2, text %3, footer %4"_s.arg(QString::fromLatin1(c.name))
                                             .arg(find ? find->height() : 0).arg(body->height()).arg(footer->height())));
    }
  }

  void theWidthIsSharedByNumber() {
    struct Case {
      qreal width;
      bool safeOpen;
      qreal share;
      qreal original;
      qreal minimum;
    };
    const Case cases[] = {
        {1207, true, 50, 600, 280}, {1207, true, 10, 280, 280}, {1207, true, 90, 920, 280},
        {507, true, 10, 250, 250},  {507, true, 50, 250, 250},  {507, true, 90, 250, 250},
        {1000, false, 30, 974, 280},
    };
    for (const Case& c : cases) {
      const QByteArray what = u"W %1, share %2"_s.arg(c.width).arg(c.share).toUtf8();
      const workspace::ColumnWidths widths = workspace::columnWidths(c.width, c.safeOpen, c.share);
      QVERIFY2(widths.original == c.original, what.constData());
      QVERIFY2(widths.minimumColumn == c.minimum, what.constData());
      QVERIFY2(widths.original + widths.safe == widths.available, what.constData());
    }
    struct Panel {
      qreal body;
      qreal narrow;
      qreal wide;
    };
    for (const Panel& p : {Panel{600, 280, 380}, Panel{1000, 330, 500}, Panel{2000, 460, 760}}) {
      QCOMPARE(workspace::panelWidth(p.body, false), p.narrow);
      QCOMPARE(workspace::panelWidth(p.body, true), p.wide);
    }
    struct Saved {
      qreal percent;
      quint32 saved;
      std::optional<quint32> saves;
    };
    for (const Saved& s : {Saved{83.4, 50, 80}, Saved{19.6, 50, 20}, Saved{50.4, 50, std::nullopt},
                           Saved{20.5, 50, 21}, Saved{62, 62, std::nullopt}}) {
      QCOMPARE(workspace::shareToSave(s.percent, s.saved), s.saves);
    }
  }

  // A drag is bound only by the narrowest column; what is saved is rounded
  // into 20..80 %, and a drag ending at the saved share saves nothing.
  void aDragSavesTheShareOnce() {
    // 2000 to share: 83.4 % and 19.6 % are whole pixels.
    auto open = testing::aWorkspace({.text = threePages(), .width = 2007, .answered = true});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    Columns& columns = *screen->columns();
    QCOMPARE(columns.widths().available, 2000.0);
    QCOMPARE(columns.originalSide()->width(), 1000);
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*screen), QStringList{});

    struct Case {
      int endsAt;  // the Original width where the drag ends
      std::optional<quint32> saved;
    };
    const Case cases[] = {{1668, 80}, {392, 20}, {400, std::nullopt}, {1900, 80}, {1200, 60}};
    ColumnSplitter* splitter = columns.splitter();
    for (const Case& c : cases) {
      const QByteArray what = QByteArray::number(c.endsAt);
      core_.forgetSent();
      const int from = columns.originalSide()->width();
      QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(3, 200));
      QTest::mouseMove(splitter, QPoint(3 + c.endsAt - from, 200));
      QVERIFY2(splitter->dragging(), what.constData());
      QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(3 + c.endsAt - from, 200));
      // The drag stops at the narrowest column, 280.
      QCOMPARE(columns.originalSide()->width(), std::min(c.endsAt, 2000 - 280));
      QVERIFY2(saves() == (c.saved ? 1 : 0), what.constData());
      if (c.saved) {
        AWAIT_COMPARE(ground->home()->settings().originalPanePercent(), *c.saved);
      }
      // What this state holds wins over the saved share.
      QCOMPARE(columns.originalSide()->width(), std::min(c.endsAt, 2000 - 280));
    }

    // The focused splitter moves by the arrow keys and saves as a drag
    // does: 1210 of 2000 is 60.5 %, saved as 61. In Arabic the Original
    // column stands on the right, and Left widens it.
    core_.forgetSent();
    splitter->setFocus();
    QTest::keyClick(splitter, Qt::Key_Right);
    QCOMPARE(columns.originalSide()->width(), 1200 + ColumnSplitter::keyStep);
    QCOMPARE(saves(), 1);
    AWAIT_COMPARE(ground->home()->settings().originalPanePercent(), 61u);
    screen->setLayoutDirection(Qt::RightToLeft);
    QVERIFY(columns.originalSide()->x() > columns.safeSide()->x());
    QTest::keyClick(splitter, Qt::Key_Left);
    QCOMPARE(columns.originalSide()->width(), 1200 + 2 * ColumnSplitter::keyStep);
  }

  void theSafeColumnFoldsIntoTheRail() {
    auto open = testing::aWorkspace({.text = threePages(), .width = 1000, .answered = true});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    Columns& columns = *screen->columns();
    QVERIFY(columns.splitter()->isVisible() && columns.stepLockButton()->isVisible());

    columns.safeTrailing()->closeButton()->click();
    AWAIT_VERIFY(columns.rail()->isVisible());
    QVERIFY(!ground->home()->settings().safeColumnOpen());
    QCOMPARE(columns.originalSide()->width(), 1000 - workspace::safeRailWidth);
    QVERIFY(!columns.splitter()->isVisible());
    QVERIFY(!columns.safeSide()->isVisible());
    QVERIFY(!columns.stepLockButton()->isVisible());
    QCOMPARE(quillet::testing::controlsBreakingTheRule(*screen), QStringList{});

    columns.rail()->button()->click();
    AWAIT_VERIFY(columns.safeSide()->isVisible());
    QVERIFY(ground->home()->settings().safeColumnOpen());
    QVERIFY(!columns.rail()->isVisible());
  }

  // In step the Safe column follows the Original page edge by page edge;
  // apart each scrolls alone; the lock saves and, turned on, aligns at once.
  void theColumnsScrollInStep() {
    auto open = testing::aWorkspace({.text = threePages(), .answered = true});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    QVERIFY(workbench->snapshot()->payload());
    QCOMPARE(workbench->snapshot()->payload()->pageEdges().size(), 2);
    Columns& columns = *screen->columns();
    OriginalText& original = *columns.originalText();
    SafeText& safe = *columns.safeText();
    QVERIFY(columns.stepping());

    for (const std::size_t edge : {std::size_t{0}, std::size_t{1}}) {
      original.scrollTopTo((*original.pageEdgeHeights())[edge]);
      QVERIFY(std::abs(shownEdge(original, edge)) < 2);
      QVERIFY2(std::abs(shownEdge(safe, edge) - shownEdge(original, edge)) <= 1,
               qPrintable(u"page %1: %2 against %3"_s.arg(edge + 2).arg(shownEdge(safe, edge)).arg(shownEdge(original, edge))));
    }
    // The Safe column leads as well, once the Original's scroll has passed.
    QCoreApplication::processEvents();
    safe.scrollTopTo((*safe.pageEdgeHeights())[0]);
    QVERIFY(std::abs(shownEdge(original, 0) - shownEdge(safe, 0)) <= 1);

    // Apart: saved at once, and each column scrolls alone.
    core_.forgetSent();
    columns.stepLockButton()->click();
    QVERIFY(!columns.stepping());
    QCOMPARE(saves(), 1);
    AWAIT_VERIFY(!ground->home()->settings().columnsInStep());
    QCoreApplication::processEvents();  // the turn after the last jump, when the leader lets go
    const qreal safeStood = safe.scrollTop();
    original.scrollTopTo(0);
    QCOMPARE(safe.scrollTop(), safeStood);
    const qreal originalStood = original.scrollTop();
    safe.scrollTopTo(safe.largestScrollTop());
    QCOMPARE(original.scrollTop(), originalStood);

    // In step again: saved, and the Safe column comes back to the Original's page.
    QCoreApplication::processEvents();
    original.scrollTopTo((*original.pageEdgeHeights())[1]);
    QVERIFY(std::abs(shownEdge(safe, 1) - shownEdge(original, 1)) > 1);
    core_.forgetSent();
    columns.stepLockButton()->click();
    QVERIFY(columns.stepping());
    QCOMPARE(saves(), 1);
    QVERIFY(std::abs(shownEdge(safe, 1) - shownEdge(original, 1)) <= 1);
    AWAIT_VERIFY(ground->home()->settings().columnsInStep());
  }

  // Each column reads the way its text does, in the English and in the
  // Arabic window alike: the text's first letter stands at its start edge,
  // and the Original's gutter beside that edge.
  void eachColumnReadsTheWayItsTextDoes() {
    const QString arabic = u"السيد محمد العلي المحترم،\nهاتف: 0501234567\nنرجو تأكيد الموعد يوم الخميس.\n"_s;
    const QString german = u"Sehr geehrter Herr Braun,\nTelefon: 0171 2345678\nBitte bestätigen Sie den Termin.\n"_s;
    struct Case {
      const char* name;
      QString text;
      QString pack;
      QString window;
      Qt::LayoutDirection reads;
    };
    const Case cases[] = {
        {"Arabic letter, English window", arabic, u"ar"_s, u"en"_s, Qt::RightToLeft},
        {"Arabic letter, Arabic window", arabic, u"ar"_s, u"ar"_s, Qt::RightToLeft},
        {"German letter, English window", german, u"de"_s, u"en"_s, Qt::LeftToRight},
        {"German letter, Arabic window", german, u"de"_s, u"ar"_s, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
      auto open = testing::aWorkspace({.text = c.text, .pack = c.pack, .answered = true, .language = c.window});
      QVERIFY2(open, c.name);
      Columns& columns = *open->screen->columns();
      QVERIFY2(open->workbench->snapshot()->payload(), c.name);
      for (DocumentTextView* column : {static_cast<DocumentTextView*>(columns.originalText()),
                                       static_cast<DocumentTextView*>(columns.safeText())}) {
        const QByteArray what = QByteArray(c.name) + ", " + column->objectName().toUtf8();
        QCOMPARE(column->textDirection(), c.reads);
        QVERIFY2(column->layoutDirection() == c.reads, what.constData());
        const std::vector<QRectF> first = column->boxesOf(0, 1);
        QVERIFY2(!first.empty(), what.constData());
        const qreal fromStart = c.reads == Qt::RightToLeft ? column->viewport()->width() - first.front().right()
                                                           : first.front().left();
        // The Original's text stands beside its gutter; the Safe one's 18 in
        // from both edges.
        const bool safe = column == columns.safeText();
        const int inset = safe ? workspace::columnTextPadding : 0;
        QVERIFY2(fromStart >= inset && fromStart < inset + 10, qPrintable(what + ": " + QByteArray::number(fromStart)));
        if (safe) {
          QCOMPARE(column->textOrigin().x(), qreal(workspace::columnTextPadding));
          QCOMPARE(column->viewport()->width() - column->textOrigin().x() - column->textWidth(),
                   qreal(workspace::columnTextPadding));
        }
      }
      const OriginalText& original = *columns.originalText();
      const QRect text = original.viewport()->geometry();
      const QWidget* gutter = original.findChild<QWidget*>(u"document-line-gutter"_s);
      QVERIFY2(gutter && gutter->isVisible(), c.name);
      QVERIFY2(c.reads == Qt::RightToLeft ? gutter->geometry().left() > text.right()
                                          : gutter->geometry().right() < text.left(),
               c.name);
    }
  }

  // A number's groups read left to right in both columns and both windows,
  // whatever stands before them: an Arabic name in the Original column, the
  // token that took its place in the Safe one. Split by blanks, the groups
  // read from the right after the one and from the left after the other.
  void aNumbersGroupsReadLeftToRightInBothColumns() {
    const QString number = u"011 863 0645"_s;
    const QString letter = u"السيد محمد العلي المحترم،\nمحمد العلي "_s + number + u"\nنرجو تأكيد الموعد.\n"_s;
    const QStringList groups = number.split(u' ');
    for (const QString& window : {u"en"_s, u"ar"_s}) {
      auto open = testing::aWorkspace({.text = letter, .pack = u"ar"_s, .language = window});
      QVERIFY2(open, qPrintable(window));
      Columns& columns = *open->screen->columns();
      for (DocumentTextView* column : {static_cast<DocumentTextView*>(columns.originalText()),
                                       static_cast<DocumentTextView*>(columns.safeText())}) {
        const QString what = window + u" window, "_s + column->objectName();
        const qsizetype at = column->text().indexOf(number);
        QVERIFY2(at >= 0, qPrintable(what + u": no number in "_s + column->text()));
        qreal left = -1;
        qsizetype from = at;
        for (const QString& group : groups) {
          QRectF box;
          for (const QRectF& part : column->boxesOf(from, from + group.size())) box |= part;
          QVERIFY2(box.isValid(), qPrintable(what + u": «"_s + group + u"» not laid out"_s));
          QVERIFY2(box.center().x() > left, qPrintable(what + u": «"_s + group + u"» stands left of the group before it"_s));
          left = box.center().x();
          from += group.size() + 1;
        }
      }
      // The Safe column has the token where the Original has the name.
      const QString safe = columns.safeText()->text();
      const qsizetype line = safe.lastIndexOf(u'\n', safe.indexOf(number)) + 1;
      QVERIFY2(std::ranges::any_of(tokensIn(safe), [&](const TextRange& token) {
                 return token.start >= line && token.end <= safe.indexOf(number);
               }),
               qPrintable(safe));
    }
  }

  // A name of two words in an Arabic letter, each word a token once
  // protected, stands in the Safe column in the order it is read, in both
  // windows: the first name's token right of the family name's, each whole.
  void sideBySideTokensStandInTheOrderRead() {
    const QString letter = u"نرجو من المهندس يوسف القحطاني مراجعة العقد قبل الموعد.\n"_s;
    for (const QString& window : {u"en"_s, u"ar"_s}) {
      auto open = testing::aWorkspace({.text = letter, .pack = u"ar"_s, .answered = true, .language = window});
      QVERIFY2(open, qPrintable(window));
      SafeText& safe = *open->screen->columns()->safeText();
      AWAIT_COMPARE(safe.text(), open->workbench->snapshot()->payload()->text());
      const std::vector<TextRange> tokens = tokensIn(safe.text());
      int sideBySide = 0;
      for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (safe.text().sliced(tokens[i].end, tokens[i + 1].start - tokens[i].end) != u" "_s) continue;
        ++sideBySide;
        const std::vector<QRectF> first = paintedOnce(safe.boxesOf(tokens[i].start, tokens[i].end));
        const std::vector<QRectF> second = paintedOnce(safe.boxesOf(tokens[i + 1].start, tokens[i + 1].end));
        QVERIFY2(first.size() == 1 && second.size() == 1, qPrintable(window + u": "_s + safe.text()));
        QVERIFY2(first.front().left() > second.front().right(), qPrintable(window + u": "_s + safe.text()));
      }
      QVERIFY2(sideBySide > 0, qPrintable(window + u": "_s + safe.text()));
    }
  }

  // An Arabic letter's phone number beside an e-mail address reads as
  // written, left to right, in both columns and both windows: while it waits
  // for the user's word, once it is left in the clear, and in the Original
  // once it is protected (the Safe column then holds its token).
  void aWaitingNumberReadsLeftToRightInEveryState() {
    const QString number = u"011 863 0645"_s;
    const QString letter = u"هاتف: "_s + number + u" | البريد الإلكتروني: info@example.com\n"_s;
    for (const QString& window : {u"en"_s, u"ar"_s}) {
      auto open = testing::aWorkspace({.text = letter, .pack = u"ar"_s, .language = window});
      QVERIFY2(open, qPrintable(window));
      Workbench& workbench = *open->workbench;
      Columns& columns = *open->screen->columns();
      const qsizetype at = letter.indexOf(number);
      const QList<Finding> findings = workbench.snapshot()->findings();
      const auto phone = std::ranges::find_if(findings, [&](const Finding& f) {
        return f.state() == MarkState::suggested && qsizetype(f.span().start()) <= at &&
               qsizetype(f.span().end()) >= at + number.size();
      });
      QVERIFY2(phone != findings.end(), qPrintable(window + u": the number does not wait"_s));
      AWAIT_COMPARE(columns.safeText()->text(), workbench.snapshot()->payload()->text());
      const auto bothColumns = [&](const QString& state) {
        for (DocumentTextView* column : {static_cast<DocumentTextView*>(columns.originalText()),
                                         static_cast<DocumentTextView*>(columns.safeText())}) {
          const QString fault = groupsOutOfOrder(*column, number);
          if (!fault.isEmpty()) return window + u", "_s + state + u", "_s + column->objectName() + u": "_s + fault;
        }
        return QString();
      };
      QString fault = bothColumns(u"waiting"_s);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));

      auto left = workbench.answer(phone->id(), FindingAnswer::notSensitive);
      AWAIT_TASK(left);
      AWAIT_COMPARE(columns.safeText()->text(), workbench.snapshot()->payload()->text());
      QVERIFY(columns.safeText()->text().contains(number));
      fault = bothColumns(u"in the clear"_s);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    for (const QString& window : {u"en"_s, u"ar"_s}) {
      auto open = testing::aWorkspace({.text = letter, .pack = u"ar"_s, .answered = true, .language = window});
      QVERIFY2(open, qPrintable(window));
      Columns& columns = *open->screen->columns();
      AWAIT_VERIFY(!columns.safeText()->text().isEmpty());
      QVERIFY2(!columns.safeText()->text().contains(number), qPrintable(columns.safeText()->text()));
      const QString fault = groupsOutOfOrder(*columns.originalText(), number);
      QVERIFY2(fault.isEmpty(), qPrintable(window + u", protected: "_s + fault));
    }
  }

  // As the columns appear over a document, the Original shows its text at
  // once and the Safe column takes the payload on a later turn: prepared in
  // the same turn, a long document's would hold up the window with the rest.
  void theSafeColumnFollowsOnALaterTurn() {
    auto open = testing::aWorkspace({.text = threePages(), .answered = true});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    QVERIFY(workbench->snapshot()->payload());
    const QString payload = workbench->snapshot()->payload()->text();
    Columns columns(testing::english(), *ground, *workbench, {});
    QCOMPARE(columns.originalText()->text(), workbench->snapshot()->entered().text());
    QCOMPARE(columns.safeText()->text(), QString());
    QVERIFY(columns.safeText()->pageEdges().empty());
    AWAIT_COMPARE(columns.safeText()->text(), payload);
    QCOMPARE(columns.safeText()->pageEdges().size(), std::size_t{2});
  }

  // With nothing entered there is no payload: the Safe column says so and
  // has no footer, and the Original column says nothing is open.
  void withoutAPayloadNothingSteps() {
    auto open = testing::aWorkspace({});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    QVERIFY(!workbench->snapshot()->payload());
    Columns& columns = *screen->columns();
    QVERIFY(columns.safeEmpty()->isVisible());
    QCOMPARE(columns.safeEmpty()->text(), u"There is nothing to send yet."_s);
    QVERIFY(!columns.safeText()->isVisible());
    QVERIFY(columns.originalEmpty()->isVisible());
    QCOMPARE(columns.originalEmpty()->text(), u"Nothing is open."_s);
    QVERIFY(!screen->findChild<QWidget*>(u"safe-footer"_s));
    QVERIFY(!screen->findChild<QWidget*>(u"workspace-remove-document"_s));
  }

  // Held lines 12 to 5: the why sheet of a protected word on line 7 offers
  // the column, on line 13 it offers none; a press inside the held lines
  // protects that column in the core and says what it did.
  void heldLinesOfferTheColumn() {
    const QString table = aTable();
    std::vector<workspace::WhyAsked> asked;
    WorkspaceParts parts = standInParts();
    parts.whySheet = [&](QWidget*, Workbench&, workspace::WhyAsked why) { asked.push_back(std::move(why)); };
    auto open = testing::aWorkspace({.text = table, .parts = parts});
    QVERIFY(open);
    auto& [ground, workbench, screen] = *open;
    Columns& columns = *screen->columns();

    auto held = workbench->holdLines(12, 5);
    AWAIT_TASK(held);
    QVERIFY(workbench->lineSelection());
    QCOMPARE(workbench->lineSelection()->lines(), 8u);
    QVERIFY(screen->findChild<QWidget*>(u"held-lines-band"_s));

    const QList<Mark> marks = workbench->snapshot()->entered().marks();
    const auto markOn = [&](int line) {
      const Span span = spanOf(table, u"person%1@example.com"_s.arg(line));
      const auto found = std::ranges::find_if(marks, [&](const Mark& m) { return m.span().start() == span.start(); });
      return found != marks.end() ? std::optional(*found) : std::nullopt;
    };
    struct Case {
      int line;
      bool offered;
    };
    for (const Case& c : {Case{7, true}, Case{5, true}, Case{12, true}, Case{13, false}, Case{4, false}}) {
      const std::optional<Mark> mark = markOn(c.line);
      QVERIFY2(mark && mark->state() == MarkState::protected_, qPrintable(u"line %1"_s.arg(c.line)));
      const std::optional<workspace::ColumnOffer> offer = columns.offerFor(table, *mark);
      QVERIFY2(offer.has_value() == c.offered, qPrintable(u"line %1"_s.arg(c.line)));
      if (offer) QCOMPARE(offer->lines, 8u);
    }

    // A tap on the protected word of line 7 asks why, with the offer.
    OriginalText& original = *columns.originalText();
    const Span onSeven = markOn(7)->span();
    const std::vector<QRectF> boxes = original.boxesOf(onSeven.start(), onSeven.end());
    QVERIFY(!boxes.empty());
    core_.forgetSent();
    QTest::mouseClick(original.viewport(), Qt::LeftButton, {}, boxes.front().center().toPoint());
    AWAIT_COMPARE(asked.size(), std::size_t{1});
    QCOMPARE(asked.front().words, u"person7@example.com"_s);
    QVERIFY(asked.front().offer);
    QVERIFY(core_.sent().contains(u"explain"_s));

    // A press on a cell of the held lines protects its column.
    const Span town = spanOf(table, u"Town8"_s);
    const std::vector<QRectF> cell = original.boxesOf(town.start(), town.end());
    QVERIFY(!cell.empty());
    core_.forgetSent();
    QTest::mouseClick(original.viewport(), Qt::LeftButton, {}, cell.front().center().toPoint());
    AWAIT_VERIFY(screen->said().has_value());
    QVERIFY(core_.sent().contains(u"protectCellInLines"_s));
    QVERIFY(screen->findChild<QLabel*>(u"said-band"_s));
    QCOMPARE(screen->findChild<QLabel*>(u"said-band"_s)->text(), *screen->said());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ColumnsTest)
#include "columns_test.moc"
