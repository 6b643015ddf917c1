// What the PDF writer's tests share: the catalogue, the outside programs that
// read a PDF back (the core's reader through quillet-probe, poppler, qpdf),
// and the words of a text.
#pragma once

#include "app_localizations.h"

#include <QString>
#include <QStringList>

namespace quillet::app::protected_pdf::testing {

AppLocalizations catalogue(const QString& language);

struct ToolRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the program to its end; exit code -1 when it could not start.
ToolRun runTool(const QString& program, const QStringList& arguments);

// The text the core's document reader reads from the file, as it reads a
// file that came back.
ToolRun readWithTheCore(const QString& path);

// The text's words, split at any white space.
QStringList wordsOf(const QString& text);

}  // namespace quillet::app::protected_pdf::testing
