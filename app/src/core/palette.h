// The colours the screens share, named by the role they play, and the one
// panel decoration. Colour carries meaning only through these roles: the
// accent marks what the program protected and the way towards sending, blue
// what the vault knows, brown what waits for the user's word, grey captions
// and the Original side.
#pragma once

#include <QColor>
#include <QRectF>
#include <QRgb>

class QPainter;

namespace quillet::app {

namespace Qc {

inline constexpr QRgb page = 0xFFF6F4EF;          // page background, the theme's surface
inline constexpr QRgb accent = 0xFFA85422;        // seed of the scheme; switches, icon buttons
inline constexpr QRgb ink = 0xFF17181B;           // main text and headings
inline constexpr QRgb secondary = 0xFF4E545A;     // secondary text
inline constexpr QRgb body = 0xFF5E6469;          // body and help text, icons
inline constexpr QRgb caption = 0xFF8A8F95;       // captions, muted icons
inline constexpr QRgb link = 0xFF1F5C97;          // links, text cursor, selection; the vault's blue
inline constexpr QRgb restored = 0xFF8F4318;      // restored or marked values …
inline constexpr QRgb restoredFill = 0xFFF7E7DA;  // … on this light fill
inline constexpr QRgb warning = 0xFF7A5A2C;       // warnings, values that could not be restored
inline constexpr QRgb confirmation = 0xFF2E6B4F;  // confirmations, highlighted items
inline constexpr QRgb hairline = 0xFFE4E0D6;      // hairlines and the default panel edge
inline constexpr QRgb edgeLight = 0xFFEDE7DA;
inline constexpr QRgb edgeWarm = 0xFFE0BFA5;
inline constexpr QRgb brown = 0xFFC08149;         // what waits for the user's word
inline constexpr QRgb fillWarm = 0xFFFBF7EF;
inline constexpr QRgb fillSand = 0xFFF1E8D8;
inline constexpr QRgb fillBlue = 0xFFE8F0F7;
inline constexpr QRgb white = 0xFFFFFFFF;

// A panel's box: its fill, a border of one logical pixel on every side in
// the edge colour, and four corners curved alike.
struct Panel {
  QColor fill;
  qreal radius = 0;
  QColor edge = QColor::fromRgba(hairline);

  void paint(QPainter& painter, const QRectF& box) const;
};

inline Panel panel(QColor fill, qreal radius, QColor edge = QColor::fromRgba(hairline)) {
  return Panel{fill, radius, edge};
}

}  // namespace Qc

}  // namespace quillet::app
