// What the program does for itself on Windows: a GUI program starts there
// without a console, the system's file dialogs want a single-threaded COM
// apartment, and a title bar turns dark with the system's apps only when
// asked. Elsewhere each of these does nothing.
#pragma once

#include <QWidget>

namespace quillet::app::runner {

#ifdef _WIN32

// Standard output and error go to the console the program was started from,
// or to a console of its own when a debugger runs it.
void attachConsole();
void enterComApartment();
void leaveComApartment();
// A dark title bar while the system's apps use the dark theme, from the
// per-user setting; left as it is when the setting cannot be read.
void applyTitleBarTheme(WId window);
// Whether a native message says that the system's colours changed.
bool isColourisationChange(const void* message);

#else

inline void attachConsole() {}
inline void enterComApartment() {}
inline void leaveComApartment() {}
inline void applyTitleBarTheme(WId) {}
inline bool isColourisationChange(const void*) { return false; }

#endif

}  // namespace quillet::app::runner
