/*
 * Runs an Xvfb server as a child process and talks to it over an XCB connection of its own, apart
 * from the program under test. The constructor takes the display number from the server's output
 * and connects; a failure on the way leaves a reason and no connection. Lookups and closing both
 * go through one search by title among the root's children, made afresh on each call, so no window
 * id is kept between calls.
 */
#include "virtual_display.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quillet::app::testing {

namespace {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// XCB hands out replies from malloc, and the caller must free them. A null reply is fine here,
// since unique_ptr then skips the deleter.
template <class Reply>
Owned<Reply> owned(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  // The 0 is only_if_exists: an atom the server does not know yet is created.
  auto reply = owned(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 1024 counts 32-bit units, so at most 4096 bytes of title are read. A window without the
// property gives an empty title.
QString titleOf(xcb_connection_t* connection, xcb_window_t window) {
  auto reply = owned(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, atom(connection, "_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
      nullptr));
  if (!reply) return {};
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return QString::fromUtf8(bytes, xcb_get_property_value_length(reply.get()));
}

bool isShown(xcb_connection_t* connection, xcb_window_t window) {
  auto reply =
      owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

// Counts up from 97 until both socket and lock file are absent: with X97 and .X98-lock present it
// returns ":99". Nothing reserves the number.
QString anUnansweredXDisplay() {
  for (int number = 97;; ++number) {
    if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
        !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
      return QStringLiteral(":%1").arg(number);
  }
}

VirtualDisplay::VirtualDisplay(QSize screen) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) {
    why_ = QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
    return;
  }
  // Xvfb writes the number of the display it chose once it accepts clients.
  server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
  // The number may arrive in pieces, so only the newline proves it whole; "99\n" becomes ":99".
  // The 30 seconds apply to each wait.
  QByteArray number;
  while (!number.contains('\n') && server_.waitForReadyRead(30000)) number += server_.readAllStandardOutput();
  if (!number.contains('\n')) {
    why_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
    return;
  }
  name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  xcb_connection_t* connection = xcb_connect(name_.toLatin1().constData(), nullptr);
  // xcb_connect returns an object even on failure, and that too must be released with
  // xcb_disconnect.
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    why_ = QStringLiteral("Xvfb on %1 does not answer").arg(name_);
    return;
  }
  connection_ = connection;
}

VirtualDisplay::~VirtualDisplay() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
  // The server can be running without a connection, when the constructor gave up after starting
  // it.
  if (server_.state() != QProcess::NotRunning) {
    server_.terminate();
    server_.waitForFinished(10000);
  }
}

std::optional<unsigned> VirtualDisplay::findShown(const QString& title) const {
  if (connection_ == nullptr) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  auto tree = owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr));
  if (!tree) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    // Children come bottom to top in stacking order, so of two shown windows with the same title
    // the lower one is found.
    if (isShown(connection_, children[i]) && titleOf(connection_, children[i]) == title) return children[i];
  }
  return std::nullopt;
}

std::optional<QRect> VirtualDisplay::shownWindow(const QString& title) const {
  const auto window = findShown(title);
  if (!window) return std::nullopt;
  // With no window manager the window is a child of the root: its place is
  // its place on the screen.
  auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, *window), nullptr));
  // The window can vanish between the search and this request.
  if (!geometry) return std::nullopt;
  return QRect(geometry->x, geometry->y, geometry->width, geometry->height);
}

bool VirtualDisplay::close(const QString& title) const {
  const auto window = findShown(title);
  if (!window) return false;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = *window;
  message.type = atom(connection_, "WM_PROTOCOLS");
  message.data.data32[0] = atom(connection_, "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  xcb_send_event(connection_, 0, *window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  // True means the request was written out, not that the window has closed; callers must wait for
  // that themselves.
  return xcb_flush(connection_) > 0;
}

}  // namespace quillet::app::testing
