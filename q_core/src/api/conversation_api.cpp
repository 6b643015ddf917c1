// The conversation, request and answer operations as the bridge calls them.
// The bodies join their own locked steps and report a missing open document
// themselves; what cannot fail is wrapped here, and an answer taken in
// through this door was pasted by hand.
#include "api/api.h"

#include "ops/asking/answers.h"
#include "ops/sessions/chats.h"
#include "ops/asking/payloads.h"
#include "ops/sessions/rename_kept_document.h"
#include "ops/document/request.h"
#include "ops/sessions/turns.h"
#include "ops/sessions/conversations.h"
#include "ops/document/begin_and_enter.h"

namespace quillet::api {

// The quillet:: prefix matters on each call in this file: the wrapper has the same name as the
// operation it calls, so an unqualified conversations(slot) would find this wrapper as a candidate
// for its own body. Keep the prefix when adding an operation.
Result<std::vector<ConversationRow>> conversations(StoreSlot& slot) {
  return quillet::conversations(slot);
}

// Two layers to test: a failed Result is an error, while a successful Result may still hold an
// empty optional. Check the outer one before looking for a number.
Result<std::optional<std::uint32_t>> conversation_open(StoreSlot& slot) {
  return quillet::conversation_open(slot);
}

Result<ConversationRow> conversation_begin(std::string name, std::optional<std::uint32_t> session,
                                           StoreSlot& slot) {
  return quillet::conversation_begin(name, session, slot);
}

Result<ConversationRow> conversation_enter(std::uint32_t conversation,
                                           std::optional<std::uint32_t> session, StoreSlot& slot) {
  return quillet::conversation_enter(conversation, session, slot);
}

Result<void> conversation_rename(std::uint32_t conversation, std::string name, StoreSlot& slot) {
  return quillet::conversation_rename(conversation, name, slot);
}

Result<void> conversation_set_pack(std::uint32_t conversation, std::string pack,
                                   StoreSlot& slot) {
  return quillet::conversation_set_pack(conversation, pack, slot);
}

Result<std::string> conversation_forget(std::uint32_t conversation, StoreSlot& slot) {
  return quillet::conversation_forget(conversation, slot);
}

// The answer has four forms: an error, an empty optional, true and false. Mind the boolean test on
// the inner optional: one that holds false still tests as true, because the test asks whether a
// value is present. Unwrap twice before reading the bool.
Result<std::optional<bool>> conversation_document_matches(std::uint32_t session,
                                                          StoreSlot& slot) {
  return quillet::conversation_document_matches(session, slot);
}

Result<std::vector<TurnRow>> conversation_turns(std::uint32_t conversation,
                                                std::optional<std::uint32_t> session,
                                                StoreSlot& slot) {
  return quillet::conversation_turns(conversation, session, slot);
}

// The four records are moved on, so none may be read after this call. Here the caller states the
// via itself, unlike ingest_answer, which fixes it.
Result<std::uint32_t> conversation_record(std::string request, std::string answer, TurnVia via,
                                          TurnDocument document, StoreSlot& slot) {
  return quillet::conversation_record(std::move(request), std::move(answer), std::move(via),
                                      std::move(document), slot);
}

Result<std::uint32_t> the_open_chat(std::uint32_t conversation, StoreSlot& slot) {
  return quillet::the_open_chat(conversation, slot);
}

Result<std::uint32_t> end_the_chat(std::uint32_t conversation, StoreSlot& slot) {
  return quillet::end_the_chat(conversation, slot);
}

// An entry is addressed by conversation, entry and the chat flag together, the same three that
// open_kept_document takes. Pass the flag on with the number it came with.
Result<void> rename_kept_document(std::uint32_t conversation, std::uint32_t entry, bool chat,
                                  std::string name, StoreSlot& slot) {
  return quillet::rename_kept_document(conversation, entry, chat, name, slot);
}

// The slot changes place from here to the end of the file: it is last in the wrapper and first in
// the body's arguments.
Result<QuestionView> set_question(std::uint32_t session, std::string question, StoreSlot& slot) {
  return quillet::set_question(slot, session, std::move(question));
}

Result<QuestionView> question(std::uint32_t session, StoreSlot& slot) {
  return quillet::question(slot, session);
}

// Gives back a handle and not the text. The same kind of handle goes to payload_view to be read
// and to ingest_answer to tie an answer to its payload.
Result<PayloadHandle> build_the_question_alone(std::uint32_t session, StoreSlot& slot) {
  return quillet::build_the_question_alone(slot, session);
}

Result<PayloadView> payload_view(PayloadHandle handle, StoreSlot& slot) {
  return quillet::payload_view(slot, handle);
}

// Pasted is set here and is no parameter, so a caller of this function cannot record an answer as
// having come another way. An answer that arrives by another route needs its own entry point.
Result<AnswerId> ingest_answer(PayloadHandle handle, std::string answer, StoreSlot& slot) {
  return quillet::ingest_answer(slot, handle, std::move(answer), turn_via::Pasted{});
}

Result<std::string> ai_view(std::uint32_t session, std::uint32_t answer, StoreSlot& slot) {
  return quillet::ai_view(slot, session, answer);
}

Result<std::vector<Segment>> restored_view(std::uint32_t session, std::uint32_t answer,
                                           StoreSlot& slot) {
  return quillet::restored_view(slot, session, answer);
}

Result<AnswerSnapshot> answer_snapshot(std::uint32_t session, std::uint32_t answer,
                                       StoreSlot& slot) {
  return quillet::answer_snapshot(slot, session, answer);
}

}  // namespace quillet::api
