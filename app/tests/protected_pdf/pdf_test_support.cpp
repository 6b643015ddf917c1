/*
 * Runs outside programs for the tests and hands back their exit code and output as text.
 * readWithTheCore goes through runTool, so a failed run reaches the test as exit code -1 for it to
 * check.
 */
#include "pdf_test_support.h"

#include "lookup_app_localizations.h"

#include <QProcess>
#include <QRegularExpression>

namespace quillet::app::protected_pdf::testing {

AppLocalizations catalogue(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

ToolRun runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A run longer than 120000 ms, two minutes, also ends here, with -1 and no output.
  if (!process.waitForStarted() || !process.waitForFinished(120000)) return {};
  // After a crash the process's exit code means nothing, so -1 takes its place.
  return ToolRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                 QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

ToolRun readWithTheCore(const QString& path) {
  ToolRun run = runTool(QStringLiteral(QUILLET_PROBE), {QStringLiteral("read"), path, QStringLiteral("--came-back")});
  // The probe ends what it prints with a line feed of its own.
  if (run.out.endsWith(QChar(u'\n'))) run.out.chop(1);
  return run;
}

QStringList wordsOf(const QString& text) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  return text.split(space, Qt::SkipEmptyParts);
}

}  // namespace quillet::app::protected_pdf::testing
