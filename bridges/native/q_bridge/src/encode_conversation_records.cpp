/*
 * Writes conversations, turns, answers, payloads and returned texts into a WireSerializer, one put
 * call per field. Larger records call the encoders of the records nested in them, so a change to
 * encode_segment reaches turns, answer snapshots and returned documents alike. The order of the
 * calls is the wire format: moving, adding or dropping one shifts everything after it for the
 * reader. The turn's two variants and the payload handle also come back, and their decoders here
 * must mirror their encoders.
 */
#include "encode_conversation_records.h"

#include "encode_vault_records.h"
#include "wire_document_records.h"
#include "wire_record_parts.h"

#include <variant>

namespace quillet {
namespace {

void put_segments(WireSerializer& out, const std::vector<Segment>& segments) {
  out.put_list(segments, [&out](const Segment& segment) { encode_segment(out, segment); });
}

}  // namespace

void encode_conversation_row(WireSerializer& out, const ConversationRow& row) {
  out.put_u32(row.number);
  out.put_string(row.name);
  out.put_u64(row.created);
  out.put_u32(row.exchanges);
  out.put_u32(row.moved);
  put_optional_string(out, row.pack);
}

// The tag is the position of the held alternative in the variant, so reordering the alternatives
// of TurnVia changes the wire format. decode_turn_via expects 0 for not recorded, 1 for pasted and
// 2 for through. Only the last has fields after the tag.
void encode_turn_via(WireSerializer& out, const TurnVia& via) {
  out.put_tag(static_cast<std::int32_t>(via.index()));
  if (const auto* through = std::get_if<turn_via::Through>(&via)) {
    out.put_string(through->provider);
    out.put_string(through->model);
  }
}

// Works like encode_turn_via: the variant's index is the tag, and a name follows only for Named,
// which decode_turn_document expects as tag 2.
void encode_turn_document(WireSerializer& out, const TurnDocument& document) {
  out.put_tag(static_cast<std::int32_t>(document.index()));
  if (const auto* named = std::get_if<turn_document::Named>(&document)) {
    out.put_string(named->name);
  }
}

TurnVia decode_turn_via(WireDeserializer& in) {
  switch (in.read_tag("TurnVia", 3)) {
    case 1:
      return turn_via::Pasted{};
    case 2: {
      // Both fields are strings, so reading them in the wrong order would go unnoticed here; the
      // provider comes first, as encode_turn_via writes it.
      std::string provider = in.read_string();
      std::string model = in.read_string();
      return turn_via::Through{std::move(provider), std::move(model)};
    }
    // Only tag 0 gets here, because read_tag is given the count 3 and refuses other tags. A fourth
    // alternative needs a higher count and its own case, or it would end up here.
    default:
      return turn_via::NotRecorded{};
  }
}

TurnDocument decode_turn_document(WireDeserializer& in) {
  switch (in.read_tag("TurnDocument", 3)) {
    case 1:
      return turn_document::Typed{};
    case 2:
      return turn_document::Named{in.read_string()};
    default:
      return turn_document::NotRecorded{};
  }
}

void encode_segment(WireSerializer& out, const Segment& segment) {
  out.put_string(segment.text);
  encode_piece(out, segment.piece);
}

// The question and the answer each go out twice, first as whole texts and then as segments. Two
// texts and then two lists of the same type stand side by side, so a swap would still compile and
// decode.
void encode_turn_row(WireSerializer& out, const TurnRow& row) {
  encode_turn_via(out, row.via);
  encode_turn_document(out, row.document);
  out.put_u32(row.chat);
  put_optional_string(out, row.kept_reference);
  out.put_string(row.request_text);
  out.put_string(row.answer_text);
  put_segments(out, row.question);
  put_segments(out, row.answer);
  out.put_u64(row.time);
  put_strings(out, row.names_from_other_sessions);
}

void encode_kept_row(WireSerializer& out, const KeptRow& row) {
  out.put_u32(row.number);
  out.put_bool(row.chat);
  out.put_string(row.name);   // the reference, "doc3"
  out.put_string(row.title);  // the name it was kept under
  out.put_u64(row.kept);
  out.put_u32(row.protected_places);
}

// Writes the bare number with no tag, so answer 5 is encoded just like a plain u32 of 5. The
// workspace snapshot relies on this encoder for its list of answers.
void encode_answer_id(WireSerializer& out, const AnswerId& id) { out.put_u32(id.number); }

void encode_model_usage(WireSerializer& out, const ModelUsage& usage) {
  out.put_string(usage.provider);
  out.put_string(usage.model);
  out.put_u32(usage.request_tokens);
  out.put_u32(usage.answer_tokens);
  out.put_u32(usage.milliseconds);
  out.put_bool(usage.from_provider);
}

void encode_model_answer(WireSerializer& out, const ModelAnswer& answer) {
  // The id is optional, so an answer can go out without one; the text and the usage are written
  // either way.
  out.put_optional(answer.answer, [&out](const AnswerId& id) { encode_answer_id(out, id); });
  out.put_string(answer.text);
  encode_model_usage(out, answer.usage);
}

// Four u32 fields open the record and have nothing to tell them apart but their order. The
// neighbours previous and next are optional, so a snapshot can lack either one.
void encode_answer_snapshot(WireSerializer& out, const AnswerSnapshot& snapshot) {
  out.put_u32(snapshot.revision);
  out.put_u32(snapshot.answer);
  out.put_u32(snapshot.position);
  out.put_u32(snapshot.count);
  put_optional_u32(out, snapshot.previous);
  put_optional_u32(out, snapshot.next);
  put_segments(out, snapshot.restored);
  out.put_string(snapshot.ai_text);
  put_strings(out, snapshot.unresolved);
}

void encode_payload_handle(WireSerializer& out, const PayloadHandle& handle) {
  out.put_u32(handle.payload);
  out.put_u32(handle.session);
  out.put_u32(handle.revision);
}

// Reads in the order encode_payload_handle writes. A handle with payload 7, session 3 and revision
// 12 travels as 7, 3, 12; swapping two reads would still compile but yield a different handle.
PayloadHandle decode_payload_handle(WireDeserializer& in) {
  PayloadHandle handle;
  handle.payload = in.read_u32();
  handle.session = in.read_u32();
  handle.revision = in.read_u32();
  return handle;
}

void encode_page_edge(WireSerializer& out, const PageEdge& edge) {
  out.put_u32(edge.offset);
  out.put_u32(edge.page);
}

void encode_kind_tally(WireSerializer& out, const KindTally& tally) {
  encode_kind(out, tally.kind);
  out.put_u32(tally.count);
}

void encode_payload_session(WireSerializer& out, const PayloadSession& session) {
  out.put_u32(session.number);
  out.put_string(session.name);
}

// Also used for the payload inside a workspace snapshot and inside a chat to take out, so a new
// field here changes those two records as well.
void encode_payload_view(WireSerializer& out, const PayloadView& view) {
  out.put_string(view.text);
  out.put_u32(view.tokens);
  out.put_u32(view.waiting);
  out.put_list(view.page_edges, [&out](const PageEdge& edge) { encode_page_edge(out, edge); });
  out.put_list(view.kind_tallies,
               [&out](const KindTally& tally) { encode_kind_tally(out, tally); });
  out.put_optional(view.session,
                   [&out](const PayloadSession& session) { encode_payload_session(out, session); });
  put_optional_string(out, view.answer_page_token);
}

// The handle follows the view directly, so the reader finds its start only by decoding the whole
// view first.
void encode_chat_to_take_out(WireSerializer& out, const ChatToTakeOut& chat) {
  encode_payload_view(out, chat.payload);
  encode_payload_handle(out, chat.handle);
}

void encode_question_view(WireSerializer& out, const QuestionView& view) {
  out.put_string(view.text);
  out.put_list(view.marks, [&out](const Mark& mark) { encode_mark(out, mark); });
}

void encode_returned_from(WireSerializer& out, const ReturnedFrom& from) {
  out.put_u32(from.number);
  out.put_string(from.name);
  out.put_u32(from.restored);
  out.put_u32(from.unresolved);
  out.put_bool(from.answer_page);
}

// The vault state stands between the first count and the other two, so the three counts cannot be
// read as one block. The list of unresolved texts is separate from the unresolved count that each
// entry of from carries.
void encode_returned_document(WireSerializer& out, const ReturnedText& document) {
  put_segments(out, document.segments);
  out.put_u32(document.tokens_found);
  encode_vault_state(out, document.vault_state);
  out.put_u32(document.distinct_tokens);
  out.put_u32(document.restored_count);
  put_strings(out, document.unresolved);
  out.put_list(document.from,
               [&out](const ReturnedFrom& from) { encode_returned_from(out, from); });
  put_strings(out, document.foreign_namespaces);
}

}  // namespace quillet
