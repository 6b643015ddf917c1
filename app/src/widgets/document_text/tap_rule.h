// What a press on the Original text means once the pointer comes up: a drag
// (it only selected), a press inside held lines, a tap on a mark, or a tap on
// a word, which selects the word, or, tapped again within 300 ms, the word
// and the next one on its line. The decision is a plain function; the view
// keeps the press, the remembered word and the timer that forgets it.
#pragma once

#include "core/marked_places.h"
#include "core/text_geometry.h"
#include "widgets/line_gutter/gutter_painter.h"

#include <QPointF>
#include <QStringView>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace quillet::app {

// A press that moved at most this far, in logical pixels, is a tap.
inline constexpr qreal tapSlop = 6.0;
// How long a tapped word is remembered for a second tap.
inline constexpr std::chrono::milliseconds secondTapWithin{300};

bool isATap(QPointF down, QPointF up);

struct TapOutcome {
  enum class Kind { nothing, heldPress, waitingMark, protectedMark, select };
  Kind kind = Kind::nothing;
  std::size_t mark = 0;   // the mark tapped, an index into the marks
  TextRange range;        // what to select
  bool remember = false;  // the word selected is remembered for a second tap
};

// The tap at `offset` (the character under the pointer). Marks are taken in
// their given order; inside held lines only a protected mark is still a
// mark. `remembered` is the word of the last tap, when it was within 300 ms.
TapOutcome tapOutcome(QStringView text, std::span<const TextMark> marks, std::optional<HeldLines> held,
                      qsizetype offset, std::optional<TextRange> remembered);

// The one-shot timer that forgets the remembered word. The view starts it
// with what to do when it runs out; tests hand in one they run out by hand.
class ForgetTimer {
 public:
  virtual ~ForgetTimer() = default;
  virtual void start(std::chrono::milliseconds after, std::function<void()> then) = 0;
  virtual void cancel() = 0;
};

// A ForgetTimer on a QTimer of its own.
std::unique_ptr<ForgetTimer> qtForgetTimer();

}  // namespace quillet::app
