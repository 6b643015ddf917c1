// The program's one window: titled "quillet", 1280 by 720 logical pixels at
// (10, 10), which Qt scales for the screen (at 150 % it is 1920 by 1080 at
// (15, 15)). It stays hidden until the UI's root is in it, so it first
// appears with what the user is meant to see; closing it ends the program
// with status 0.
#pragma once

#include <QString>
#include <QWidget>

namespace quillet::app::runner {

class HostWindow : public QWidget {
  Q_OBJECT

 public:
  HostWindow();

  // Takes the root, lets it fill the window and shows the window.
  void embed(QWidget* root);

  // The bridge did not start: its sentence goes to standard error and into
  // a window of its own; putting that away sends startFailureSeen.
  void showStartFailure(const QString& sentence);

 signals:
  void startFailureSeen();

 protected:
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace quillet::app::runner
