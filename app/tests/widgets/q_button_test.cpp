// The app's one button: its four looks, the disabled button that is faded,
// takes no click or key and shows its hint, a short hint that leaves the
// label whole, the keys that press it, and a button of several labels that
// keeps the width of the widest.
#include "widgets/bits/q_button.h"

#include "controls_support.h"
#include "core/palette.h"
#include "recorded_painting.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// The colour the body shows left of its label, painted over white.
QColor bodyColour(QButton& button) {
  button.resize(button.sizeHint());
  QImage image(button.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image.pixelColor(6, button.height() / 2);
}

QStringList textsPainted(QButton& button) {
  testing::RecordedPainting device(button.size());
  button.render(&device);
  return device.texts();
}

// `colour` at 75 % over white.
QColor faded(QRgb colour) {
  const QColor c = QColor::fromRgba(colour);
  const auto mix = [](int v) { return qRound(v * 0.75 + 255 * 0.25); };
  return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

}  // namespace

class QButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void theFourLooks() {
    struct Case {
      const char* name;
      bool filled;
      bool enabled;
      QColor fill;
    };
    const Case cases[] = {
        {"filled, enabled: the colour", true, true, QColor::fromRgba(Qc::accent)},
        {"filled, disabled: grey, faded", true, false, faded(Qc::hairline)},
        {"plain, enabled: white", false, true, QColor(Qt::white)},
        {"plain, disabled: the page, faded", false, false, faded(Qc::page)},
    };
    for (const Case& c : cases) {
      QButton button(u"b"_s, u"Protect"_s);
      button.setFilled(c.filled);
      button.setEnabled(c.enabled);
      const QColor seen = bodyColour(button);
      QVERIFY2(near(seen, c.fill), qPrintable(QString::fromLatin1(c.name) + u": "_s + seen.name()));
    }
    QButton blue(u"b"_s, u"Send"_s);
    blue.setFilled(true);
    blue.setColour(QColor::fromRgba(Qc::link));
    QVERIFY(near(bodyColour(blue), QColor::fromRgba(Qc::link)));
  }

  void aDisabledButtonShowsItsHintAndTakesNothing() {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QButton(u"before"_s, u"Before"_s);
    auto* button = new QButton(u"send"_s, u"Send"_s);
    button->setHint(u"Answer the waiting words first"_s);
    button->setEnabled(false);
    column->addWidget(before);
    column->addWidget(button);
    window.resize(600, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QVERIFY(button->showsHint());
    QVERIFY(textsPainted(*button).join(u' ').contains(u"Answer the waiting words first"_s));
    QCOMPARE(button->accessibleDescription(), u"Answer the waiting words first"_s);
    QVERIFY(button->sizeHint().width() > QButton(u"x"_s, u"Send"_s).sizeHint().width());

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, button->height() / 2));
    before->setFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(!button->hasFocus());
    button->setFocus();
    QVERIFY(!button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 0);
  }

  void anEnabledButtonNeverShowsItsHint() {
    QButton button(u"send"_s, u"Send"_s);
    button.setHint(u"Answer the waiting words first"_s);
    button.resize(button.sizeHint());
    QVERIFY(!button.showsHint());
    QVERIFY(!textsPainted(button).join(u' ').contains(u"Answer"_s));
    QVERIFY(button.accessibleDescription().isEmpty());
    button.setEnabled(false);
    QVERIFY(button.showsHint());
    button.setEnabled(true);
    QVERIFY(!button.showsHint());
  }

  void spaceEnterAndAClickPressIt() {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new QButton(u"find"_s, u"Find"_s);
    column->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
    QTest::keyClick(button, Qt::Key_Return);
    QTRY_COMPARE(clicked.count(), 2);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(clicked.count(), 3);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(clicked.count(), 4);
  }

  void theBadgeFollowsTheLabel() {
    QButton button(u"skip"_s, u"Skip all"_s);
    button.setBadge(12);
    button.resize(button.sizeHint());
    QCOMPARE(textsPainted(button).join(u' '), u"Skip all 12"_s);
    const int withBadge = button.sizeHint().width();
    button.setBadge(std::nullopt);
    QVERIFY(button.sizeHint().width() < withBadge);
  }

  void aNarrowRowWrapsTheLabel() {
    QButton button(u"long"_s, u"Protect this column in the 12 held lines"_s);
    const int wide = button.heightForWidth(button.sizeHint().width());
    QCOMPARE(wide, QButton(u"find"_s, u"Find"_s).sizeHint().height());  // one line at its natural width
    const int narrow = button.heightForWidth(button.minimumSizeHint().width());
    QVERIFY(narrow > wide);
    QVERIFY(button.minimumSizeHint().width() < button.sizeHint().width());
  }

  // A compact button is as wide as a plain one and lower, on one line and
  // wrapped in a narrow row alike.
  void aCompactButtonIsLower() {
    for (const QString& label : {u"Find"_s, u"Protect this column in the 12 held lines"_s}) {
      QButton plain(u"plain"_s, label);
      QButton compact(u"compact"_s, label);
      compact.setCompact(true);
      QCOMPARE(compact.sizeHint().width(), plain.sizeHint().width());
      QVERIFY2(compact.sizeHint().height() < plain.sizeHint().height(), qPrintable(label));
      const int narrow = plain.minimumSizeHint().width();
      QVERIFY2(compact.heightForWidth(narrow) < plain.heightForWidth(narrow), qPrintable(label));
      QVERIFY2(compact.heightForWidth(narrow) >= compact.sizeHint().height(), qPrintable(label));
    }
    QButton wrapping(u"long"_s, u"Protect this column in the 12 held lines"_s);
    wrapping.setCompact(true);
    QVERIFY(wrapping.heightForWidth(wrapping.minimumSizeHint().width()) > wrapping.sizeHint().height());
  }

  // A hint shorter than the room a hint is given at the least keeps only
  // its own line: at the width the button asks for, a label of two words
  // stays on one line beside it, in either script.
  void aShortHintLeavesTheLabelOnOneLine() {
    const std::pair<QString, QString> cases[] = {{u"Show tokens"_s, u"Nothing to undo"_s},
                                                 {u"اعرض الرموز"_s, u"لا شيء محميّ بعد"_s}};
    for (const auto& [label, hint] : cases) {
      const int oneLine = QButton(u"plain"_s, label).sizeHint().height();
      QButton button(u"hinted"_s, label);
      button.setHint(hint);
      button.setEnabled(false);
      QVERIFY(button.showsHint());
      QVERIFY2(button.heightForWidth(button.sizeHint().width()) == oneLine, qPrintable(label));
      QVERIFY2(button.minimumSizeHint().width() <= button.sizeHint().width(), qPrintable(label));
    }
  }

  // At its natural width a short label stays on one line, in any script and
  // either direction: the width it asks for is the width its laid-out line
  // takes (joined Arabic letters measured a pixel short and wrapped).
  void aShortLabelStaysOnOneLine() {
    const int oneLine = QButton(u"find"_s, u"Find"_s).sizeHint().height();
    for (const QString& label : {u"Create the vault"_s, u"أنشئ الخزنة"_s, u"Créer le coffre"_s, u"احفظ"_s}) {
      for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const QByteArray context = label.toUtf8() + (direction == Qt::RightToLeft ? " right to left" : " left to right");
        QButton button(u"create"_s, label);
        button.setLayoutDirection(direction);
        QVERIFY2(button.sizeHint().height() == oneLine, context.constData());
        QVERIFY2(button.heightForWidth(button.sizeHint().width()) == oneLine, context.constData());
      }
    }
  }

  // A button that changes its label under the pointer keeps one width, the
  // widest label's, in either direction; wrapped in a narrow row too.
  void itKeepsTheWidthOfItsWidestLabel() {
    struct Case {
      const char* name;
      QString first, then;
      Glyph glyph;
      Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {"copied, English", u"Copy Protected"_s, u"Copied"_s, Glyph::copy, Qt::LeftToRight},
        {"copied, Arabic", u"انسخ المحميّ"_s, u"تمّ النسخ"_s, Glyph::copy, Qt::RightToLeft},
        {"saving, English", u"Save as PDF"_s, u"Saving…"_s, Glyph::document, Qt::LeftToRight},
        {"saving, Arabic", u"احفظ كملفّ PDF"_s, u"جارٍ الحفظ…"_s, Glyph::document, Qt::RightToLeft},
    };
    for (const Case& c : cases) {
      QButton button(u"b"_s, c.first);
      button.setGlyph(c.glyph);
      button.setLayoutDirection(c.direction);
      button.setLabelsItTakes({c.first, c.then});
      const QSize wide = button.sizeHint();
      const int narrow = button.minimumSizeHint().width();
      button.setLabel(c.then);
      QVERIFY2(button.sizeHint() == wide, c.name);
      QVERIFY2(button.minimumSizeHint().width() == narrow, c.name);
      // Room for either label alone.
      for (const QString& label : {c.first, c.then}) {
        QButton alone(u"alone"_s, label);
        alone.setGlyph(c.glyph);
        QVERIFY2(wide.width() >= alone.sizeHint().width(), c.name);
        QVERIFY2(button.heightForWidth(wide.width()) == alone.heightForWidth(alone.sizeHint().width()), c.name);
      }
    }
  }

  void itsNameIsItsLabelOrItsTooltip() {
    QButton labelled(u"protect"_s, u"Protect"_s);
    QButton iconOnly(u"copy"_s, QString());
    iconOnly.setGlyph(Glyph::copy);
    iconOnly.setToolTip(u"Copy report"_s);
    for (QButton* button : {&labelled, &iconOnly}) {
      QCOMPARE(testing::controlsBreakingTheRule(*button), QStringList());
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(&iconOnly)->text(QAccessible::Name), u"Copy report"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(&labelled)->text(QAccessible::Name), u"Protect"_s);
    labelled.setLabel(u"Protected"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(&labelled)->text(QAccessible::Name), u"Protected"_s);
    QCOMPARE(labelled.objectName(), u"protect"_s);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::QButtonTest)
#include "q_button_test.moc"
