#include "bridge/reply_ports.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <cassert>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace quillet::app {
namespace {

// The bytes of one posted reply, given back to the library once.
class PostedReply {
public:
  explicit PostedReply(const q_bridge_message& message)
      : data_(message.data),
        length_(message.length),
        peer_(message.peer),
        finalizer_(message.finalizer) {}
  PostedReply(const PostedReply&) = delete;
  PostedReply& operator=(const PostedReply&) = delete;
  ~PostedReply() {
    if (finalizer_ != nullptr) finalizer_(peer_);
  }

  std::span<const std::byte> bytes() const {
    if (data_ == nullptr || length_ <= 0) return {};
    return std::as_bytes(std::span(data_, static_cast<std::size_t>(length_)));
  }

private:
  const std::uint8_t* data_;
  std::intptr_t length_;
  void* peer_;
  q_bridge_finalizer finalizer_;
};

QEvent::Type replyEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

class ReplyEvent : public QEvent {
public:
  ReplyEvent(q_bridge_port port, const q_bridge_message& message)
      : QEvent(replyEventType()), port(port), reply(message) {}
  const q_bridge_port port;
  const PostedReply reply;
};

// The ports open now. Never freed: the pending results of calls still in
// flight when the program ends stay reachable, and nothing of them runs.
struct OpenPorts {
  std::unordered_map<q_bridge_port, ReplyPorts::Reader> readers;
  q_bridge_port last = 0;
};

OpenPorts& openPorts() {
  static auto* ports = new OpenPorts;
  return *ports;
}

class Deliverer;

// Where the post function queues replies, under the lock that keeps a post
// from racing the application object's end. Never freed, since the library's
// threads may post until the process ends.
struct Delivery {
  std::mutex lock;
  Deliverer* to = nullptr;
};

Delivery& delivery() {
  static auto* d = new Delivery;
  return *d;
}

void deliver(q_bridge_port port, std::span<const std::byte> reply) {
  auto& readers = openPorts().readers;
  const auto it = readers.find(port);
  if (it == readers.end()) return;
  ReplyPorts::Reader read = std::move(it->second);
  readers.erase(it);
  read(reply);
}

// Lives on the UI thread as a child of the application object; replies still
// queued for it when that object goes are given back with it.
class Deliverer : public QObject {
public:
  using QObject::QObject;
  ~Deliverer() override {
    std::lock_guard lock(delivery().lock);
    if (delivery().to == this) delivery().to = nullptr;
  }

protected:
  bool event(QEvent* e) override {
    if (e->type() != replyEventType()) return QObject::event(e);
    // The event, and with it the reply's bytes, is freed once this returns.
    const auto* reply = static_cast<const ReplyEvent*>(e);
    deliver(reply->port, reply->reply.bytes());
    return true;
  }
};

// Only asserts call it, and NDEBUG takes them out.
[[maybe_unused]] bool onUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

q_bridge_port ReplyPorts::open(Reader read) {
  assert(onUiThread());
  OpenPorts& ports = openPorts();
  const q_bridge_port port = ++ports.last;
  ports.readers.emplace(port, std::move(read));
  return port;
}

void ReplyPorts::close(q_bridge_port port) {
  assert(onUiThread());
  openPorts().readers.erase(port);
}

void ReplyPorts::startDelivery() {
  assert(onUiThread());
  std::lock_guard lock(delivery().lock);
  if (delivery().to == nullptr) delivery().to = new Deliverer(QCoreApplication::instance());
}

void ReplyPorts::stopDelivery() {
  std::lock_guard lock(delivery().lock);
  delivery().to = nullptr;
}

bool ReplyPorts::post(q_bridge_port port, q_bridge_message* message) {
  if (message == nullptr) return false;
  auto event = std::make_unique<ReplyEvent>(port, *message);
  std::lock_guard lock(delivery().lock);
  if (delivery().to != nullptr) QCoreApplication::postEvent(delivery().to, event.release());
  // Otherwise the reply is given back here, as nobody will read it.
  return true;
}

}  // namespace quillet::app
