/*
 * Runs the provider as a child process and reads back what it logged. The constructor starts it
 * with a log file in the object's own temporary folder and takes the port from the first line it
 * prints. Each query reads that log afresh: requestBodies() cuts it into requests, and leaks()
 * searches both the raw bytes and the strings decoded from those bodies. Call stop() before the
 * queries when the log must be complete.
 */
#include "support/fake_provider.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QtDebug>

#include <algorithm>

namespace quillet::app::testing {

namespace {

// Generous, for a program built with the sanitizers on a busy machine.
constexpr int waitMs = 60000;

// Walks the value depth first. Numbers, booleans and nulls add nothing.
void collectStrings(const QJsonValue& value, QStringList& strings) {
  if (value.isString()) {
    strings.append(value.toString());
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) collectStrings(item, strings);
  } else if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      strings.append(it.key());
      collectStrings(it.value(), strings);
    }
  }
}

// Every string of every request body that reads as JSON, keys included.
QStringList stringsOfBodies(const QList<QByteArray>& bodies) {
  QStringList strings;
  for (const QByteArray& body : bodies) {
    // A body that does not parse gives a document that is neither object nor array, so it adds no
    // strings; leaks() still searches its raw bytes.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) collectStrings(document.object(), strings);
    if (document.isArray()) collectStrings(document.array(), strings);
  }
  return strings;
}

}  // namespace

FakeProvider::FakeProvider(const Options& options) {
  QStringList arguments{QStringLiteral("--chat"), QStringLiteral("--log"), dir_.filePath(QStringLiteral("fake.log"))};
  if (options.answer) arguments << QStringLiteral("--answer") << *options.answer;
  if (options.pauseMs) arguments << QStringLiteral("--pause-ms") << QString::number(*options.pauseMs);
  // Its complaints, and the sanitizers' reports on it, show in the test's output.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QStringLiteral(QUILLET_FAKE_PROVIDER), arguments);
  if (!process_.waitForStarted(waitMs)) {
    qWarning() << "the fake provider did not start:" << process_.errorString();
    return;
  }
  // Output can arrive in pieces, so this waits until a full line is there. It also ends when a
  // wait times out or the process exits, and the port check below then rejects an empty line.
  while (!process_.canReadLine() && process_.waitForReadyRead(waitMs)) {
  }
  bool isNumber = false;
  const uint port = process_.readLine().trimmed().toUInt(&isNumber);
  // Zero is refused because port() uses it to mean not started, and the upper bound keeps the cast
  // to quint16 exact.
  if (!isNumber || port == 0 || port > 65535) {
    qWarning() << "the fake provider gave no port";
    stop();
    return;
  }
  port_ = static_cast<quint16>(port);
}

// Runs before the members are destroyed, so the process has ended before its log folder is
// removed.
FakeProvider::~FakeProvider() { stop(); }

QString FakeProvider::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_) + path;
}

void FakeProvider::stop() {
  // Lets a test call stop() itself and the destructor call it again, and covers a program that
  // never started.
  if (process_.state() == QProcess::NotRunning) return;
  process_.closeWriteChannel();
  if (!process_.waitForFinished(waitMs)) {
    qWarning() << "the fake provider did not end when its input closed";
    process_.kill();
    process_.waitForFinished(waitMs);
  }
}

QByteArray FakeProvider::log() const {
  QFile file(dir_.filePath(QStringLiteral("fake.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QList<QByteArray> FakeProvider::requestBodies() const {
  static const QRegularExpression contentLength(QStringLiteral("^content-length:\\s*(\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::MultilineOption);
  const QByteArray bytes = log();
  QList<QByteArray> bodies;
  qsizetype at = 0;
  while (true) {
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n", at);
    if (headEnd < 0) return bodies;
    const QString head = QString::fromLatin1(bytes.mid(at, headEnd - at));
    const QRegularExpressionMatch length = contentLength.match(head);
    // A length past the end of the log takes the rest of it.
    const qsizetype rest = bytes.size() - (headEnd + 4);
    // A head without the header counts as an empty body, so the next request is looked for right
    // after the blank line.
    const qint64 declared = length.hasMatch() ? length.captured(1).toLongLong() : 0;
    const auto size = static_cast<qsizetype>(std::clamp<qint64>(declared, 0, rest));
    bodies.append(bytes.mid(headEnd + 4, size));
    // With a head ending at 100 and 20 bytes declared, the body is bytes 104 to 123 and the next
    // search starts at 124. Skipping the body keeps a blank line inside it from being taken for
    // the end of a head.
    at = headEnd + 4 + size;
  }
}

QStringList FakeProvider::leaks(const QStringList& values) const {
  const QByteArray bytes = log();
  const QStringList strings = stringsOfBodies(requestBodies());
  QStringList found;
  for (const QString& value : values) {
    if (value.isEmpty()) continue;
    // Either search is enough, and a value found by both is still listed once. The raw one also
    // covers request lines and headers, which the decoded strings leave out.
    const bool raw = bytes.contains(value.toUtf8());
    const bool decoded = std::any_of(strings.begin(), strings.end(),
                                     [&](const QString& text) { return text.contains(value); });
    if (raw || decoded) found.append(value);
  }
  return found;
}

}  // namespace quillet::app::testing
