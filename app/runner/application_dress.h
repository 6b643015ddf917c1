// The application as the system and the user know it before any window: its
// name, its version, its icon and the app's look. The program and its
// screenshot tour dress it alike.
#pragma once

class QApplication;

namespace quillet::app::runner {

void dressTheApplication(QApplication& application);

}  // namespace quillet::app::runner
