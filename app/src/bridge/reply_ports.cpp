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

// The bytes of one posted reply, given back to the library once: by
// giveBack() as soon as they are read, else when this goes.
class PostedReply {
public:
  explicit PostedReply(const q_bridge_message& message)
      : data_(message.data),
        length_(message.length),
        peer_(message.peer),
        finalizer_(message.finalizer) {}
  PostedReply(const PostedReply&) = delete;
  PostedReply& operator=(const PostedReply&) = delete;
  ~PostedReply() { giveBack(); }

  std::span<const std::byte> bytes() const {
    if (data_ == nullptr || length_ <= 0) return {};
    return std::as_bytes(std::span(data_, static_cast<std::size_t>(length_)));
  }

  void giveBack() {
    data_ = nullptr;
    length_ = 0;
    if (const q_bridge_finalizer finalizer = std::exchange(finalizer_, nullptr)) finalizer(peer_);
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

// A decoded reply on its way to the UI thread.
class ReplyEvent : public QEvent {
public:
  ReplyEvent(q_bridge_port port, std::unique_ptr<ReplyPorts::Decoded> value)
      : QEvent(replyEventType()), port(port), value(std::move(value)) {}
  const q_bridge_port port;
  std::unique_ptr<ReplyPorts::Decoded> value;
};

// The ports' UI halves, open now; UI thread only. Never freed: the pending
// results of calls still in flight when the program ends stay reachable,
// and nothing of them runs.
struct OpenPorts {
  std::unordered_map<q_bridge_port, ReplyPorts::Finisher> finishers;
  q_bridge_port last = 0;
};

OpenPorts& openPorts() {
  static auto* ports = new OpenPorts;
  return *ports;
}

// The ports' decoders, which the posting threads take under the lock. Never
// freed, since the library's threads may post until the process ends.
struct OpenDecoders {
  std::mutex lock;
  std::unordered_map<q_bridge_port, ReplyPorts::Decoder> byPort;
};

OpenDecoders& openDecoders() {
  static auto* decoders = new OpenDecoders;
  return *decoders;
}

// A port's decoder, taken out so that a second reply finds none; empty for
// a port that is closed, already answered or never opened.
ReplyPorts::Decoder takeDecoder(q_bridge_port port) {
  OpenDecoders& decoders = openDecoders();
  std::lock_guard lock(decoders.lock);
  const auto it = decoders.byPort.find(port);
  if (it == decoders.byPort.end()) return {};
  ReplyPorts::Decoder decode = std::move(it->second);
  decoders.byPort.erase(it);
  return decode;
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

bool delivering() {
  std::lock_guard lock(delivery().lock);
  return delivery().to != nullptr;
}

void finish(q_bridge_port port, std::unique_ptr<ReplyPorts::Decoded> value) {
  auto& finishers = openPorts().finishers;
  const auto it = finishers.find(port);
  if (it == finishers.end()) return;
  ReplyPorts::Finisher finisher = std::move(it->second);
  finishers.erase(it);
  finisher(std::move(value));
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
    auto* reply = static_cast<ReplyEvent*>(e);
    finish(reply->port, std::move(reply->value));
    return true;
  }
};

// Only asserts call it, and NDEBUG takes them out.
[[maybe_unused]] bool onUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

q_bridge_port ReplyPorts::open(Decoder decode, Finisher finish) {
  assert(onUiThread());
  OpenPorts& ports = openPorts();
  const q_bridge_port port = ++ports.last;
  ports.finishers.emplace(port, std::move(finish));
  OpenDecoders& decoders = openDecoders();
  std::lock_guard lock(decoders.lock);
  decoders.byPort.emplace(port, std::move(decode));
  return port;
}

void ReplyPorts::close(q_bridge_port port) {
  assert(onUiThread());
  openPorts().finishers.erase(port);
  // Dropped here, outside the decoders' lock.
  (void)takeDecoder(port);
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
  // Given back as this returns when nobody will read it: delivery has
  // stopped, or the port is closed, answered already or unknown.
  PostedReply reply(*message);
  if (!delivering()) return true;
  const Decoder decode = takeDecoder(port);
  if (!decode) return true;
  auto event = std::make_unique<ReplyEvent>(port, decode(reply.bytes()));
  reply.giveBack();
  std::lock_guard lock(delivery().lock);
  // A value that nobody will take goes here, on this thread: it is the
  // decoder's alone.
  if (delivery().to != nullptr) QCoreApplication::postEvent(delivery().to, event.release());
  return true;
}

}  // namespace quillet::app
