#include "core/protected_pdf/embedded_font.h"

#include "core/app_font.h"

namespace quillet::app::protected_pdf {

std::expected<QFont, QString> embeddedFont(qreal points) {
  const QString family = appFontFamily();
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
