/*
 * Decides from the arguments and environment whether a window could open, and words the reason
 * when it could not. An explicit platform choice ends the check at once; otherwise the X display
 * is tried, then the Wayland socket, and one answer is enough. Each probe opens a real connection
 * and closes it again before returning. On Windows the check is compiled out and gives no reason.
 */
#include "display_check.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

#include <cstring>
#include <string_view>

namespace quillet::app::runner {

namespace {

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

#ifndef _WIN32

bool platformChosen(int argc, const char* const* argv, const EnvironmentReader& environment) {
  if (isSet(environment("QT_QPA_PLATFORM"))) return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Only the flag is looked for; the platform named after it is not examined here.
    if (argument == "-platform" || argument == "--platform") return true;
  }
  return false;
}

// The whole handshake, authorisation included: what Qt's own connection
// would meet.
bool xDisplayAnswers(const char* display) {
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns an object even when it fails, so the error is read first and the
  // connection is released either way.
  xcb_disconnect(connection);
  return answers;
}

// A relative name lives in XDG_RUNTIME_DIR, as Wayland clients look for it.
bool waylandSocketAnswers(const char* name, const EnvironmentReader& environment) {
  std::string path = name;
  // front() needs a non-empty name, which the caller's isSet check ensures.
  if (path.front() != '/') {
    const char* runtime = environment("XDG_RUNTIME_DIR");
    if (!isSet(runtime)) return false;
    path = std::string(runtime) + '/' + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too: with a 108-byte sun_path, the longest path is 107 bytes.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return answers;
}

// A value as the line shows it: control characters would garble the terminal.
std::string shown(const char* value) {
  std::string out;
  // Without the unsigned cast, UTF-8 bytes above 0x7F could be negative and turn into question
  // marks.
  for (const char* c = value; *c != '\0'; ++c) out += static_cast<unsigned char>(*c) < 0x20 ? '?' : *c;
  return out;
}

#endif

}  // namespace

std::optional<std::string> whyNoWindowCanOpen(int argc, const char* const* argv,
                                              const EnvironmentReader& environment) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  (void)environment;
  return std::nullopt;
#else
  if (platformChosen(argc, argv, environment)) return std::nullopt;
  const char* x = environment("DISPLAY");
  const char* wayland = environment("WAYLAND_DISPLAY");
  if (isSet(x) && xDisplayAnswers(x)) return std::nullopt;
  if (isSet(wayland) && waylandSocketAnswers(wayland, environment)) return std::nullopt;

  std::string why;
  if (!isSet(x) && !isSet(wayland)) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else {
    if (isSet(x)) why = "the display DISPLAY=" + shown(x) + " does not answer";
    if (isSet(wayland)) {
      // With both set, the X half supplies the verb: "the display DISPLAY=:1 does not answer, nor
      // does the Wayland display WAYLAND_DISPLAY=wayland-0".
      if (!why.empty()) why += ", nor does ";
      why += "the Wayland display WAYLAND_DISPLAY=" + shown(wayland);
      if (!isSet(x)) why += " does not answer";
    }
  }
  return "quillet needs a desktop session or a virtual display (such as xvfb-run) to open its window: " +
         why + ".";
#endif
}

}  // namespace quillet::app::runner
