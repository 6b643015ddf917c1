// Where the answer bubble goes for a word on screen: 320 wide, kept 12 from
// either side of the window when it is wide enough, and 14 below the word, or
// 14 above it when a bubble of 150 would not fit below.
#pragma once

#include <QPoint>
#include <QSize>

namespace quillet::app {

struct BubblePlace {
  int left = 0;
  bool above = false;
  int top = 0;     // below the word: the bubble's top edge
  int bottom = 0;  // above the word: how far its bottom edge is from the window's bottom
};

inline constexpr int bubbleWidth = 320;

// `word` is the word's top-left corner in the window, `window` the window's size.
BubblePlace placeTheBubble(QSize window, QPoint word);

}  // namespace quillet::app
