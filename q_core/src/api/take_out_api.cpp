// Taking a payload or a chat out by hand and reading a document that came
// back, as the bridge calls them.
#include "api/api.h"

namespace quillet::api {

Result<PayloadView> payload_to_take_out(std::uint32_t session, StoreSlot& slot) {
  return quillet::payload_to_take_out(slot, session);
}

Result<ChatToTakeOut> chat_to_take_out(std::uint32_t session, StoreSlot& slot) {
  return quillet::chat_to_take_out(slot, session);
}

Result<ReturnedText> read_a_document_that_came_back(std::vector<std::byte> contents,
                                                    DocumentKind kind, StoreSlot& slot) {
  return quillet::read_a_document_that_came_back(slot, contents, kind);
}

}  // namespace quillet::api
