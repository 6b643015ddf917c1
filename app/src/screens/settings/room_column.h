// The column every room stands in, and emptying it before the room is built
// again: what the room put there is deleted, what it keeps is kept.
#pragma once

class QVBoxLayout;
class QWidget;

namespace quillet::app {

QVBoxLayout* roomColumn(QWidget& room);

// Deletes every widget and layout in the column; widgets the room moved
// elsewhere before are left alone.
void clearRoomColumn(QVBoxLayout& column);

}  // namespace quillet::app
