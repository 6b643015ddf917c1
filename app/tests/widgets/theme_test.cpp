// The app's look before any widget draws its own: Fusion, the palette's
// colours, the one style sheet (which Qt must read without complaint) and
// DejaVu Sans from the resources as the application font.
#include "widgets/theme/q_theme.h"

#include "core/app_font.h"
#include "core/palette.h"
#include "recorded_painting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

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
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ThemeTest)
#include "theme_test.moc"
