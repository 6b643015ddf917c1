// The pieces of a message text: literal text, the arguments {1}, {2} … by
// position, and {@address} for the support address. The catalogue fills them;
// the checker counts them.
#pragma once

#include "message_argument.h"

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace quillet::l10n {

struct MessagePiece {
  enum class Kind { literal, argument, address, malformed };
  Kind kind;
  QStringView text;  // the characters of the text this piece covers
  int argument = -1; // 0-based, for an argument
};

std::vector<MessagePiece> splitMessage(QStringView text);

// The text with every argument and the address put in. A placeholder with no
// argument to fill it stays as it is written.
QString fillMessage(QStringView text, std::span<const MessageArgument> arguments);

}  // namespace quillet::l10n
