// What a provider preset is: a stateless object that knows its id, name,
// default address and model, its model table and its credential headers, and
// sends one chat request. What a user configures (credential, address,
// model) lives outside it; a preset supplies only defaults and behaviour.
#pragma once

#include "platform/secret_bytes.h"
#include "providers/post_json.h"
#include "providers/provider_url.h"
#include "types/api_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

// In this order on the wire.
enum class ModelCapability : std::uint8_t { Text, Vision, Tools, Reasoning };

// One row of a preset's model table.
struct ModelEntry {
  std::string_view id;
  std::string_view display_name;
  std::span<const ModelCapability> capabilities;
  std::uint32_t context_thousands = 0;  // context size in thousands of tokens
};

struct ChatAnswer {
  std::string text;
  std::uint32_t request_tokens = 0;  // 0 when the provider did not say
  std::uint32_t answer_tokens = 0;
  bool operator==(const ChatAnswer&) const = default;
};

// A caller sending a payload counts it as sent whenever the request may have
// arrived; may_have_arrived is false only when it is known not to have left.
struct SendOutcome {
  Result<ChatAnswer> result;
  bool may_have_arrived = false;
};

class Provider {
public:
  virtual ~Provider() = default;

  virtual std::span<const ModelEntry> models() const = 0;
  virtual std::string_view id() const = 0;
  virtual std::string_view display_name() const = 0;
  virtual std::string_view base_url() const = 0;
  virtual std::string_view default_model() const = 0;
  // The headers that carry the credential; a header left empty is not sent.
  virtual HeaderList auth_headers(std::string_view credential) const = 0;
  // The request body exactly as it leaves. An empty system text sends none.
  virtual SecretText request_body(std::string_view model, std::string_view request,
                                  std::string_view system) const = 0;
  // Sends a body that request_body built. Blocking; call it outside the
  // store's locks.
  virtual SendOutcome send_body(std::string_view credential, std::string_view address,
                                const SecretText& body) const = 0;
  SendOutcome send(std::string_view credential, std::string_view address, std::string_view model,
                   std::string_view request, std::string_view system) const {
    return send_body(credential, address, request_body(model, request, system));
  }

  // The most one request may carry, measured by request_bytes; the caller
  // checks it.
  std::uint32_t max_request_bytes() const { return 524288; }
  // What a body carries: all of it as it leaves, escapes and the system
  // text included, less the framing that a request with no text to the same
  // model carries too.
  std::size_t request_bytes(std::string_view model, const SecretText& body) const {
    const std::size_t frame = request_body(model, {}, {}).size();
    return body.size() > frame ? body.size() - frame : 0;
  }
  // Only a literal loopback address (a local model server) goes without one.
  bool needs_credential(std::string_view address) const { return !is_loopback_address(address); }
};

}  // namespace quillet
