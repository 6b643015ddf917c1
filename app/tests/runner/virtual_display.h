// A private X server (Xvfb) for one test, and what a window manager would do
// with the program's windows there: find one by its title, read where it
// stands, close it.
#pragma once

#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

struct xcb_connection_t;

namespace quillet::app::testing {

// An X display number no server answers on: no socket of it exists.
QString anUnansweredXDisplay();

class VirtualDisplay {
 public:
  // Starts Xvfb with one screen of that size, on a display it picks itself.
  explicit VirtualDisplay(QSize screen = {2560, 1600});
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // False when Xvfb is missing or did not start; why() says which.
  bool isRunning() const { return connection_ != nullptr; }
  QString why() const { return why_; }
  // ":N", for DISPLAY.
  QString name() const { return name_; }

  // The shown top-level window of that title: where it stands on the screen
  // and its size, in device pixels.
  std::optional<QRect> shownWindow(const QString& title) const;
  // Asks the window to close, as a window manager's close button does.
  bool close(const QString& title) const;

 private:
  std::optional<unsigned> findShown(const QString& title) const;

  QProcess server_;
  QString name_;
  QString why_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace quillet::app::testing
