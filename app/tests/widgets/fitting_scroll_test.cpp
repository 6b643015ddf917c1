// The footer's scroll: as tall as what it holds needs at its width, with no
// bar while there is room, even when a part inside could be narrower and
// taller; never more than its share of a holder, scrolling within it; and
// a control inside reached by the keyboard brought into view.
#include "widgets/bits/fitting_scroll.h"

#include "widgets/bits/q_button.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

const QString longHint = u"A document can be sent with no request, and then the model is given no instruction"_s;

// A window whose column holds the scroll and a stretch under it, or a body
// over the scroll that takes what the scroll leaves; inside, a caption and
// a disabled button whose hint wraps.
struct Footer {
  QWidget window;
  QWidget* inside = new QWidget();
  QWidget* body = nullptr;
  FittingScroll* scroll = nullptr;
  QButton* button = nullptr;

  explicit Footer(int lines, bool underABody = false) {
    auto* column = new QVBoxLayout(inside);
    for (int i = 0; i < lines; ++i) {
      auto* line = new QLabel(u"What would you like to ask the AI? "_s.repeated(2), inside);
      line->setWordWrap(true);
      column->addWidget(line);
    }
    button = new QButton(u"ask"_s, u"Add it to what will leave"_s, inside);
    button->setHint(longHint);
    button->setEnabled(false);
    column->addWidget(button);
    scroll = new FittingScroll(inside, &window);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (underABody) {
      body = new QWidget(&window);
      body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
      outer->addWidget(body, 1);
      outer->addWidget(scroll);
    } else {
      outer->addWidget(scroll);
      outer->addStretch(1);
    }
  }

  bool shown(QSize size) {
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
  }
};

}  // namespace

class FittingScrollTest : public QObject {
  Q_OBJECT

 private slots:
  // Room enough: the whole footer shows, without a bar, though its parts at
  // their narrowest would be taller than it is.
  void withRoomThereIsNoBar() {
    Footer footer(1);
    QVERIFY(footer.shown({420, 700}));
    QTRY_COMPARE(footer.scroll->height(), footer.scroll->sizeHint().height());
    const int width = footer.scroll->viewport()->width();
    QVERIFY2(footer.inside->minimumSizeHint().height() > footer.inside->heightForWidth(width),
             "the fixture no longer shows a least height above the height at the width");
    QVERIFY(!footer.scroll->verticalScrollBar()->isVisible());
    QVERIFY(footer.inside->heightForWidth(width) <= footer.scroll->viewport()->height());
  }

  // Kept within half its holder: a short footer takes what it needs, a
  // tall one its share, and scrolls.
  void aShareOfItsHolderAtMost() {
    struct Case {
      const char* name;
      int lines;
      int holderHeight;
      bool scrolls;
    };
    const Case cases[] = {
        {"short, tall holder", 1, 800, false},
        {"tall, short holder", 12, 400, true},
        {"tall, tall holder", 12, 1600, false},
    };
    for (const Case& c : cases) {
      Footer footer(c.lines);
      footer.scroll->keepWithin(&footer.window, 0.5);
      QVERIFY2(footer.shown({420, c.holderHeight}), c.name);
      const int share = c.holderHeight / 2;
      QTRY_VERIFY2(footer.scroll->height() <= share, c.name);
      QTRY_COMPARE(footer.scroll->verticalScrollBar()->isVisible(), c.scrolls);
      QTRY_VERIFY2(footer.scroll->height() == (c.scrolls ? share : footer.scroll->sizeHint().height()), c.name);
    }
  }

  // A control inside reached by the keyboard is scrolled whole into view.
  void theFocusIsFollowed() {
    Footer footer(12, true);
    footer.scroll->keepWithin(&footer.window, 0.4);
    footer.button->setEnabled(true);
    footer.body->setFocusPolicy(Qt::StrongFocus);
    QVERIFY(footer.shown({420, 500}));
    QVERIFY(QTest::qWaitForWindowActive(&footer.window));
    footer.body->setFocus();
    QTRY_COMPARE(footer.scroll->height(), 200);
    footer.scroll->verticalScrollBar()->setValue(0);
    const auto seen = [&] {
      const QRect area(footer.button->mapTo(footer.scroll->viewport(), QPoint()), footer.button->size());
      return footer.scroll->viewport()->rect().contains(area);
    };
    QVERIFY(!seen());
    footer.button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(seen());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::FittingScrollTest)
#include "fitting_scroll_test.moc"
