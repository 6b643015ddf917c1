// The tour's layout check on windows made by hand: the faults it names and
// the ones it lets be, and layout.json as other checks read it.
#include "layout_faults.h"
#include "layout_json.h"
#include "layout_reading.h"
#include "text_fits.h"

#include "core/sentences.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/q_button.h"
#include "widgets/document_text/safe_text.h"
#include "widgets/overlay/overlay.h"
#include "widgets/theme/app_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using tour::layoutFaults;
using tour::readLayout;

// Too long for the 60 and 80 px that the narrow cases give it.
const QString aLongSentence = u"The value stays in your privacy rules and may be protected again later."_s;

// Sets the object name, which the reading reports as the widget's key, and returns the widget in
// its own type, so that it can be made, named and placed in one expression.
template <class T>
T* keyed(T* widget, const QString& key) {
  widget->setObjectName(key);
  return widget;
}

// The place is in the parent's coordinates and no layout moves it, so the overlaps and cuts of the
// cases come out at known pixels.
QPushButton* aButtonAt(QWidget* parent, const QString& key, QRect place) {
  auto* button = keyed(new QPushButton(u"Go"_s, parent), key);
  button->setGeometry(place);
  return button;
}

// A scroll area of `port`, its bars out of the way, whose content is
// `content` high, with a button at `button` in it unless that is empty.
QScrollArea* aScrollArea(QWidget* parent, const QString& key, QRect port, int content, QRect button = {}) {
  auto* area = keyed(new QScrollArea(parent), key);
  // Without a frame, and with both bars off, the viewport is as large as the area, so the port
  // sizes in the cases are viewport sizes too.
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setGeometry(port);
  auto* inside = new QWidget();
  // The area is not told to resize its widget, so the content keeps this height and scrolls. It is
  // as wide as the port, which leaves nothing to scroll sideways.
  inside->resize(port.width(), content);
  // A default QRect is empty, so a case that names no button gets none.
  if (!button.isEmpty()) aButtonAt(inside, u"in-the-scroll"_s, button);
  // The scroll area takes ownership of the content here, and the button goes with it as its child.
  area->setWidget(inside);
  return area;
}

// The Original text as a scroll area of `port` over lines 2000 high, the
// all-lines band (34 high) at their top, scrolled down by `scrolled`.
void anOriginalText(QWidget& window, QRect port, int scrolled = 0) {
  QScrollArea* area = aScrollArea(&window, u"workspace-original-text"_s, port, 2000);
  // The band is a child of the content, so it scrolls away with the lines. While it is in sight it
  // takes room from them: a port of 270 leaves 270 - 34 = 236 px, which is a fault, and one of 284
  // leaves 250, which is not.
  keyed(new QPushButton(u"All 80 lines"_s, area->widget()), u"document-all-lines"_s)->setGeometry(4, 0, 120, 34);
  // A bar that is switched off still moves the content. A value of 17 leaves 17 of the band's 34
  // px in sight, so a port of 260 has 260 - 17 = 243 px for lines; a value of 100 takes the band
  // away altogether.
  area->verticalScrollBar()->setValue(scrolled);
}

// The question field in a footer that scrolls, its top `top` below the
// footer's top (`port`).
void aQuestionField(QWidget& window, QRect port, int top) {
  QScrollArea* footer = aScrollArea(&window, u"workspace-original-pane-footer"_s, port, 400);
  // With a port 200 high, a top of 120 ends the field at 180, whole in sight; a top of 170 leaves
  // 200 - 170 = 30 of its 60 px; a top of 300 leaves none.
  keyed(new QTextEdit(footer->widget()), u"workspace-question"_s)->setGeometry(14, top, 300, 60);
}

// The Safe column's text, standing `inset` in from its edges when given.
void aSafeText(QWidget& window, std::optional<qreal> inset) {
  auto* safe = keyed(new SafeText(sentences::current(), &window), u"workspace-safe-text"_s);
  safe->setText(u"Dear __Q_7F3A_PERSON_1__, the rent is due on Friday."_s);
  safe->setGeometry(640, 100, 600, 400);
  // With no inset given the view keeps its own, which the case that passes nullopt expects to be
  // read as 4 px on both sides.
  if (inset) safe->setSideInset(*inset);
}

// A laid-out row with a button in it.
void aRowUnder(QWidget& window) {
  // The layout belongs to the window and places only what is added to it. A widget made later with
  // the window as its parent stays outside the layout and can lie over the row.
  auto* row = new QHBoxLayout(&window);
  row->addWidget(keyed(new QPushButton(u"Under"_s), u"under"_s));
}

// One window made by hand and what the check must say of it. An empty list of faults means that
// the window has to pass without any.
struct Case {
  const char* name;
  // The size decides which rules apply: the least height of the Original text is asked for at
  // 1280×720 and not at 1920×1080.
  QSize window;
  // Runs on a window that has its size but is not shown yet.
  std::function<void(QWidget&)> build;
  // A piece of each fault's sentence, one for each fault expected.
  QStringList faults;
  // Read as the workspace in its plain state.
  bool plain = false;
};

// The table is made on the first call and kept. Its functions make no widget until a test runs
// them, each on a fresh window. Several cases stand in pairs that differ in one thing only, so a
// change to one of a pair usually concerns the other.
const std::vector<Case>& cases() {
  static const std::vector<Case> all{
      {"two buttons one over the other", {400, 300},
       [](QWidget& w) {
         aButtonAt(&w, u"first"_s, {10, 10, 120, 30});
         // The two share x from 60 to 130 and y from 20 to 40, an overlap of 70×20 at 60,20.
         aButtonAt(&w, u"second"_s, {60, 20, 120, 30});
       },
       {u"first and second overlap"_s}},
      {"controls side by side, one in a keyed frame, a label that wraps", {400, 300},
       [](QWidget& w) {
         auto* column = new QVBoxLayout(&w);
         // The frame lies under both of its controls, yet holding a widget is not overlapping it.
         auto* frame = keyed(new QFrame(), u"frame"_s);
         auto* row = new QHBoxLayout(frame);
         row->addWidget(keyed(new QPushButton(u"Go"_s), u"go"_s));
         row->addWidget(keyed(new QLineEdit(), u"field"_s));
         column->addWidget(frame);
         auto* wrapped = keyed(new QLabel(aLongSentence), u"wrapped"_s);
         // Wrapping lets the label grow in height, so the long sentence fits the column's width.
         wrapped->setWordWrap(true);
         column->addWidget(wrapped);
       },
       {}},
      {"a layer marked as standing over a laid-out button", {400, 300},
       [](QWidget& w) {
         aRowUnder(w);
         auto* layer = keyed(new QWidget(&w), u"layer"_s);
         // The mark is what makes the difference here: the next case covers the same row in the
         // same way without it, and there the two buttons overlap.
         layer->setProperty(kStandsOver, true);
         // The window was resized before the case is built, so its rect is already the full
         // 400×300.
         layer->setGeometry(w.rect());
         aButtonAt(layer, u"over"_s, {0, 0, 400, 300});
       },
       {}},
      {"a widget left out of the layout over a laid-out button", {400, 300},
       [](QWidget& w) {
         aRowUnder(w);
         // Being a child of the window does not put it into the window's layout, and nothing marks
         // it as meant to stand over the row.
         auto* stray = keyed(new QWidget(&w), u"stray"_s);
         stray->setGeometry(w.rect());
         aButtonAt(stray, u"over"_s, {0, 0, 400, 300});
       },
       {u"under and over overlap"_s}},
      {"a dialog over a laid-out button", {400, 300},
       [](QWidget& w) {
         aRowUnder(w);
         auto* card = new QWidget();
         auto* inside = new QVBoxLayout(card);
         inside->addWidget(keyed(new QPushButton(u"Close"_s), u"close"_s));
         // The case sets no mark itself; a card opened through the overlay is expected to count as
         // standing over the window.
         Overlay::open(&w, card, {});
       },
       {}},
      {"a button past the window's edge", {400, 300}, [](QWidget& w) { aButtonAt(&w, u"edge"_s, {350, 10, 100, 30}); },
       {u"edge is cut by the window"_s}},
      {"a button below a scroll area's fold", {400, 300},
       [](QWidget& w) { aScrollArea(&w, u"scroll"_s, {0, 0, 200, 100}, 400, {0, 300, 100, 30}); }, {}},
      {"a button higher than its scroll area's viewport", {400, 300},
       [](QWidget& w) { aScrollArea(&w, u"scroll"_s, {0, 0, 200, 100}, 400, {0, 50, 100, 150}); },
       {u"in-the-scroll is cut by scroll:viewport"_s}},
      {"a list taller than its scroll area's viewport, read a row at a time", {400, 300},
       [](QWidget& w) {
         QScrollArea* area = aScrollArea(&w, u"scroll"_s, {0, 0, 200, 100}, 400);
         auto* list = keyed(new QListWidget(area->widget()), u"rows"_s);
         for (int row = 0; row < 12; ++row) list->addItem(u"Row %1"_s.arg(row));
         // The list is four times as high as the viewport and still no fault, while the button of
         // the case before, 150 px in a viewport of 100, is one: a list is judged by its rows.
         list->setGeometry(0, 0, 200, 400);
       },
       {}},
      {"a button out of its box, which does not scroll", {400, 300},
       [](QWidget& w) {
         auto* box = keyed(new QWidget(&w), u"box"_s);
         box->setGeometry(0, 0, 100, 40);
         // It runs from 20 to 50 in a box 40 high, so 20 of its 30 px are in sight. Unlike the
         // button below a scroll area's fold, no scrolling can bring the rest into view.
         aButtonAt(box, u"half"_s, {0, 20, 100, 30});
       },
       {u"half is cut by box"_s}},
      {"a label narrower than its text", {400, 300},
       [](QWidget& w) { keyed(new QLabel(aLongSentence, &w), u"narrow"_s)->setGeometry(0, 0, 60, 30); },
       {u"the text of narrow does not fit"_s}},
      {"a label with no key of its own narrower than its text", {400, 300},
       [](QWidget& w) {
         // The label has no key, so the fault names it by the nearest key around it, its class and
         // its text.
         auto* box = keyed(new QWidget(&w), u"box"_s);
         box->setGeometry(0, 0, 200, 100);
         (new QLabel(u"minutes unused (0 = never)"_s, box))->setGeometry(0, 0, 60, 30);
       },
       {u"the text of box/QLabel \"minutes unused (0 = never)\" does not fit"_s}},
      {"a button narrower than its word", {400, 300},
       [](QWidget& w) { (new QButton(u"thin"_s, u"Unprotectable"_s, &w))->setGeometry(0, 0, 50, 60); },
       {u"the text of thin does not fit"_s}},
      {"an eliding label not marked", {400, 300},
       [](QWidget& w) { keyed(new ElidingLabel(aLongSentence, &w), u"cut"_s)->setGeometry(0, 0, 80, 30); },
       {u"the text of cut does not fit"_s}},
      {"an eliding label not marked, right to left", {400, 300},
       [](QWidget& w) {
         // The label inherits this from the window, so the cut text is also read in a mirrored
         // layout.
         w.setLayoutDirection(Qt::RightToLeft);
         keyed(new ElidingLabel(u"تبقى القيمة في قواعد الخصوصية الخاصة بك"_s, &w), u"cut"_s)->setGeometry(0, 0, 80, 30);
       },
       {u"the text of cut does not fit"_s}},
      {"an eliding label marked", {400, 300},
       [](QWidget& w) {
         auto* label = keyed(new ElidingLabel(aLongSentence, &w), u"cut"_s);
         // Text, width and widget are those of the unmarked case; the mark alone turns the cut
         // from a fault into something intended.
         label->setProperty(kMeantToElide, true);
         label->setGeometry(0, 0, 80, 30);
       },
       {}},
      {"the Original text 200 high at 1280×720", {1280, 720},
       [](QWidget& w) { aScrollArea(&w, u"workspace-original-text"_s, {0, 500, 600, 200}, 2000); },
       {u"the lines of workspace-original-text have 200 px"_s}},
      {"the Original text 270 high with the all-lines band at its top", {1280, 720},
       [](QWidget& w) { anOriginalText(w, {0, 400, 600, 270}); },
       {u"the lines of workspace-original-text have 236 px (270 px less the all-lines band)"_s}},
      {"the Original text 260 high, half the all-lines band scrolled away", {1280, 720},
       [](QWidget& w) { anOriginalText(w, {0, 400, 600, 260}, 17); },
       {u"the lines of workspace-original-text have 243 px (260 px less the all-lines band)"_s}},
      {"the Original text 270 high, the all-lines band scrolled away", {1280, 720},
       [](QWidget& w) { anOriginalText(w, {0, 400, 600, 270}, 100); }, {}},
      {"the Original text 284 high with the all-lines band at its top", {1280, 720},
       [](QWidget& w) { anOriginalText(w, {0, 400, 600, 284}); }, {}},
      {"the Original text 240 high with the band at 1920×1080", {1920, 1080},
       [](QWidget& w) { anOriginalText(w, {0, 400, 600, 240}); }, {}},
      {"the question field whole in sight, plain", {1280, 720},
       [](QWidget& w) { aQuestionField(w, {0, 500, 600, 200}, 120); }, {}, true},
      {"the question field half below the footer's fold, plain", {1280, 720},
       [](QWidget& w) { aQuestionField(w, {0, 500, 600, 200}, 170); },
       {u"workspace-question is 30 of 60 px high in sight"_s}, true},
      {"the question field below the footer's fold, plain", {1280, 720},
       [](QWidget& w) { aQuestionField(w, {0, 500, 600, 200}, 300); },
       {u"workspace-question is 0 of 60 px high in sight"_s}, true},
      {"the question field below the footer's fold, a panel open", {1280, 720},
       [](QWidget& w) { aQuestionField(w, {0, 500, 600, 200}, 300); }, {}},
      {"no question field, plain", {1280, 720}, [](QWidget& w) { aRowUnder(w); },
       {u"workspace-question is not shown"_s}, true},
      {"the Safe text at the view's own inset", {1280, 720}, [](QWidget& w) { aSafeText(w, std::nullopt); },
       {u"the text of workspace-safe-text stands 4 and 4 px in from its edges, not 18"_s}},
      {"the Safe text 18 in from its edges", {1280, 720}, [](QWidget& w) { aSafeText(w, 18); }, {}},
      {"the Safe text 18 in from its edges, right to left", {1280, 720},
       [](QWidget& w) {
         // Both insets are read, so a view that mirrors its sides still has to show 18 at each.
         w.setLayoutDirection(Qt::RightToLeft);
         aSafeText(w, 18);
       },
       {}},
      {"the Original text 300 high at 1280×720", {1280, 720},
       [](QWidget& w) { aScrollArea(&w, u"workspace-original-text"_s, {0, 400, 600, 300}, 2000); },
       {}},
  };
  return all;
}

// A widget that paints its text itself: through the helper, past it as
// QPainter::drawText lays it out (in the direction of its first letter), or
// past it while noting a layout of its own.
class Painting : public QWidget {
 public:
  enum class Way { throughTheHelper, pastTheHelper, notedByItself };

  // The class has no Q_OBJECT, so Qt reports its class name as QWidget; that is why an unkeyed one
  // is expected as box/QWidget in the fault. The key may be empty.
  Painting(const QString& key, const QString& text, Way way, QWidget* parent)
      : QWidget(parent), text_(text), way_(way) {
    setObjectName(key);
    setAccessibleName(text);
    setGeometry(0, 0, 300, 30);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Leading without AlignAbsolute is a relative side: the left in a left-to-right layout, the
    // right in a right-to-left one.
    const int flags = Qt::AlignLeading | Qt::AlignVCenter;
    if (way_ == Way::throughTheHelper) {
      paintText(painter, rect(), flags, text_);
      // Without this return the text would also be painted past the helper.
      return;
    }
    painter.drawText(rect(), flags, text_);
    if (way_ == Way::notedByItself) {
      // QString::isRightToLeft goes by the first letter with a direction, so «Tab يأخذها» counts
      // as left to right although Arabic follows.
      const Qt::LayoutDirection own = text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
      // AlignAbsolute pins the noted side to the left whatever the layout direction. In a
      // right-to-left window the leading edge is the right, so the note contradicts the rule and
      // the check can say both what was taken and what was due.
      notePainted(*this, text_, {own, Qt::AlignLeft | Qt::AlignAbsolute}, Qt::AlignLeading);
    }
  }

 private:
  QString text_;
  Way way_;
};

// A menu with one entry, opened over the window once the window is shown.
void aMenuOf(QWidget& window, const QString& entry) {
  auto* menu = keyed(new QMenu(&window), u"menu"_s);
  menu->addAction(entry);
  // The zero timer fires only when events are processed, after the window is shown, so mapToGlobal
  // has a real position to work from. popup() returns at once, where exec() would hold the test
  // up. With the menu as context, the call is dropped if the menu is gone first.
  QTimer::singleShot(0, menu, [menu, &window] { menu->popup(window.mapToGlobal(QPoint(10, 10))); });
}

// One window whose direction is the point of the test; all of them are 400×300, so the size is not
// kept here.
struct DirectionCase {
  const char* name;
  // Set on the window before the case is built; children inherit it unless they set their own.
  Qt::LayoutDirection window;
  std::function<void(QWidget&)> build;
  // These pieces are nearly whole sentences, because the direction and side taken, and those the
  // rule gives, are what is being tested.
  QStringList faults;
};

// The rule, as these cases pin it: a text stands at the start edge of its window unless it asks
// for another one, and its own direction follows from its content, not merely from its first
// letter. The same text is painted in different ways, so that the way is what passes or fails.
const std::vector<DirectionCase>& directionCases() {
  using Way = Painting::Way;
  static const std::vector<DirectionCase> all{
      {"a pick painted through the helper, left-to-right window", Qt::LeftToRight,
       [](QWidget& w) { new Painting(u"pick"_s, u"العربية (AR)"_s, Way::throughTheHelper, &w); }, {}},
      {"a pick painted past the helper, left-to-right window", Qt::LeftToRight,
       [](QWidget& w) { new Painting(u"pick"_s, u"العربية (AR)"_s, Way::pastTheHelper, &w); },
       {u"pick paints «العربية (AR)» past the paint helper"_s}},
      {"a Latin name painted past the helper, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) { new Painting(u"name"_s, u"Session 7"_s, Way::pastTheHelper, &w); },
       {u"name paints «Session 7» past the paint helper"_s}},
      {"a Latin name laid out at the left, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) { new Painting(u"name"_s, u"Session 7"_s, Way::notedByItself, &w); },
       {u"name paints «Session 7» ltr at the left; in its rtl window the rule gives ltr at the right"_s}},
      {"a Latin first sentence laid out as its first letter reads, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) { new Painting(u"tab"_s, u"Tab يأخذها"_s, Way::notedByItself, &w); },
       {u"tab paints «Tab يأخذها» ltr at the left; in its rtl window the rule gives rtl at the right"_s}},
      {"labels and buttons of Qt, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) {
         auto* column = new QVBoxLayout(&w);
         // Three kinds of text in one window: a Latin name, a text that only begins in Latin, and
         // digits, which have no letter to go by. All are laid out by the widgets themselves, with
         // no note made by the test.
         column->addWidget(keyed(new QLabel(u"Anna Berg"_s), u"label"_s));
         column->addWidget(keyed(new QPushButton(u"Tab يأخذها"_s), u"button"_s));
         column->addWidget(keyed(new ElidingLabel(u"0171 2345678"_s), u"number"_s));
       },
       {}},
      {"a field and a text that reads as written, painted past the helper", Qt::RightToLeft,
       [](QWidget& w) {
         keyed(new QLineEdit(u"Session 7"_s, &w), u"field"_s)->setGeometry(0, 0, 200, 30);
         auto* text = new Painting(u"document"_s, u"Session 7"_s, Way::pastTheHelper, &w);
         // This property lets the text off the rule; the same «Session 7» painted past the helper
         // without it is a fault in an earlier case.
         text->setProperty(kReadsAsWritten, true);
         // Moves it below the field, which ends at 30.
         text->move(0, 40);
       },
       {}},
      {"a text with no key painted past the helper, named by the key around it", Qt::LeftToRight,
       [](QWidget& w) {
         auto* box = keyed(new QWidget(&w), u"box"_s);
         box->setGeometry(0, 0, 300, 60);
         // An empty key leaves the widget unkeyed, so the box's key has to lead its name.
         new Painting(QString(), u"العربية (AR)"_s, Way::pastTheHelper, box);
       },
       {u"box/QWidget \"العربية (AR)\" paints «العربية (AR)» past the paint helper"_s}},
      {"a label turned left to right, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) {
         auto* label = keyed(new QLabel(u"iban"_s, &w), u"turned"_s);
         label->setGeometry(0, 0, 300, 30);
         // Only the label is turned, while the rule goes by the window's direction. The label's
         // leading edge is now the left, where the window's is the right.
         label->setLayoutDirection(Qt::LeftToRight);
       },
       {u"turned paints «iban» ltr at the left; in its rtl window the rule gives ltr at the right"_s}},
      {"a label set to the right as an absolute side, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) {
         auto* label = keyed(new QLabel(u"لماذا هذا محميّ؟"_s, &w), u"headline"_s);
         label->setGeometry(0, 0, 300, 30);
         // Asking for the right as an absolute side does not keep the text there: in this window
         // the fault is expected to find it at the left, and in the left-to-right window of the
         // next case at the right.
         label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
       },
       {u"headline paints «لماذا هذا محميّ؟» rtl at the left; in its rtl window the rule gives rtl at the right"_s}},
      {"a label without a key set to the right as an absolute side, left-to-right window", Qt::LeftToRight,
       [](QWidget& w) {
         auto* box = keyed(new QWidget(&w), u"box"_s);
         box->setGeometry(0, 0, 300, 60);
         auto* label = new QLabel(u"Token"_s, box);
         label->setGeometry(0, 0, 300, 30);
         label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
       },
       {u"box/QLabel \"Token\" paints «Token» ltr at the right; in its ltr window the rule gives ltr at the left"_s}},
      {"a label that fills its width, set to the right as an absolute side", Qt::RightToLeft,
       [](QWidget& w) {
         auto* label = keyed(new QLabel(u"Anna"_s, &w), u"filled"_s);
         label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
         // The label is exactly as wide as its hint, asked for after the text and alignment are
         // set. With no room to spare, left and right are the same place, so the side cannot be a
         // fault.
         label->setFixedWidth(label->sizeHint().width());
       },
       {}},
      {"a label that asks for the end edge, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) {
         auto* label = keyed(new QLabel(u"الحزمة"_s, &w), u"caption"_s);
         label->setGeometry(0, 0, 300, 30);
         // Trailing is a relative side, the left in this window. It passes because the label asks
         // for the end edge in the way that follows the direction.
         label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
       },
       {}},
      {"the core's English, read left to right at the start edge, right-to-left window", Qt::RightToLeft,
       [](QWidget& w) {
         auto* label = keyed(new QLabel(u"«سارة» is one of the names"_s, &w), u"reason"_s);
         label->setGeometry(0, 0, 300, 30);
         // The sentence is English but its first letter is Arabic, so its direction has to be
         // told. Turning the whole label with setLayoutDirection, as in the case of «iban», would
         // also move it to the wrong edge.
         readsLeftToRight(*label);
       },
       {}},
      {"a menu's entry laid out by its first letter", Qt::LeftToRight,
       [](QWidget& w) { aMenuOf(w, u"العربية (AR)"_s); },
       {u"menu paints «العربية (AR)» rtl at the left; in its ltr window the rule gives ltr at the left"_s}},
      {"a menu's entry led by the mark of its direction", Qt::LeftToRight,
       [](QWidget& w) { aMenuOf(w, ledByItsDirection(u"العربية (AR)"_s, Qt::LeftToRight)); }, {}},
  };
  return all;
}

// Must run before a reading: until the window is shown and its events are handled, layouts have
// placed nothing and no widget has painted its text.
void showAndLayOut(QWidget& window) {
  window.show();
  // Delivers the posted layout requests first; the call after it handles what remains, such as
  // painting and the zero timer that opens a menu.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// The faults read of `window` are exactly those named, each by a piece of its
// sentence.
void theFaultsAre(const char* name, const tour::ViewLayout& read, const QStringList& expected) {
  const QStringList faults = layoutFaults(read);
  const QString said = name + u": "_s + faults.join(u"; "_s);
  // The counts are compared first, so a fault nobody expected fails the case as surely as a
  // missing one. The message carries the case's name and all the faults found.
  QVERIFY2(faults.size() == expected.size(), qPrintable(said));
  for (const QString& piece : expected) {
    // A piece may stand anywhere in a fault's sentence, so the cases can leave out coordinates and
    // other detail.
    QVERIFY2(!faults.filter(piece).isEmpty(), qPrintable(said + u" (expected "_s + piece + u')'));
  }
}

}  // namespace

// Two of the tests run the tables above, one window for each case; the other two write a window's
// reading as JSON and parse it back, so they check what a reader of the file gets.
class LayoutCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // The app's style lays out the texts of Qt's own widgets, as in the app.
  void initTestCase() { QApplication::setStyle(new AppStyle(QStyleFactory::create(u"Fusion"_s))); }

  // A text painted otherwise than the rule gives is a fault, named by its
  // key, its text and what it took; painted through the helper, it is none.
  void directionFaultsOfHandMadeWindows() {
    for (const DirectionCase& c : directionCases()) {
      // A fresh window for each case; it goes at the end of the turn and takes the widgets made in
      // it along.
      QWidget window;
      window.setLayoutDirection(c.window);
      window.resize(400, 300);
      c.build(window);
      showAndLayOut(window);
      theFaultsAre(c.name, readLayout(QString::fromLatin1(c.name), window), c.faults);
      // QVERIFY2 returns only from theFaultsAre, so the loop has to ask whether it failed and stop
      // at the first bad case.
      if (QTest::currentTestFailed()) return;
    }
  }

  // layout.json says of each keyed widget that paints a text the text, the
  // direction it was laid out in and the side it stands at, as the helper
  // applied them; further texts of one widget follow in "others".
  void layoutJsonSaysHowEachTextWasLaidOut() {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(400, 300);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(keyed(new QLabel(u"Anna Berg"_s), u"name"_s));
    column->addWidget(keyed(new QLabel(u"سارة الحربي"_s), u"arabic"_s));
    auto* button = new QButton(u"send"_s, u"Send"_s);
    // The badge is a second text painted by the same widget, which puts it under "others" rather
    // than in the main entry.
    button->setBadge(3);
    column->addWidget(button);
    column->addWidget(keyed(new QWidget(), u"quiet"_s));
    showAndLayOut(window);
    const QJsonObject read = QJsonDocument::fromJson(tour::layoutJson({readLayout(u"11-painted"_s, window)})).object();
    QMap<QString, QJsonObject> byKey;
    for (const QJsonValue widget : read[u"views"_s][0][u"widgets"_s].toArray()) {
      byKey[widget[u"key"_s].toString()] = widget.toObject();
    }
    // A field that is absent becomes an empty string here, so the comparison fails with a readable
    // difference.
    const auto laidOut = [](const QJsonObject& text) {
      return QStringList{text[u"text"_s].toString(), text[u"direction"_s].toString(), text[u"align"_s].toString()};
    };
    // Direction and side are separate answers: the name reads left to right but stands at the
    // right, the start edge of this window.
    QCOMPARE(laidOut(byKey[u"name"_s]), (QStringList{u"Anna Berg"_s, u"ltr"_s, u"right"_s}));
    QCOMPARE(laidOut(byKey[u"arabic"_s]), (QStringList{u"سارة الحربي"_s, u"rtl"_s, u"right"_s}));
    QCOMPARE(laidOut(byKey[u"send"_s]), (QStringList{u"Send"_s, u"ltr"_s, u"center"_s}));
    const QJsonArray others = byKey[u"send"_s][u"others"_s].toArray();
    // Checked before the first element is read below.
    QCOMPARE(others.size(), 1);
    QCOMPARE(laidOut(others[0].toObject()), (QStringList{u"3"_s, u"ltr"_s, u"center"_s}));
    // The field must be absent, not merely empty, for a widget that paints no text.
    QVERIFY(!byKey[u"quiet"_s].contains(u"text"_s));
  }

  // Each case names exactly its faults.
  void faultsOfHandMadeWindows() {
    for (const Case& c : cases()) {
      QWidget window;
      window.resize(c.window);
      c.build(window);
      showAndLayOut(window);
      tour::ViewLayout read = readLayout(QString::fromLatin1(c.name), window);
      // The test sets this on the finished reading. It matters only to the rule on the question
      // field: out of sight, the field is a fault in the plain state and none with a panel open.
      read.plain = c.plain;
      theFaultsAre(c.name, read, c.faults);
      if (QTest::currentTestFailed()) return;
    }
  }

  // layout.json holds every keyed widget shown, where it stands in the
  // window and what of it is in sight, and every text with no key under the
  // name the check gives it; a hidden one is left out.
  void layoutJsonOfAScrolledButton() {
    QWidget window;
    window.resize(400, 300);
    // In the window the button stands at 20 + 5, 10 + 80 = 25,90. The viewport ends at y = 110, so
    // 20 of the button's 30 px are in sight.
    aScrollArea(&window, u"scroll"_s, {20, 10, 200, 100}, 400, {5, 80, 100, 30});
    // Hidden explicitly, so showing the window does not bring it back.
    aButtonAt(&window, u"hidden"_s, {300, 10, 50, 30})->hide();
    (new QLabel(u"No key"_s, &window))->setGeometry(300, 100, 80, 30);
    showAndLayOut(window);
    const QJsonObject read = QJsonDocument::fromJson(tour::layoutJson({readLayout(u"10-scrolled"_s, window)})).object();
    const QJsonArray views = read[u"views"_s].toArray();
    QCOMPARE(views.size(), 1);
    const QJsonObject view = views[0].toObject();
    QCOMPARE(view[u"name"_s].toString(), u"10-scrolled"_s);
    QCOMPARE(view[u"window"_s].toArray(), (QJsonArray{400, 300}));
    QMap<QString, QJsonObject> byKey;
    for (const QJsonValue widget : view[u"widgets"_s].toArray()) byKey[widget[u"key"_s].toString()] = widget.toObject();
    // QMap gives its keys sorted, so the slash comes first. The label has no key around it, which
    // leaves nothing before its slash, and the scroll area appears twice, as itself and as its
    // viewport.
    QCOMPARE(byKey.keys(), (QStringList{u"/QLabel \"No key\""_s, u"in-the-scroll"_s, u"scroll"_s, u"scroll:viewport"_s}));
    // The default is true, so a missing field fails here as well; the field is written as false
    // for a text without a key and left out for a keyed widget.
    QCOMPARE(byKey[u"/QLabel \"No key\""_s][u"keyed"_s].toBool(true), false);
    QCOMPARE(byKey[u"/QLabel \"No key\""_s][u"text"_s].toString(), u"No key"_s);
    QVERIFY(!byKey[u"scroll"_s].contains(u"keyed"_s));
    const QJsonObject button = byKey[u"in-the-scroll"_s];
    QCOMPARE(button[u"class"_s].toString(), u"QPushButton"_s);
    QCOMPARE(button[u"rect"_s].toArray(), (QJsonArray{25, 90, 100, 30}));
    QCOMPARE(button[u"visible"_s].toArray(), (QJsonArray{25, 90, 100, 20}));
    // The text fits although the button is partly below the fold: fitting is about the widget's
    // own size, not about what is in sight.
    QCOMPARE(button[u"textFits"_s].toBool(), true);
    QCOMPARE(byKey[u"scroll:viewport"_s][u"visible"_s].toArray(), (QJsonArray{20, 10, 200, 100}));
  }
};

}  // namespace quillet::app

// The moc include below is needed because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(quillet::app::LayoutCheckTest)
#include "layout_check_test.moc"
