// The fake provider as the app's tests use it: it answers a chat request on
// its port, keeps the request byte for byte, and tells which values reached
// it, whether they were sent as they are or hidden behind JSON escapes.
#include "support/fake_provider.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::testing {

namespace {

// A chat request as the OpenAI-compatible API takes it, with one header of
// the test's own.
QByteArray chatRequest(const QByteArray& body, const QByteArray& extraHeader = {}) {
  return "POST /v1/chat/completions HTTP/1.1\r\n"
         "Host: 127.0.0.1\r\n"
         "Content-Type: application/json\r\n" +
         extraHeader + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Whether the answer holds its head and as many body bytes as it declares.
bool isWhole(const QByteArray& answer) {
  const qsizetype headEnd = answer.indexOf("\r\n\r\n");
  if (headEnd < 0) return false;
  static const QRegularExpression contentLength(u"^content-length:\\s*(\\d+)"_s,
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::MultilineOption);
  const QRegularExpressionMatch length = contentLength.match(QString::fromLatin1(answer.left(headEnd)));
  return length.hasMatch() && answer.size() - (headEnd + 4) >= length.captured(1).toLongLong();
}

}  // namespace

class FakeProviderTest : public QObject {
  Q_OBJECT

 private:
  // Sends the request on a connection of its own and waits for the whole
  // answer.
  void exchange(quint16 port, const QByteArray& request, QByteArray& answer) {
    QTcpSocket socket;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { answer += socket.readAll(); });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    socket.write(request);
    QTRY_VERIFY_WITH_TIMEOUT(isWhole(answer), 30000);
  }

 private slots:
  void aRequestIsInItsLog() {
    FakeProvider fake({.answer = u"Noted, Q."_s});
    QVERIFY(fake.port() != 0);
    QCOMPARE(fake.url(u"/v1"_s), u"http://127.0.0.1:%1/v1"_s.arg(fake.port()));
    const QByteArray body = R"({"model":"m","messages":[{"role":"user","content":"Who wrote this?"}]})";
    const QByteArray request = chatRequest(body);
    QByteArray answer;
    exchange(fake.port(), request, answer);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    QVERIFY(answer.contains("Noted, Q."));

    fake.stop();
    QCOMPARE(fake.log(), request);
    QCOMPARE(fake.requestBodies(), QList<QByteArray>{body});
  }

  void leaksFindsValuesRawAndEscaped() {
    FakeProvider fake;
    QVERIFY(fake.port() != 0);
    // "Anna Berg" goes raw in a header; "Müller" and "Öberg" only behind
    // escapes, so no plain search of the bytes finds them.
    const QByteArray body =
        R"({"model":"m","messages":[{"role":"user","content":"Frau M\u00fcller and Lars \u00D6berg wrote"}]})";
    QByteArray answer;
    exchange(fake.port(), chatRequest(body, "X-Note: Anna Berg\r\n"), answer);
    if (QTest::currentTestFailed()) return;
    fake.stop();
    QVERIFY(!fake.log().contains(u"Müller"_s.toUtf8()));

    const QStringList values{u"Lars Öberg"_s, u"Schneider"_s, u"Anna Berg"_s, u"Müller"_s, QString()};
    QCOMPARE(fake.leaks(values), (QStringList{u"Lars Öberg"_s, u"Anna Berg"_s, u"Müller"_s}));
  }

  void aCleanLogLeaksNothing() {
    FakeProvider fake;
    QVERIFY(fake.port() != 0);
    const QByteArray body =
        R"({"model":"m","messages":[{"role":"user","content":"__Q_A1B2_PERSON_C3D4__ wrote to \u00e9quipe"}]})";
    QByteArray answer;
    exchange(fake.port(), chatRequest(body), answer);
    if (QTest::currentTestFailed()) return;
    fake.stop();
    QVERIFY(fake.log().contains("__Q_A1B2_PERSON_C3D4__"));
    QCOMPARE(fake.leaks({u"Anna Berg"_s, u"Müller"_s, u"équipe Müller"_s, QString()}), QStringList());
  }
};

}  // namespace quillet::app::testing

QTEST_GUILESS_MAIN(quillet::app::testing::FakeProviderTest)
#include "fake_provider_test.moc"
