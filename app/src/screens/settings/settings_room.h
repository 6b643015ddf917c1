// What the rooms of the settings panel share: which room is which, the
// shell's actions the panel hands on, and the one way a room shows what the
// app-wide state now says.
#pragma once

#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace quillet::app {

// In the order of the tabs.
enum class SettingsRoom { ai, privacy, language, vault, sessions };

// What the shell does for the panel.
struct SettingsActions {
  // Closes the panel (and reads the app-wide state again).
  std::function<void()> close;
  // Opens a kept document or chat of a conversation in the workspace and
  // closes the panel. When it does not open while the panel stands, the
  // answer is why, for the room that asked to say.
  std::function<Task<std::optional<QString>>(quint32 conversation, quint32 entry, bool isChat)> openKept;
  // Closes the open document and starts from an empty workspace.
  std::function<void()> fromZero;
  // Enters a stored conversation (when it is not the open one) and shows
  // what it exchanged; `context` is the widget the dialog opens over.
  std::function<void(QWidget* context, ConversationRow row, std::optional<quint32> openDocument)> goToTheSession;
};

// A room: it builds what it shows from the app-wide state, and again each
// time that state changes or the room itself changes what it shows. The
// keys stay in the room meanwhile: the control built in place of the one
// that had them takes them back once it shows, or, when there is none or it
// is disabled, the first control of the nearest part around it that still
// takes them (its own form, not another's) does.
class RoomView : public QWidget {
 public:
  using QWidget::QWidget;

  void reread();

 protected:
  // Builds everything the room shows anew.
  virtual void build() = 0;

 private:
  void giveBackTheKeys();

  // The keys of the control that had them and of the widgets it stood in,
  // from the room down, while they wait for it to be built again.
  std::optional<QStringList> keysWereAt_;
  quint64 builds_ = 0;
};

}  // namespace quillet::app
