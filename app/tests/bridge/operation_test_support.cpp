/*
 * Runs a table of bridge calls one row at a time and gathers what went wrong as text, so one bad
 * row does not hide the rows after it. Each call is checked first by the id and argument bytes
 * recorded while it is sent, then by how its reply ended. Recording is switched for CallRunner as
 * a whole, so it is on only around the call itself. For startBridgeIn and runOperationCases alike,
 * an empty string means success.
 */
#include "operation_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace quillet::testing {

QObject& context() {
  static QObject object;
  return object;
}

QString joined(const QList<app::Segment>& segments, std::optional<app::Piece> only) {
  QString text;
  for (const app::Segment& segment : segments)
    if (!only || segment.piece() == *only) text += segment.text();
  return text;
}

QString startBridgeIn(const QString& folder) {
  pointFoldersAt(folder);
  if (QString trouble = startBridge(); !trouble.isEmpty()) return trouble;
  const auto dataDir = awaited(app::api::setDataDir(QDir(folder).filePath(QStringLiteral("data"))));
  if (!dataDir) return QStringLiteral("no reply to setDataDir");
  if (!*dataDir) return describe(dataDir->error());
  return {};
}

QString runOperationCases(const std::vector<OperationCase>& cases) {
  QStringList troubles;
  for (const OperationCase& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    app::CallRunner::recordIdsForTests(true);
    const Watched watched = c.call();
    const auto sent = app::CallRunner::sentCallsForTests();
    app::CallRunner::recordIdsForTests(false);
    // Going through bytes and back puts the row's hex in the format hexOf gives the sent bytes.
    const QString wanted = hexOf(fromHex(c.hex));
    if (sent.size() != 1) {
      troubles << QStringLiteral("%1: %2 calls sent").arg(name).arg(sent.size());
    } else if (sent[0].id != c.id || hexOf(sent[0].arguments) != wanted) {
      troubles << QStringLiteral("%1: sent %2 [%3], wants %4 [%5]")
                      .arg(name)
                      .arg(sent[0].id)
                      .arg(hexOf(sent[0].arguments))
                      .arg(c.id)
                      .arg(wanted);
    }
    // Awaited even after a mismatch above, so that this row's reply does not arrive during a later
    // row.
    const auto outcome = awaited(watched.outcome);
    if (!outcome) {
      troubles << QStringLiteral("%1: no reply").arg(name);
      continue;
    }
    if (*outcome != u"value" && !outcome->startsWith(u"apiError: "))
      troubles << QStringLiteral("%1: %2").arg(name, *outcome);
    // Nothing more arrives for it.
    QCoreApplication::processEvents();
    if (*watched.ends != 1) troubles << QStringLiteral("%1: ended %2 times").arg(name).arg(*watched.ends);
  }
  return troubles.join(u'\n');
}

}  // namespace quillet::testing
