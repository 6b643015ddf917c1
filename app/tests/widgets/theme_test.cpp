// The app's look before any widget draws its own: Fusion, the palette's
// colours, the one style sheet (which Qt must read without complaint) and
// DejaVu Sans from the resources as the application font.
#include "widgets/theme/q_theme.h"

#include "core/app_font.h"
#include "core/palette.h"
#include "recorded_painting.h"
#include "widgets/bits/plain_label.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

QColor translucentBlue() {
  QColor blue = QColor::fromRgba(Qc::link);
  blue.setAlpha(102);
  return blue;
}

}  // namespace

class ThemeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

  void thePaletteSpeaksTheAppsColours() {
    const QPalette palette = qTheme().palette;
    struct Case {
      QPalette::ColorGroup group;
      QPalette::ColorRole role;
      QColor colour;
    };
    const std::vector<Case> cases{
        {QPalette::Active, QPalette::Window, QColor::fromRgba(Qc::page)},
        {QPalette::Inactive, QPalette::Window, QColor::fromRgba(Qc::page)},
        {QPalette::Active, QPalette::WindowText, QColor::fromRgba(Qc::ink)},
        {QPalette::Active, QPalette::Text, QColor::fromRgba(Qc::ink)},
        {QPalette::Active, QPalette::Base, QColor::fromRgba(Qc::white)},
        {QPalette::Active, QPalette::Highlight, translucentBlue()},
        {QPalette::Inactive, QPalette::Highlight, translucentBlue()},
        {QPalette::Active, QPalette::HighlightedText, QColor::fromRgba(Qc::ink)},
        {QPalette::Active, QPalette::Link, QColor::fromRgba(Qc::link)},
        {QPalette::Active, QPalette::PlaceholderText, QColor::fromRgba(Qc::caption)},
        {QPalette::Disabled, QPalette::Text, QColor::fromRgba(Qc::caption)},
        {QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(Qc::caption)},
    };
    for (const Case& c : cases) {
      const QColor colour = palette.color(c.group, c.role);
      QVERIFY2(colour == c.colour, qPrintable(u"group %1, role %2: %3"_s.arg(c.group).arg(c.role).arg(
                                       colour.name(QColor::HexArgb))));
    }
  }

  void appliedToTheApplication() {
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const Theme theme = qTheme();
    // A style sheet wraps the style in one of Qt's own; without it the
    // style shows its name.
    Theme withoutSheet = theme;
    withoutSheet.styleSheet.clear();
    applyTheme(application, withoutSheet);
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    QVERIFY(style != nullptr);
    QCOMPARE(style->baseStyle()->name(), u"fusion"_s);
    applyTheme(application, theme);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor::fromRgba(Qc::page));
    QVERIFY(!appFontFamily().isEmpty());
    QCOMPARE(QApplication::font().family(), u"DejaVu Sans"_s);
    QCOMPARE(QApplication::font().family(), appFontFamily());
    // 14 logical pixels.
    QCOMPARE(QApplication::font().pointSizeF(), 10.5);
    // A character the font lacks is drawn from another rather than left out.
    QVERIFY(!(QApplication::font().styleStrategy() & QFont::NoFontMerging));
    QCOMPARE(application.styleSheet(), theme.styleSheet);

    // The style sheet reaches a text entry: it selects in the translucent
    // blue, and the text stays in ink.
    QLineEdit entry(u"selected"_s);
    entry.ensurePolished();
    QCOMPARE(entry.palette().color(QPalette::Highlight), translucentBlue());
    QCOMPARE(entry.palette().color(QPalette::HighlightedText), QColor::fromRgba(Qc::ink));
    application.setStyleSheet(QString());
  }

  // A wrapped label draws every line inside itself, in the app's style and
  // font: a right-to-left line that breaks before a space keeps its last
  // letter; and it takes the lines and the height Qt measures for it.
  void aWrappedLabelDrawsItsLinesInside() {
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const Theme theme = qTheme();
    applyTheme(application, theme);
    const QString arabic = u"يقرؤه Q بعادات تلك اللغة: كيف يُحيّا الناس، وكيف يُكتب اسم الشركة، وكيف يبدو رقم "
                           u"العميل. هذه لغة الجلسة من الآن فصاعداً، ولن تُسأل عنها مرّة أخرى فيها."_s;
    const QString english = u"Your names live in one encrypted vault file. It holds your people and their "
                            u"values, encrypted with a passphrase that never leaves this device."_s;
    struct Case {
      const char* name;
      QString text;
      Qt::LayoutDirection direction;
      Qt::Alignment alignment;
      int width;
    };
    const Case cases[] = {
        {"right to left, a line breaking before a space", arabic, Qt::RightToLeft, Qt::AlignLeading, 420},
        {"right to left, another width", arabic, Qt::RightToLeft, Qt::AlignLeading, 300},
        {"left to right, against the right edge", english, Qt::LeftToRight, Qt::AlignRight, 300},
        {"left to right, from the left edge", english, Qt::LeftToRight, Qt::AlignLeading, 300},
    };
    for (const Case& c : cases) {
      QLabel label(c.text);
      label.setWordWrap(true);
      label.setLayoutDirection(c.direction);
      label.setAlignment(c.alignment | Qt::AlignVCenter);
      label.ensurePolished();
      label.resize(c.width, label.heightForWidth(c.width));
      testing::RecordedPainting device(label.size(), label.logicalDpiY());
      label.render(&device, QPoint(), QRegion(), {});
      QVERIFY2(!device.drawn().empty(), c.name);
      const QRectF inside = QRectF(label.rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
      for (const auto& drawn : device.drawn()) {
        if (drawn.text.trimmed().isEmpty()) continue;
        QVERIFY2(drawn.box.left() >= inside.left() && drawn.box.right() <= inside.right() &&
                     drawn.box.top() >= inside.top() && drawn.box.bottom() <= inside.bottom(),
                 qPrintable(QStringLiteral("%1: \"%2\" drawn at %3..%4 of %5")
                                .arg(QString::fromLatin1(c.name), drawn.text)
                                .arg(drawn.box.left())
                                .arg(drawn.box.right())
                                .arg(c.width)));
      }
    }
    application.setStyleSheet(QString());
  }

  // A label lays its text out in its window's direction, not in that of its
  // first letter: "Tab يأخذها" in a right-to-left window keeps "Tab" at its
  // start, at the right, selectable or not. A sentence of the core's stays a
  // left-to-right paragraph there, its quoted name and its stop where the
  // sentence has them, even when the name is Arabic, and stands at the
  // window's start (right) edge; a number alone keeps its groups in order,
  // and stands at the right as every label of the window does.
  void aLabelReadsInTheWindowsDirection() {
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    applyTheme(application, qTheme());
    const QString core = u"is one of the given names and «Peter»."_s;
    const QString coreOnArabic = u"is one of the given names and «سارة»."_s;
    enum class Label { plain, wrapped, selectable, theCores, theCoresSelectable };
    struct Case {
      const char* name;
      QString text;
      Qt::LayoutDirection window;
      Label label;
      QStringList leftToRight;  // the runs as drawn, from the left
    };
    const Case cases[] = {
        {"Latin first, right-to-left window", u"Tab يأخذها"_s, Qt::RightToLeft, Label::plain,
         {u"يأخذها"_s, u"Tab"_s}},
        {"Latin first, right-to-left window, wrapped", u"Tab يأخذها"_s, Qt::RightToLeft, Label::wrapped,
         {u"يأخذها"_s, u"Tab"_s}},
        {"Latin first, right-to-left window, selectable", u"Quillet من تلقاء نفسه"_s, Qt::RightToLeft,
         Label::selectable, {u"من تلقاء نفسه"_s, u"Quillet"_s}},
        {"Latin first, left-to-right window", u"Tab يأخذها"_s, Qt::LeftToRight, Label::plain,
         {u"Tab"_s, u"يأخذها"_s}},
        {"Arabic first, left-to-right window", u"يأخذها Tab"_s, Qt::LeftToRight, Label::plain,
         {u"يأخذها"_s, u"Tab"_s}},
        {"a number alone, right-to-left window", u"0171 2345678"_s, Qt::RightToLeft, Label::plain,
         {u"0171 2345678"_s}},
        {"the core's sentence, right-to-left window", core, Qt::RightToLeft, Label::theCores, {core}},
        {"the core's sentence on an Arabic name, right-to-left window", coreOnArabic, Qt::RightToLeft,
         Label::theCores, {coreOnArabic}},
        {"the core's sentence on an Arabic name, right-to-left window, selectable", coreOnArabic, Qt::RightToLeft,
         Label::theCoresSelectable, {coreOnArabic}},
        {"the core's sentence, left-to-right window", core, Qt::LeftToRight, Label::theCores, {core}},
    };
    for (const Case& c : cases) {
      QWidget window;
      window.setLayoutDirection(c.window);
      QLabel* label = c.label == Label::wrapped
                          ? wrappedLabel(c.text, QApplication::font(), Qc::ink)
                          : plainLabel(c.text, QApplication::font(), QColor::fromRgba(Qc::ink));
      if (c.label == Label::theCores || c.label == Label::theCoresSelectable) asTheCoreWroteIt(*label);
      if (c.label == Label::selectable || c.label == Label::theCoresSelectable) {
        selectableText(*label, Qt::TextSelectableByMouse);
      }
      label->setParent(&window);
      window.resize(600, 80);
      window.ensurePolished();
      label->ensurePolished();
      label->resize(600, label->sizeHint().height());
      testing::RecordedPainting device(label->size(), label->logicalDpiY());
      label->render(&device, QPoint(), QRegion(), {});
      std::vector<testing::RecordedPainting::Drawn> runs;
      for (const auto& drawn : device.drawn()) {
        if (!drawn.text.trimmed().isEmpty()) runs.push_back(drawn);
      }
      std::ranges::sort(runs, {}, [](const auto& drawn) { return drawn.box.left(); });
      // Runs split where Qt likes; the blanks between them are not drawn.
      const auto unspaced = [](QString text) { return text.remove(u' '); };
      QStringList shown;
      for (const auto& run : runs) shown << run.text;
      QVERIFY2(unspaced(shown.join(QString())) == unspaced(c.leftToRight.join(QString())),
               qPrintable(QString::fromLatin1(c.name) + u": "_s + shown.join(u" | "_s)));
      // It stands at the window's start edge, the core's sentence too.
      QVERIFY2(!runs.empty(), c.name);
      QVERIFY2(label->layoutDirection() == c.window, c.name);
      const bool fromTheRight = c.window == Qt::RightToLeft;
      const qreal start = fromTheRight ? label->width() - runs.back().box.right() : runs.front().box.left();
      QVERIFY2(start >= -0.5 && start < 8, qPrintable(QString::fromLatin1(c.name) + u": "_s + QString::number(start)));
    }
    application.setStyleSheet(QString());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ThemeTest)
#include "theme_test.moc"
