#include "core/protected_pdf/embedded_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillet::app::protected_pdf {

namespace {

const QString kFontAsset = QStringLiteral(":/assets/fonts/DejaVuSans.ttf");

// The family the font database gave the asset, or empty when it refused it.
QString loadedFamily() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(kFontAsset);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

}  // namespace

std::expected<QFont, QString> embeddedFont(qreal points) {
  const QString family = loadedFamily();
  if (family.isEmpty()) return std::unexpected(QStringLiteral("its font could not be loaded"));
  QFont font(family);
  font.setPointSizeF(points);
  // A missing glyph stays missing rather than pull another font into the file;
  // unhinted advances place glyphs as the outlines are drawn.
  font.setStyleStrategy(QFont::NoFontMerging);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

}  // namespace quillet::app::protected_pdf
