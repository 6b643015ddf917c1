// The app's look before any widget draws its own: Fusion, the palette's
// colours, the one style sheet (which Qt must read without complaint) and
// DejaVu Sans from the resources as the application font.
#include "widgets/theme/q_theme.h"

#include "core/app_font.h"
#include "core/palette.h"

#include <QApplication>
#include <QLineEdit>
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
    QCOMPARE(QApplication::style()->name(), u"fusion"_s);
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
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ThemeTest)
#include "theme_test.moc"
