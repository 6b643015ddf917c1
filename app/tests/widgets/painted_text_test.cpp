// Every widget that paints its own text, and every label, lays it out
// through the one paint helper: at the side its window's direction gives,
// a Latin text in a right-to-left window at the right too, and in the
// direction the label rule gives, a text with no letter of the window's
// direction in its own. Read twice: as the helper noted it, and as drawn.
// A label that lays its text out through a document, once painted and left
// alone, paints no more.
#include "widgets/bits/painted_text.h"

#include "core/messages.h"
#include "core/palette.h"
#include "recorded_painting.h"
#include "screens/settings/settings_blocks.h"
#include "screens/top_bar/fact.h"
#include "screens/vault/vault_bits.h"
#include "support/sentences.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/head_chip.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/theme/q_theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

constexpr Qt::LayoutDirection ltr = Qt::LeftToRight;
constexpr Qt::LayoutDirection rtl = Qt::RightToLeft;

// A text without the marks that draw nothing and without an ellipsis, its
// blanks single.
QString bare(QString text) {
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Format || c.unicode() == 0x2026; });
  return text.simplified();
}

struct Made {
  QWidget* widget;
  // The text of the note the case is about: the widget's own text unless
  // it paints more than one.
  QString noted;
};

struct Case {
  const char* widget;
  std::function<Made(const QString& text)> make;
  QString text;
  Qt::LayoutDirection window;
  Qt::LayoutDirection reads;
  Qt::Alignment side;
  // Pieces of the text from the left as drawn, when its order is at stake.
  QStringList fromTheLeft = {};
};

Made roomPick(const QString& text) { return {new RoomPick(u"pick"_s, text, false), text}; }
Made linkText(const QString& text) { return {new LinkText(u"link"_s, text, Qc::link), text}; }
Made qButton(const QString& text) { return {new QButton(u"button"_s, text), text}; }
Made vaultPick(const QString& text) { return {new Pick(u"pick"_s, text), text}; }
Made elidingLabel(const QString& text) { return {new ElidingLabel(text), text}; }
Made plain(const QString& text) { return {plainLabel(text, QApplication::font(), QColor::fromRgba(Qc::ink)), text}; }
Made headChip(const QString& text) {
  auto* chip = new HeadChip(u"chip"_s);
  chip->setLabel(text);
  return {chip, text};
}
Made factValue(const QString& text) {
  auto* fact = new Fact(u"fact"_s, u"Pack"_s);
  fact->setValue(text);
  return {fact, text};
}
Made selectable(const QString& text) {
  QLabel* label = plainLabel(text, QApplication::font(), QColor::fromRgba(Qc::ink));
  selectableText(*label, Qt::TextSelectableByMouse);
  return {label, text};
}
// A kept document as the sessions room writes it: the core's label, the
// user's name and the places, in Arabic.
Made keptDocument(const QString& name) {
  const AppLocalizations arabic = testing::catalogueOf(u"ar"_s);
  const LinkText::AroundAName text{messages::asTheyWroteIt(u"doc13"_s) + u" · "_s, name,
                                   u" · "_s + arabic.protectedPlacesCount(5)};
  auto* link = new LinkText(u"kept"_s, text, Qc::link);
  return {link, link->text()};
}

// A rich label that wraps, built as the acts bar builds its sentence about a
// protected word: the token in a span of its own.
Made richWrapped(const QString& text) {
  auto* label = new QLabel();
  label->setTextFormat(Qt::RichText);
  documentInTheLabelsDirection(*label);
  label->setWordWrap(true);
  label->setText(text.toHtmlEscaped() + u" <span style=\"font-weight:600\">__Q_7A1C_PERSON_4F2B__</span>."_s);
  return {label, text};
}

// Counts the paint events a widget takes.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

QString sideName(Qt::Alignment side) {
  if (side & Qt::AlignHCenter) return u"centre"_s;
  return (side & Qt::AlignRight) ? u"right"_s : u"left"_s;
}

}  // namespace

class PaintedTextTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Labels are laid out by the app's style.
    applyTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), qTheme());
  }

  void eachPaintedTextTakesTheWindowsSideAndTheRulesDirection() {
    const Case cases[] = {
        {"RoomPick", roomPick, u"العربية (AR)"_s, ltr, ltr, Qt::AlignHCenter, {u"العربية"_s, u"AR"_s}},
        {"RoomPick", roomPick, u"Deutsch (DE)"_s, rtl, ltr, Qt::AlignHCenter},
        {"RoomPick", roomPick, u"العربية (AR)"_s, rtl, rtl, Qt::AlignHCenter, {u"AR"_s, u"العربية"_s}},
        {"LinkText", linkText, u"Session 7"_s, rtl, ltr, Qt::AlignRight},
        {"LinkText", linkText, u"جلسة 7"_s, ltr, rtl, Qt::AlignLeft},
        {"LinkText", linkText, u"Session 7"_s, ltr, ltr, Qt::AlignLeft},
        {"LinkText of a kept document", keptDocument, u"note.txt"_s, rtl, rtl, Qt::AlignRight,
         {u"المواضع"_s, u"note.txt"_s, u"doc13"_s}},
        {"QButton", qButton, u"Tab يأخذها"_s, rtl, rtl, Qt::AlignHCenter, {u"يأخذها"_s, u"Tab"_s}},
        {"QButton", qButton, u"Copy Protected"_s, rtl, ltr, Qt::AlignHCenter},
        {"HeadChip", headChip, u"Session 4"_s, rtl, ltr, Qt::AlignRight},
        {"HeadChip", headChip, u"جلسة 4"_s, ltr, rtl, Qt::AlignLeft},
        {"Fact", factValue, u"English"_s, rtl, ltr, Qt::AlignLeft},
        {"Fact", factValue, u"العربية"_s, ltr, rtl, Qt::AlignRight},
        {"Pick", vaultPick, u"Nordstern"_s, rtl, ltr, Qt::AlignHCenter},
        {"ElidingLabel", elidingLabel, u"0171 2345678"_s, rtl, ltr, Qt::AlignRight},
        {"ElidingLabel", elidingLabel, u"Tab يأخذها"_s, rtl, rtl, Qt::AlignRight, {u"يأخذها"_s, u"Tab"_s}},
        {"QLabel", plain, u"Anna Berg"_s, rtl, ltr, Qt::AlignRight},
        {"QLabel", plain, u"سارة الحربي"_s, ltr, rtl, Qt::AlignLeft},
        {"QLabel, selectable", selectable, u"Quillet من تلقاء نفسه"_s, rtl, rtl, Qt::AlignRight,
         {u"من تلقاء نفسه"_s, u"Quillet"_s}},
        {"QLabel, selectable", selectable, u"0171 2345678"_s, rtl, ltr, Qt::AlignRight},
    };
    for (const Case& c : cases) {
      const QString what = u"%1 «%2» in a %3 window"_s.arg(QString::fromLatin1(c.widget), c.text,
                                                           c.window == rtl ? u"right-to-left"_s : u"left-to-right"_s);
      QWidget window;
      window.setLayoutDirection(c.window);
      const Made made = c.make(c.text);
      QWidget& widget = *made.widget;
      widget.setParent(&window);
      window.resize(480, 120);
      widget.ensurePolished();
      // Wider than its text, so that the side it stands at shows.
      widget.resize(420, std::max(widget.sizeHint().height(), widget.heightForWidth(420)));
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));

      const quint64 before = lastPaintedSerial();
      quillet::testing::RecordedPainting device(widget.size(), widget.logicalDpiY());
      widget.render(&device, QPoint(), QRegion(), {});

      // As the helper noted it.
      const std::vector<PaintedText> notes = paintedOn(widget, before);
      const auto note = std::ranges::find(notes, made.noted, &PaintedText::text);
      QVERIFY2(note != notes.end(), qPrintable(what + u": not laid out by the helper"_s));
      QVERIFY2(note->layout.direction == c.reads,
               qPrintable(what + u": read "_s + (note->layout.direction == rtl ? u"rtl"_s : u"ltr"_s)));
      QVERIFY2((note->layout.horizontal & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) == c.side,
               qPrintable(what + u": at the "_s + sideName(note->layout.horizontal)));

      // As drawn: where its pieces stand, from the left.
      std::vector<quillet::testing::RecordedPainting::Drawn> drawn;
      for (const auto& item : device.drawn()) {
        if (!bare(item.text).isEmpty() && bare(made.noted).contains(bare(item.text))) drawn.push_back(item);
      }
      QVERIFY2(!drawn.empty(), qPrintable(what + u": nothing drawn"_s));
      qreal left = widget.width();
      qreal right = 0;
      for (const auto& item : drawn) {
        left = std::min(left, item.box.left());
        right = std::max(right, item.box.right());
      }
      // Nearer the side it is set at than the other.
      const QString span = u": drawn from %1 to %2 of %3"_s.arg(left).arg(right).arg(widget.width());
      if (c.side == Qt::AlignRight) QVERIFY2(widget.width() - right < left, qPrintable(what + span));
      if (c.side == Qt::AlignLeft) QVERIFY2(left < widget.width() - right, qPrintable(what + span));
      qreal before_ = -1;
      for (const QString& piece : c.fromTheLeft) {
        const auto at = std::ranges::find_if(drawn, [&](const auto& item) { return bare(item.text).contains(bare(piece)); });
        QVERIFY2(at != drawn.end(), qPrintable(what + u": «"_s + piece + u"» not drawn alone"_s));
        QVERIFY2(at->box.center().x() > before_, qPrintable(what + u": «"_s + piece + u"» out of order"_s));
        before_ = at->box.center().x();
      }
    }
  }

  // A widget once painted and left alone paints no more: a label that lays
  // its document out while it paints must not ask for the next paint, or
  // the window never rests. Counted in turns of the event loop, not in time.
  void aLabelLeftAlonePaintsNoMore() {
    struct Case {
      const char* name;
      std::function<Made(const QString& text)> make;
      QString text;
      Qt::LayoutDirection window;
    };
    const Case cases[] = {
        {"a selectable plain label", selectable, u"Already protected as __Q_7A1C_PERSON_4F2B__."_s, ltr},
        {"a selectable plain label, right to left", selectable, u"محمي من قبل باسم __Q_7A1C_PERSON_4F2B__."_s, rtl},
        {"a rich wrapped label", richWrapped, u"Already protected as"_s, ltr},
        {"a rich wrapped label, right to left", richWrapped, u"محمي من قبل باسم"_s, rtl},
    };
    for (const Case& c : cases) {
      QWidget window;
      window.setLayoutDirection(c.window);
      auto* column = new QVBoxLayout(&window);
      QWidget* label = c.make(c.text).widget;
      column->addWidget(label);
      window.resize(320, 120);
      window.show();
      QVERIFY2(QTest::qWaitForWindowExposed(&window), c.name);
      // What showing it left to do.
      QCoreApplication::processEvents();
      const PaintCount count(*label);
      for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
      QVERIFY2(count.paints == 0, qPrintable(u"%1: painted %2 times"_s.arg(QString::fromLatin1(c.name)).arg(count.paints)));
      // Still painted when asked.
      label->update();
      QTRY_VERIFY2(count.paints > 0, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::PaintedTextTest)
#include "painted_text_test.moc"
