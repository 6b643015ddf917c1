#include "providers/post_json.h"

#include "platform/embedded_asset.h"
#include "platform/environment.h"
#include "platform/ip_address.h"
#include "providers/provider_url.h"
#include "providers/transfer_failure.h"
#include "text/ascii.h"
#include "text/utf8.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>

QUILLET_DECLARE_ASSET(mozilla_root_certificates);

namespace quillet {
namespace {

constexpr std::size_t kHeaderBlockLimit = 32768;
constexpr std::size_t kAnswerLimit = 2097152;

// libcurl opens the file SSLKEYLOGFILE names as it starts and writes the
// secrets of every TLS session there, enough to read a capture of the
// credential and the payload. It never sees the variable.
constexpr const char* kKeyLogVariable = "SSLKEYLOGFILE";

void ensure_curl_ready() {
  static std::once_flag once;
  std::call_once(once, [] {
    without_environment_variable(kKeyLogVariable, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  });
}

// Should libcurl have been started elsewhere in the process with a key log
// open, no session of ours is written to it.
CURLcode without_key_log(CURL*, void* context, void*) {
  SSL_CTX_set_keylog_callback(static_cast<SSL_CTX*>(context), nullptr);
  return CURLE_OK;
}

bool tls_by_openssl() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info != nullptr && info->ssl_version != nullptr &&
         std::string_view(info->ssl_version).starts_with("OpenSSL");
}

bool is_token_char(char c) {
  return is_ascii_alnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// libcurl sends header lines as given, so a line break in a value would end
// the header and start another.
bool is_valid_header(const HttpHeader& header) {
  const std::string_view value = header.value.view();
  return !header.name.empty() && std::ranges::all_of(header.name, is_token_char) &&
         std::ranges::none_of(value, [](char c) {
           const auto b = static_cast<unsigned char>(c);
           return (b < 0x20 && b != '\t') || b == 0x7F;
         });
}

// Header lines for libcurl. It copies each line; the copies may hold a
// credential, so they are wiped before they are freed.
class HeaderLines {
public:
  HeaderLines() = default;
  HeaderLines(const HeaderLines&) = delete;
  HeaderLines& operator=(const HeaderLines&) = delete;
  ~HeaderLines() {
    for (curl_slist* node = list_; node != nullptr; node = node->next)
      wipe_memory(node->data, std::strlen(node->data));
    curl_slist_free_all(list_);
  }

  void add(std::string_view name, std::string_view value) {
    std::vector<char, WipingAllocator<char>> line;
    line.reserve(name.size() + value.size() + 3);
    line.insert(line.end(), name.begin(), name.end());
    line.push_back(':');
    if (!value.empty()) line.push_back(' ');
    line.insert(line.end(), value.begin(), value.end());
    line.push_back('\0');
    if (curl_slist* grown = curl_slist_append(list_, line.data())) list_ = grown;
    else complete_ = false;
  }

  curl_slist* list() const { return list_; }
  bool complete() const { return complete_; }

private:
  curl_slist* list_ = nullptr;
  bool complete_ = true;
};

// What the callbacks see of one transfer.
struct Transfer {
  CURL* handle = nullptr;
  std::size_t header_bytes = 0;  // of the header block being read
  bool header_block_too_large = false;
  bool answer_started = false;
  long redirect_status = 0;
  std::string body;
  bool answer_too_large = false;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  t.header_bytes += n;
  if (t.header_bytes > kHeaderBlockLimit) {
    t.header_block_too_large = true;
    return 0;
  }
  const std::string_view line(data, n);
  if (line != "\r\n" && line != "\n") return n;
  // The block ends here; an interim answer (1xx) has another after it.
  t.header_bytes = 0;
  long status = 0;
  curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200) return n;
  if (status >= 300 && status <= 399) {
    t.redirect_status = status;  // its body is never read
    return 0;
  }
  t.answer_started = true;
  return n;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  t.body.append(data, std::min(n, kAnswerLimit + 1 - t.body.size()));
  if (t.body.size() > kAnswerLimit) {
    t.answer_too_large = true;
    return 0;
  }
  return n;
}

bool same_host(std::string_view ours, std::string_view theirs) {
  if (ours == theirs) return true;
  // libcurl writes an IPv6 literal in its shortest form.
  if (!ours.starts_with('[') || !theirs.starts_with('[')) return false;
  const auto a = parse_ip_address(ours.substr(1, ours.size() - 2));
  const auto b = parse_ip_address(theirs.substr(1, theirs.size() - 2));
  return a && b && a->is_v6 && b->is_v6 && a->bytes == b->bytes;
}

struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// The URL as libcurl reads it, rebuilt from the parts the address rule
// checked; none unless libcurl reads the same host and port from it.
UrlHandle agreed_url(const ProviderUrl& url) {
  UrlHandle target(curl_url());
  const std::string rebuilt =
      url.scheme + "://" + url.host + ":" + std::to_string(url.port) + url.path_and_query;
  if (!target || curl_url_set(target.get(), CURLUPART_URL, rebuilt.c_str(), 0) != CURLUE_OK)
    return nullptr;
  char* host = nullptr;
  char* port = nullptr;
  const bool agreed = curl_url_get(target.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                      curl_url_get(target.get(), CURLUPART_PORT, &port, 0) == CURLUE_OK &&
                      same_host(url.host, host) && std::to_string(url.port) == port;
  curl_free(host);
  curl_free(port);
  if (!agreed) return nullptr;
  return target;
}

// Everything libcurl points into during one transfer.
struct Exchange {
  UrlHandle target;
  HeaderLines lines;
  curl_blob roots{};
  Transfer transfer;
};

void add_headers(HeaderLines& lines, const HeaderList& headers) {
  lines.add("content-type", "application/json");
  for (const HttpHeader& header : headers)
    if (!header.value.empty()) lines.add(header.name, header.value.view());
  lines.add("Expect", "");  // no 100-continue round trip for large bodies
}

curl_blob roots_of(const PostSeams& seams) {
  const std::span<const std::byte> roots = seams.trusted_roots_pem
                                               ? std::as_bytes(std::span(*seams.trusted_roots_pem))
                                               : asset_mozilla_root_certificates();
  return {const_cast<std::byte*>(roots.data()), roots.size(), CURL_BLOB_NOCOPY};
}

CURLcode configure(CURL* h, Exchange& exchange, std::string_view body, const PostSeams& seams,
                   bool loopback) {
  CURLcode set = CURLE_OK;
  auto option = [&](CURLoption which, auto value) {
    if (set == CURLE_OK) set = curl_easy_setopt(h, which, value);
  };
  option(CURLOPT_CURLU, exchange.target.get());
  option(CURLOPT_PROTOCOLS_STR, "http,https");
  option(CURLOPT_FOLLOWLOCATION, 0L);
  option(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  option(CURLOPT_NOSIGNAL, 1L);
  option(CURLOPT_USERAGENT, "quillet");
  option(CURLOPT_HTTPHEADER, exchange.lines.list());
  option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  option(CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
  option(CURLOPT_TIMEOUT_MS, static_cast<long>(seams.overall_limit.count()));
  option(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(seams.connect_limit.count()));
  option(CURLOPT_HEADERFUNCTION, on_header);
  option(CURLOPT_HEADERDATA, &exchange.transfer);
  option(CURLOPT_WRITEFUNCTION, on_body);
  option(CURLOPT_WRITEDATA, &exchange.transfer);
  option(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // Only the compiled-in roots: no bundle or folder of the system.
  option(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  option(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  option(CURLOPT_CAINFO_BLOB, &exchange.roots);
  if (tls_by_openssl()) option(CURLOPT_SSL_CTX_FUNCTION, without_key_log);
  // A proxy would carry plain http to a local model server, text and
  // credential, off this machine.
  if (loopback) option(CURLOPT_PROXY, "");
  return set;
}

PostOutcome outcome_of(CURL* h, CURLcode code, Transfer& transfer) {
  if (transfer.redirect_status != 0)
    return redirected_answer(static_cast<std::uint32_t>(transfer.redirect_status));
  if (transfer.answer_too_large) return answer_too_large();
  if (code != CURLE_OK) {
    long proxy_status = 0;
    curl_easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &proxy_status);
    return failed_transfer({.code = code,
                            .proxy_status = proxy_status,
                            .answer_started = transfer.answer_started,
                            .header_block_too_large = transfer.header_block_too_large});
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (!is_valid_utf8(transfer.body)) return answer_not_text();
  return {HttpReply{static_cast<std::uint16_t>(status), std::move(transfer.body)}, true};
}

PostOutcome refused_before_sending(ApiError error) { return {std::unexpected(std::move(error)), false}; }

}  // namespace

PostOutcome post_json(std::string_view url, const HeaderList& headers, std::string_view body,
                      const PostSeams& seams) {
  if (auto rule = check_provider_url(url); !rule) return refused_before_sending(rule.error());
  auto parts = read_provider_url(url);
  if (!parts) return refused_before_sending(parts.error());
  for (const HttpHeader& header : headers)
    if (!header.value.empty() && !is_valid_header(header)) return invalid_header();

  ensure_curl_ready();
  Exchange exchange{.target = agreed_url(*parts), .roots = roots_of(seams)};
  if (!exchange.target) return refused_before_sending(unreadable_address());
  add_headers(exchange.lines, headers);
  if (!exchange.lines.complete()) return failed_transfer({.code = CURLE_OUT_OF_MEMORY});
  // Declared last, so it is cleaned up before what it points into.
  const EasyHandle easy(curl_easy_init());
  if (!easy) return failed_transfer({.code = CURLE_FAILED_INIT});
  exchange.transfer.handle = easy.get();
  if (const CURLcode set = configure(easy.get(), exchange, body, seams, is_loopback_address(url));
      set != CURLE_OK)
    return failed_transfer({.code = set});
  return outcome_of(easy.get(), curl_easy_perform(easy.get()), exchange.transfer);
}

}  // namespace quillet
