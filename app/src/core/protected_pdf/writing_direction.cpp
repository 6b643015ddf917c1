#include "core/protected_pdf/writing_direction.h"

#include "core/protected_pdf/token_places.h"

#include <QHashFunctions>

namespace quillet::app::protected_pdf {

namespace {

struct Range {
  char16_t first;
  char16_t last;
};

// Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan and the Arabic extensions
// and presentation forms.
constexpr Range kRightToLeft[] = {
    {0x0590, 0x05FF}, {0x0600, 0x06FF}, {0x0700, 0x074F}, {0x0750, 0x077F},
    {0x0780, 0x07BF}, {0x07C0, 0x07FF}, {0x0800, 0x083F}, {0x08A0, 0x08FF},
    {0xFB1D, 0xFB4F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF},
};

// Latin letters with their extensions, Greek, Cyrillic and Armenian.
constexpr Range kLeftToRight[] = {
    {u'A', u'Z'}, {u'a', u'z'}, {0x00C0, 0x02AF}, {0x0370, 0x058F},
};

template <std::size_t N>
bool within(char16_t c, const Range (&ranges)[N]) {
  for (const Range& r : ranges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

}  // namespace

QString DirectionBlock::toString() const {
  QString shown = text;
  shown.replace(QChar(u'\n'), QChar(u'⏎'));
  return (rtl ? QStringLiteral("rtl: ") : QStringLiteral("ltr: ")) + shown;
}

size_t qHash(const DirectionBlock& block, size_t seed) noexcept {
  return qHashMulti(seed, block.rtl, block.text);
}

std::optional<Direction> paragraphDirection(const QString& line) {
  // A token counts as one blank: its letters are Latin whatever the line is.
  QString seen = line;
  const QList<TokenPlace> tokens = tokenPlaces(line);
  for (auto token = tokens.crbegin(); token != tokens.crend(); ++token)
    seen.replace(token->start, token->end - token->start, QChar(u' '));
  for (const QChar c : std::as_const(seen)) {
    if (within(c.unicode(), kRightToLeft)) return Direction::rightToLeft;
    if (within(c.unicode(), kLeftToRight)) return Direction::leftToRight;
  }
  return std::nullopt;
}

QList<DirectionBlock> directionBlocks(const QString& text) {
  QList<DirectionBlock> blocks;
  std::optional<Direction> current;
  QStringList lines;
  const auto close = [&] {
    blocks.append(DirectionBlock{current == Direction::rightToLeft, lines.join(QChar(u'\n'))});
    lines.clear();
  };
  for (const QString& line : text.split(QChar(u'\n'))) {
    const std::optional<Direction> direction = paragraphDirection(line);
    if (direction && current && *direction != *current) {
      close();
      current = direction;
    } else if (direction && !current) {
      current = direction;
    }
    lines.append(line);
  }
  close();
  return blocks;
}

// The first block takes the direction of its first line that has one: only
// the lines up to it are read, however long the text.
Direction theWayTheTextReads(const QString& text) {
  for (const QStringView line : QStringView(text).tokenize(u'\n')) {
    if (const std::optional<Direction> direction = paragraphDirection(line.toString())) return *direction;
  }
  return Direction::leftToRight;
}

}  // namespace quillet::app::protected_pdf
