/*
 * Works out the bubble's place from sizes alone, without touching a widget.
 */
#include "widgets/bits/bubble_place.h"

#include <algorithm>

namespace quillet::app {

namespace {

constexpr int sideRoom = 12;
constexpr int gapToWord = 14;
constexpr int heightToFit = 150;

}  // namespace

BubblePlace placeTheBubble(QSize window, QPoint word) {
  BubblePlace place;
  // Never below the left limit, as std::clamp needs ordered bounds: a window 300 wide would give
  // -32, so 12 is used.
  const int rightmost = std::max(sideRoom, window.width() - bubbleWidth - sideRoom);
  place.left = std::clamp(word.x() - bubbleWidth / 2, sideRoom, rightmost);
  // In a window 600 high, a word at 500 needs 664, so the bubble goes above, with bottom 114.
  if (word.y() + gapToWord + heightToFit > window.height()) {
    place.above = true;
    place.bottom = window.height() - word.y() + gapToWord;
  } else {
    place.top = word.y() + gapToWord;
  }
  return place;
}

}  // namespace quillet::app
