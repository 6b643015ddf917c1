// Conversations, their turns and kept documents, answers, payloads and the
// texts that came back, as the UI reads them; and the few of them that the
// UI hands back as arguments (a payload's handle, how a turn's answer came
// and what it was about).
//
// Each record is its fields in order, nothing between; encoding cannot fail.
#pragma once

#include "wire_deserializer.h"
#include "wire_enums.h"
#include "wire_serializer.h"

#include "ops/asking/answer_records.h"
#include "ops/asking/kept_payloads.h"
#include "ops/payload.h"
#include "ops/sessions/returned_text.h"
#include "ops/sessions/turn_row.h"
#include "ops/document/document_views.h"
#include "ops/document/kept_documents.h"
#include "tokens/restore_segments.h"
#include "vault/session_record.h"
#include "ops/sessions/conversations.h"

namespace quillet {

// ---- Conversations and turns ----
void encode_conversation_row(WireSerializer& out, const ConversationRow& row);
void encode_turn_via(WireSerializer& out, const TurnVia& via);
void encode_turn_document(WireSerializer& out, const TurnDocument& document);
void encode_segment(WireSerializer& out, const Segment& segment);
void encode_turn_row(WireSerializer& out, const TurnRow& row);
void encode_kept_row(WireSerializer& out, const KeptRow& row);

// Tags 0 to 2; any other is refused as a variant not implemented.
TurnVia decode_turn_via(WireDeserializer& in);
TurnDocument decode_turn_document(WireDeserializer& in);

// ---- Answers ----
void encode_answer_id(WireSerializer& out, const AnswerId& id);
void encode_model_usage(WireSerializer& out, const ModelUsage& usage);
void encode_model_answer(WireSerializer& out, const ModelAnswer& answer);
void encode_answer_snapshot(WireSerializer& out, const AnswerSnapshot& snapshot);

// ---- Payloads ----
void encode_payload_handle(WireSerializer& out, const PayloadHandle& handle);
PayloadHandle decode_payload_handle(WireDeserializer& in);
void encode_page_edge(WireSerializer& out, const PageEdge& edge);
void encode_kind_tally(WireSerializer& out, const KindTally& tally);
void encode_payload_session(WireSerializer& out, const PayloadSession& session);
void encode_payload_view(WireSerializer& out, const PayloadView& view);
void encode_chat_to_take_out(WireSerializer& out, const ChatToTakeOut& chat);
void encode_question_view(WireSerializer& out, const QuestionView& view);

// ---- Documents that came back ----
void encode_returned_from(WireSerializer& out, const ReturnedFrom& from);
// A returned text is what the UI knows as a returned document.
void encode_returned_document(WireSerializer& out, const ReturnedText& document);

}  // namespace quillet
