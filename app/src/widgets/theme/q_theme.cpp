#include "widgets/theme/q_theme.h"

#include "core/app_font.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/theme/app_style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace quillet::app {

namespace {

QColor colour(QRgb rgba) { return QColor::fromRgba(rgba); }

// The selection lets the text under it show through.
QColor selection() {
  QColor colour = QColor::fromRgba(Qc::link);
  colour.setAlphaF(0.4f);
  return colour;
}

QPalette palette() {
  // Bevels and frames derived from the button and page colours, then the
  // roles the app names itself.
  QPalette palette(colour(Qc::white), colour(Qc::page));
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, colour(Qc::page));
    palette.setColor(group, QPalette::Base, colour(Qc::white));
    palette.setColor(group, QPalette::AlternateBase, colour(Qc::fillWarm));
    palette.setColor(group, QPalette::Button, colour(Qc::white));
    palette.setColor(group, QPalette::Highlight, selection());
    palette.setColor(group, QPalette::HighlightedText, colour(Qc::ink));
    palette.setColor(group, QPalette::Link, colour(Qc::link));
    palette.setColor(group, QPalette::LinkVisited, colour(Qc::link));
    palette.setColor(group, QPalette::PlaceholderText, colour(Qc::caption));
    palette.setColor(group, QPalette::ToolTipBase, colour(Qc::white));
    palette.setColor(group, QPalette::ToolTipText, colour(Qc::ink));
    const bool disabled = group == QPalette::Disabled;
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, colour(disabled ? Qc::caption : Qc::ink));
  }
  return palette;
}

QString css(QRgb rgba) { return colour(rgba).name(QColor::HexRgb); }

// What the palette cannot say: dialogs and tooltips framed in the app's
// hairline, text entries selecting in the translucent blue whatever their
// own palette, and the bullet of a hidden passphrase.
QString styleSheet() {
  const QColor blue = selection();
  const QString selected = QStringLiteral("rgba(%1, %2, %3, %4%)")
                               .arg(blue.red())
                               .arg(blue.green())
                               .arg(blue.blue())
                               .arg(qRound(blue.alphaF() * 100));
  return QStringLiteral(
             "QDialog { background-color: %1; }\n"
             "QToolTip { color: %2; background-color: %3; border: 1px solid %4; padding: 4px; }\n"
             "QLineEdit, QTextEdit, QPlainTextEdit, QAbstractItemView"
             " { selection-background-color: %5; selection-color: %2; }\n"
             // A hidden passphrase shows one bullet (U+2022) per character.
             "QLineEdit { lineedit-password-character: 8226; }\n")
      .arg(css(Qc::page), css(Qc::ink), css(Qc::white), css(Qc::hairline), selected);
}

// DejaVu Sans at the body size; a character it lacks comes from another font.
QFont font() {
  QFont font = fontOfSize(14);
  const QString family = appFontFamily();
  if (!family.isEmpty()) font.setFamily(family);
  return font;
}

}  // namespace

Theme qTheme() { return Theme{QStringLiteral("Fusion"), palette(), styleSheet(), font()}; }

void applyTheme(QApplication& application, const Theme& theme) {
  if (QStyle* style = QStyleFactory::create(theme.style)) application.setStyle(new AppStyle(style));
  application.setPalette(theme.palette);
  application.setFont(theme.font);
  application.setStyleSheet(theme.styleSheet);
}

}  // namespace quillet::app
