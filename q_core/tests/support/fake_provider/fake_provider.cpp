/*
 * Answers HTTP requests on a loopback port by script, with httplib doing the accepting and parsing
 * while the bytes go through code of its own. LoggingServer registers each accepted socket with
 * State and wraps it in a Connection, whose reads append to that connection's record. When httplib
 * has parsed the request, its handler calls State::respond, which fills in the record, picks a
 * route or the fallback, and has the Connection write the reply itself. The worker threads and the
 * test's thread meet in State: the mutex guards records, routes and open sockets, and the
 * condition variable wakes pauses and waits for idleness.
 */
#include "support/fake_provider/fake_provider.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

namespace quillet::testing {
namespace {

class Connection;

// The connection whose request this thread is answering: httplib calls the
// handlers on the thread that serves the connection.
thread_local Connection* current_connection = nullptr;

// A status outside the table still gets a well-formed status line: 418 is written as "HTTP/1.1 418
// Status".
std::string_view reason_of(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Names of different length compare unequal. The cast matters because tolower is undefined for a
// negative char.
bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Leaves ip and port as they were when the socket has no address to give or the address is not
// IPv4.
void address_of(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  const int got = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size)
                       : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  if (got != 0 || address.ss_family != AF_INET) return;
  const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(v4.sin_port);
}

// ALPN callback. The offer is a run of names, each behind a length byte, so an offer of h2 and
// http/1.1 is visited at offsets 0 and 3 and ends at 12. The outer loop goes by the server's
// preference, so h2 wins wherever the client put it.
int take_http2(SSL*, const unsigned char** out, unsigned char* out_size,
               const unsigned char* offered, unsigned int offered_size, void*) {
  for (const std::string_view wanted : {std::string_view("h2"), std::string_view("http/1.1")}) {
    for (unsigned int i = 0; i < offered_size; i += 1u + offered[i]) {
      const std::string_view name(reinterpret_cast<const char*>(offered + i + 1), offered[i]);
      if (name == wanted) {
        *out = offered + i + 1;
        *out_size = offered[i];
        return SSL_TLSEXT_ERR_OK;
      }
    }
  }
  // No common protocol is not an error: the handshake goes on without ALPN.
  return SSL_TLSEXT_ERR_NOACK;
}

// The caller owns the context. The memory BIOs read the PEM strings in place and are freed before
// the return; the context takes its own references to certificate and key, so the local ones are
// freed too. Without the callback set at the end, the server selects no protocol through ALPN.
SSL_CTX* server_context(const TestCertificates& certificates, bool takes_http2) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  BIO* certificate_pem =
      BIO_new_mem_buf(certificates.certificate_pem.data(), static_cast<int>(certificates.certificate_pem.size()));
  BIO* key_pem = BIO_new_mem_buf(certificates.key_pem.data(), static_cast<int>(certificates.key_pem.size()));
  X509* certificate = PEM_read_bio_X509(certificate_pem, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(key_pem, nullptr, nullptr, nullptr);
  const bool ready = context != nullptr && certificate != nullptr && key != nullptr &&
                     SSL_CTX_use_certificate(context, certificate) == 1 &&
                     SSL_CTX_use_PrivateKey(context, key) == 1;
  X509_free(certificate);
  EVP_PKEY_free(key);
  BIO_free(certificate_pem);
  BIO_free(key_pem);
  if (!ready) std::abort();
  if (takes_http2) SSL_CTX_set_alpn_select_cb(context, take_http2, nullptr);
  return context;
}

}  // namespace

// What the server threads and the test share. Records are only ever appended, so a connection
// keeps its index; a reference would dangle when the vector grows, and is therefore held only
// under the mutex.
struct FakeProvider::State {
  std::mutex mutex;
  std::condition_variable wake;
  bool released = false;
  bool stopping = false;
  std::vector<FakeRequest> requests;
  std::set<int> open_sockets;
  std::vector<std::pair<std::string, FakeHandler>> routes;  // by path ending
  FakeReply fallback;
  std::ofstream log;
  SSL_CTX* tls = nullptr;
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  int port = 0;

  // The index of the connection's record; nullopt once the fake stops.
  std::optional<std::size_t> open(int fd) {
    std::lock_guard lock(mutex);
    // Checked under the mutex with which the destructor sets it: a connection is either in
    // open_sockets in time to be shut down there, or turned away here.
    if (stopping) return std::nullopt;
    open_sockets.insert(fd);
    requests.emplace_back();
    return requests.size() - 1;
  }

  void close(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    {
      std::lock_guard lock(mutex);
      // Erased and closed under one lock. Otherwise the system could hand the same number to a new
      // connection while the set still held the old entry, and the destructor could shut down the
      // wrong socket. A socket that open() refused is not in the set, and erasing it does nothing.
      open_sockets.erase(fd);
      ::close(fd);
    }
    wake.notify_all();
  }

  void mark_answered(std::size_t index) {
    std::lock_guard lock(mutex);
    requests[index].answered = true;
  }

  void record(std::size_t index, const char* data, std::size_t size) {
    std::lock_guard lock(mutex);
    requests[index].raw.append(data, size);
    // Flushed at each read, so another process can follow the log while the connection is still
    // open. Writing under the mutex keeps chunks from parallel connections whole.
    if (log.is_open()) {
      log.write(data, static_cast<std::streamsize>(size));
      log.flush();
    }
  }

  void pause(std::optional<std::chrono::milliseconds> length) {
    std::unique_lock lock(mutex);
    // The condition is tested before any waiting, so a pause that begins after release() ends at
    // once, and a timed pause is cut short by it too.
    auto over = [&] { return released || stopping; };
    if (length) wake.wait_for(lock, *length, over);
    else wake.wait(lock, over);
  }

  void respond(const httplib::Request& request);
};

namespace {

// The socket as httplib reads and writes it, with every byte read kept. Once
// the scripted answer is written, httplib's own answer is swallowed.
class Connection final : public httplib::Stream {
public:
  Connection(FakeProvider::State& state, int fd, SSL* ssl, std::size_t index)
      : state_(state), fd_(fd), ssl_(ssl), index_(index) {}

  std::size_t index() const { return index_; }

  bool is_readable() const override { return true; }
  bool is_writable() const override { return !answered_; }

  // With TLS the recorded bytes are the decrypted ones. End of stream and errors add nothing to
  // the record. The size is capped because SSL_read takes an int.
  ssize_t read(char* data, std::size_t size) override {
    const ssize_t n = ssl_ != nullptr
                          ? SSL_read(ssl_, data, static_cast<int>(std::min<std::size_t>(size, INT_MAX)))
                          : ::recv(fd_, data, size, 0);
    if (n > 0) state_.record(index_, data, static_cast<std::size_t>(n));
    return n;
  }

  ssize_t write(const char* data, std::size_t size) override {
    // Once the scripted answer has begun, httplib's writes fail here and its own response never
    // reaches the client. What it writes before that still goes out.
    if (answered_ || !send_all({data, size})) return -1;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

  // Writes the reply on the serving thread and marks the record answered only if every byte was
  // sent. With a body "hello" and a pause after 2 bytes, the head and "he" go out, the pause runs,
  // then "llo" follows. A raw reply has an empty head, and the pause position counts in its raw
  // bytes.
  void answer(const FakeReply& reply) {
    answered_ = true;
    const std::string head = reply.raw ? std::string() : reply.head();
    const std::string_view body = reply.raw ? std::string_view(*reply.raw) : std::string_view(reply.body);
    if (!reply.pause) {
      if (send_all(head) && send_all(body)) state_.mark_answered(index_);
      return;
    }
    const FakePause& pause = *reply.pause;
    // A position past the end is cut to the body's size: 50 in a body of 10 pauses after all 10
    // bytes, and the empty rest then counts as sent.
    const std::size_t split = std::min(pause.after_body_bytes.value_or(0), body.size());
    if (pause.after_body_bytes && !(send_all(head) && send_all(body.substr(0, split)))) return;
    state_.pause(pause.length);
    // A dropped answer stays unmarked, even if its whole body went out before the pause.
    if (pause.then_drop) {
      ::shutdown(fd_, SHUT_RDWR);
      return;
    }
    // With no position, nothing has been sent so far, so the head is still due.
    if (!pause.after_body_bytes && !send_all(head)) return;
    if (send_all(body.substr(split))) state_.mark_answered(index_);
  }

private:
  // Loops because one call may take only part of the bytes. An empty view succeeds without
  // touching the socket. MSG_NOSIGNAL covers the plain socket; SSL_write has no such flag and
  // relies on SIGPIPE being blocked in the listener thread.
  bool send_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n =
          ssl_ != nullptr
              ? SSL_write(ssl_, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)))
              : ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  FakeProvider::State& state_;
  int fd_;
  SSL* ssl_;
  std::size_t index_;
  bool answered_ = false;
};

// httplib's server with each connection served through a Connection: one
// request per connection, then it closes.
class LoggingServer final : public httplib::Server {
public:
  explicit LoggingServer(FakeProvider::State& state) : state_(state) {}

private:
  bool process_and_close_socket(socket_t fd) override {
    // A small send buffer: an answer is written whole only when the client
    // reads it, not when the kernel takes it in.
    const int send_buffer = 16 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);
    // A refused connection is not served, but its socket is still closed below.
    if (const std::optional<std::size_t> index = state_.open(fd)) serve(fd, *index);
    state_.close(fd);
    return true;
  }

  void serve(int fd, std::size_t index) {
    SSL* ssl = nullptr;
    if (state_.tls != nullptr) {
      ssl = SSL_new(state_.tls);
      // A failed handshake ends the connection here, leaving its record empty. SSL_free accepts
      // null.
      if (ssl == nullptr || SSL_set_fd(ssl, fd) != 1 || SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
      }
    }
    Connection connection(state_, fd, ssl, index);
    // respond() finds its connection through this pointer, so it must be set before httplib
    // processes the request. It is cleared afterwards because the Connection dies with this call
    // while the thread may go on to serve others.
    current_connection = &connection;
    bool closed = false;
    process_request(connection, true, closed, [](httplib::Request&) {});
    current_connection = nullptr;
    SSL_free(ssl);
  }

  FakeProvider::State& state_;
};

// Methods that reach the handlers registered in the constructor; httplib sends HEAD to the GET
// handlers. A method listed here without a handler would go unanswered by script, and one handled
// in both places would be answered twice.
bool is_routed_method(std::string_view method) {
  for (std::string_view m : {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"})
    if (method == m) return true;
  return false;
}

}  // namespace

void FakeProvider::State::respond(const httplib::Request& request) {
  Connection* connection = current_connection;
  FakeHandler handler;
  FakeReply reply;
  FakeRequest seen;
  {
    std::lock_guard lock(mutex);
    FakeRequest& record = requests[connection->index()];
    record.method = request.method;
    record.target = request.target;
    record.path = request.path;
    record.headers.assign(request.headers.begin(), request.headers.end());
    record.body = request.body;
    // The handler gets a copy and runs after the lock is gone, so it may call back into the fake,
    // and a pause in one answer does not hold up other connections.
    seen = record;
    for (const auto& [ending, route] : routes) {
      // Routes are tried in the order they were added, so "/completions" added before
      // "/chat/completions" takes both paths.
      if (request.path.ends_with(ending)) {
        handler = route;
        break;
      }
    }
    if (!handler) reply = fallback;
  }
  connection->answer(handler ? handler(seen) : reply);
}

// A body "hi" with status 200 gives "HTTP/1.1 200 OK", "Content-Length: 2" and "Connection:
// close", then the scripted headers and an empty line. The length is that of the whole body even
// when a pause drops the connection midway, so the client can tell that the body was cut short.
std::string FakeReply::head() const {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason_of(status)) + "\r\n";
  if (!close_delimited) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Connection: close\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  return out + "\r\n";
}

FakeReply FakeReply::json(int status, std::string body) {
  return {.status = status, .headers = {{"Content-Type", "application/json"}}, .body = std::move(body)};
}

// The pause has neither position nor length, so it holds before the first byte. After release()
// the default answer follows, a 200 with an empty body.
FakeReply FakeReply::silence() { return {.pause = FakePause{}}; }

// A pause of zero length ends at once and then drops, before anything is written.
FakeReply FakeReply::dropped() {
  return {.pause = FakePause{.length = std::chrono::milliseconds(0), .then_drop = true}};
}

std::optional<std::string> FakeRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (same_name(key, name)) return value;
  return std::nullopt;
}

FakeProvider::FakeProvider() : FakeProvider(Options{}) {}

// The log and the TLS context are set up before the listener starts, because the worker threads
// read the context without a lock. The handlers capture the State, which lives on the heap, and
// leave httplib's response object unused.
FakeProvider::FakeProvider(Options options) : state_(std::make_unique<State>()) {
  State* state = state_.get();
  if (!options.log_file.empty())
    state->log.open(options.log_file, std::ios::binary | std::ios::app);
  if (options.tls) state->tls = server_context(*options.tls, options.takes_http2);
  state->server = std::make_unique<LoggingServer>(*state);
  const httplib::Server::Handler handle = [state](const httplib::Request& request, httplib::Response&) {
    state->respond(request);
  };
  state->server->Get(".*", handle)
      .Post(".*", handle)
      .Put(".*", handle)
      .Patch(".*", handle)
      .Delete(".*", handle)
      .Options(".*", handle);
  // CONNECT and the other methods httplib does not route.
  state->server->set_pre_routing_handler([state](const httplib::Request& request, httplib::Response&) {
    if (is_routed_method(request.method)) return httplib::Server::HandlerResponse::Unhandled;
    state->respond(request);
    return httplib::Server::HandlerResponse::Handled;
  });
  // Binding happens before the thread starts, so the port is known and final when the constructor
  // returns.
  state->port = state->server->bind_to_any_port("127.0.0.1");
  if (state->port <= 0) std::abort();
  // The constructor then waits until the server reports that it runs, so that a client can connect
  // at once and stop() meets a running listener.
  state->listener = std::thread([state] {
    // A client that hangs up must not end the test program: the workers
    // httplib starts from here inherit this mask.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    state->server->listen_after_bind();
  });
  while (!state->server->is_running()) std::this_thread::yield();
}

// The order matters. Setting stopping first turns away new connections, the shutdowns end blocked
// reads and writes, and the wake-up ends pauses; only then can the join finish. The sockets are
// not closed here, as each worker closes its own. The TLS context goes last because workers use
// it.
FakeProvider::~FakeProvider() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    for (int fd : state_->open_sockets) ::shutdown(fd, SHUT_RDWR);
  }
  state_->wake.notify_all();
  state_->server->stop();
  state_->listener.join();
  SSL_CTX_free(state_->tls);
}

int FakeProvider::port() const { return state_->port; }

std::string FakeProvider::url(std::string_view path) const {
  return std::string(state_->tls != nullptr ? "https" : "http") + "://127.0.0.1:" +
         std::to_string(state_->port) + std::string(path);
}

// Applies to requests that respond() matches from now on; a reply already copied there is not
// changed.
void FakeProvider::answer(FakeReply reply) {
  std::lock_guard lock(state_->mutex);
  state_->fallback = std::move(reply);
}

void FakeProvider::route(std::string path_ending, FakeHandler handler) {
  std::lock_guard lock(state_->mutex);
  state_->routes.emplace_back(std::move(path_ending), std::move(handler));
}

void FakeProvider::release() {
  {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
  }
  state_->wake.notify_all();
}

void FakeProvider::wait_until_idle() const {
  std::unique_lock lock(state_->mutex);
  // Counts connections the server has already registered, so it returns at once if none has been
  // taken up yet.
  state_->wake.wait(lock, [&] { return state_->open_sockets.empty(); });
}

// A snapshot: the record of a connection still open may hold only part of its request.
std::vector<FakeRequest> FakeProvider::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

}  // namespace quillet::testing
