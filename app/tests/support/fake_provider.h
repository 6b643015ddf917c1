// The loopback fake provider (the quillet-fake-provider program) for the
// app's tests: a process of its own, answering the two chat APIs as their
// services do and keeping every byte it receives in a log, so that a test can
// ask which protected values reached the provider, raw or inside the JSON of
// a request where an escape hides them from a plain search.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace quillet::app::testing {

class FakeProvider {
 public:
  struct Options {
    // Every chat answer is this text; without it, the request's last user
    // message comes back.
    std::optional<QString> answer;
    // How long it waits before each answer.
    std::optional<int> pauseMs;
  };

  // Starts the program and waits for the port it prints; port() is 0 when
  // it did not start.
  explicit FakeProvider(const Options& options = {});
  FakeProvider(const FakeProvider&) = delete;
  FakeProvider& operator=(const FakeProvider&) = delete;
  ~FakeProvider();

  quint16 port() const { return port_; }
  // "http://127.0.0.1:PORT" and the path, the address a provider is given.
  QString url(const QString& path = QString()) const;

  // Closes the program's input, on which it ends, and waits for it: every
  // request it received is in the log after this.
  void stop();

  // Every byte received so far, requests one after another.
  QByteArray log() const;
  // The bodies of the requests in the log, by their Content-Length.
  QList<QByteArray> requestBodies() const;
  // The values, of those given and in their order, that reached the
  // provider: as UTF-8 anywhere in the log, or inside a string of a request
  // body once its JSON escapes are undone. An empty value is never listed.
  QStringList leaks(const QStringList& values) const;

 private:
  QTemporaryDir dir_;
  QProcess process_;
  quint16 port_ = 0;
};

}  // namespace quillet::app::testing
