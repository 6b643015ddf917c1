// The program's command-line arguments as the UI receives them: in order,
// without the program's name. Nothing reads them yet; they are handed on so
// that whatever comes to read them finds them as the user typed them.
#pragma once

#include <QStringList>

namespace quillet::app::runner {

// argv[1] … argv[argc - 1]; one that is not valid UTF-8 arrives as an empty
// argument, still in its place.
QStringList programArguments(int argc, const char* const* argv);

}  // namespace quillet::app::runner
