/*
 * Cuts a message text into literal runs, placeholders and stray braces, and fills it by walking
 * these pieces. The pieces cover the text in order without gaps, so fillMessage can copy a piece
 * wherever it has nothing to put in. They are views into the text, which must outlive them.
 * Inserted values are not scanned again, so braces in an argument stay as they are.
 */
#include "message_text.h"

#include "support_address.h"

namespace quillet::l10n {

namespace {

constexpr QStringView addressPlaceholder = u"{@address}";

// The length of the placeholder at `at` ("{" 1 to 99 "}"), or 0.
qsizetype argumentPlaceholderLength(QStringView text, qsizetype at, int* argument) {
  qsizetype end = at + 1;
  int value = 0;
  // Reads at most two digits. "{12}" gives argument 11 and length 4; "{123}" fails because a digit
  // stands where the closing brace is due, and "{0}" and "{07}" fail on the leading zero.
  while (end < text.size() && end - at <= 2 && text[end] >= u'0' && text[end] <= u'9') {
    value = value * 10 + (text[end].unicode() - u'0');
    ++end;
  }
  bool digits = end > at + 1 && text[at + 1] != u'0';
  if (!digits || end >= text.size() || text[end] != u'}') return 0;
  *argument = value - 1;
  return end + 1 - at;
}

}  // namespace

std::vector<MessagePiece> splitMessage(QStringView text) {
  std::vector<MessagePiece> pieces;
  qsizetype literalStart = 0;
  auto flushLiteral = [&](qsizetype end) {
    if (end > literalStart) {
      pieces.push_back({MessagePiece::Kind::literal, text.sliced(literalStart, end - literalStart)});
    }
  };
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (text[at] != u'{') continue;
    flushLiteral(at);
    int argument = -1;
    if (qsizetype length = argumentPlaceholderLength(text, at, &argument)) {
      pieces.push_back({MessagePiece::Kind::argument, text.sliced(at, length), argument});
      // One less than the length, since the loop's own ++at takes the last step.
      at += length - 1;
    } else if (text.sliced(at).startsWith(addressPlaceholder)) {
      pieces.push_back({MessagePiece::Kind::address, text.sliced(at, addressPlaceholder.size())});
      at += addressPlaceholder.size() - 1;
    } else {
      // Covers just the brace, so "{x}" becomes a malformed "{" followed by the literal "x}".
      pieces.push_back({MessagePiece::Kind::malformed, text.sliced(at, 1)});
    }
    literalStart = at + 1;
  }
  flushLiteral(text.size());
  return pieces;
}

QString fillMessage(QStringView text, std::span<const MessageArgument> arguments) {
  QString out;
  out.reserve(text.size() + 16);
  for (const MessagePiece& piece : splitMessage(text)) {
    switch (piece.kind) {
      case MessagePiece::Kind::argument:
        if (piece.argument < static_cast<int>(arguments.size())) {
          out += arguments[piece.argument].text();
          continue;
        }
        break;
      case MessagePiece::Kind::address:
        out += QStringView(supportAddress);
        continue;
      case MessagePiece::Kind::literal:
      case MessagePiece::Kind::malformed:
        break;
    }
    // Reached through the breaks alone; the continue statements above go on to the next piece.
    out += piece.text;
  }
  return out;
}

}  // namespace quillet::l10n
