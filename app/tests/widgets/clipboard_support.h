// Copying from a selectable text as the user does — a selection, then the
// keys or the menu — and the texts the clipboard held meanwhile.
#pragma once

#include <QMetaObject>
#include <QStringList>

namespace quillet::app {
class SelectableText;
}

namespace quillet::app::testing {

enum class CopyBy { keys, menu };

// Selects `length` characters from `start` and copies them; false when the
// menu did not open.
bool copyOut(SelectableText& text, int start, int length, CopyBy by);

// Every text the clipboard held while this lives, in order.
class ClipboardHeld {
 public:
  ClipboardHeld();
  ~ClipboardHeld();
  ClipboardHeld(const ClipboardHeld&) = delete;
  ClipboardHeld& operator=(const ClipboardHeld&) = delete;

  QStringList texts;

 private:
  QMetaObject::Connection heard_;
};

}  // namespace quillet::app::testing
