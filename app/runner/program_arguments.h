// The program's command-line arguments as the UI receives them: in order,
// without the program's name. Nothing reads them yet; they are handed on so
// that whatever comes to read them finds them as the user typed them.
#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace quillet::app::runner {

// argv[1] … argv[argc - 1]; one that is not valid UTF-8 arrives as an empty
// argument, still in its place. On Windows argv is in the ANSI code page and
// cannot hold every name, so the system's UTF-16 command line is split and
// read instead, and argv is not looked at.
QStringList programArguments(int argc, const char* const* argv);

// The UTF-8 form of a UTF-16 argument as Windows hands it over: nothing and
// the empty text give the empty text, only the first 32767 units count (the
// longest command line), and a text holding an unpaired surrogate gives the
// empty text, so that its argument keeps its place, empty.
std::string toUtf8(std::optional<std::u16string_view> text);

}  // namespace quillet::app::runner
