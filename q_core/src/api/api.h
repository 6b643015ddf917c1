// The one front door through which the bridge reaches the core: a function
// per asynchronous operation, named as the operation, taking its decoded
// arguments in wire order and returning its value or an ApiError. Most only
// hand the call on; the rest join a few locked steps, turn a missing open
// document into invalidSession or convert an argument or a result. None
// keeps state or takes a lock of its own. The trailing slot lets tests use a
// store of their own.
#pragma once

#include "platform/secret_bytes.h"
#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "documents/report.h"
#include "tokens/restore_segments.h"
#include "scanner/registry.h"
#include "providers/provider_id.h"
#include "providers/provider_rows.h"
#include "vault/session_record.h"
#include "ops/document/answer_finding.h"
#include "ops/snapshots/app_snapshots.h"
#include "ops/asking/answer_records.h"
#include "ops/sessions/conversations.h"
#include "ops/asking/kept_payloads.h"
#include "ops/payload.h"
#include "ops/asking/payloads.h"
#include "ops/sessions/read_back.h"
#include "ops/asking/take_out.h"
#include "ops/sessions/turn_row.h"
#include "ops/document/document_views.h"
#include "ops/document/explain.h"
#include "ops/document/find_in_document.h"
#include "ops/taught/forgetting.h"
#include "ops/document/inspect_selection.h"
#include "ops/document/kept_documents.h"
#include "ops/snapshots/kind_rows.h"
#include "ops/taught/label_rules.h"
#include "ops/document/line_selection.h"
#include "ops/document/name_candidates.h"
#include "ops/taught/name_list_import.h"
#include "ops/taught/privacy_rules.h"
#include "ops/taught/profiles.h"
#include "ops/document/protect_outcome.h"
#include "ops/document/returning_document.h"
#include "ops/taught/revealed_value.h"
#include "ops/document/reveals.h"
#include "ops/taught/rule_sets.h"
#include "ops/document/scanning.h"
#include "ops/taught/settings.h"
#include "ops/store.h"
#include "ops/document/switch_reading.h"
#include "ops/document/taking_back.h"
#include "ops/document/token_rows.h"
#include "ops/taught/user_lists.h"
#include "ops/taught/user_name_rows.h"
#include "ops/taught/user_names.h"
#include "ops/taught/vault_lifecycle.h"
#include "ops/taught/vault_views.h"
#include "ops/snapshots/workspace_snapshot.h"
#include "ops/sessions/turns.h"
#include "ops/document/begin_and_enter.h"
#include "ops/document/open_documents.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::api {

// ---- Storage, text and scanner ----

Result<std::string> default_data_dir();
// Takes no slot, like default_data_dir, so a test cannot steer its answer by passing a store of
// its own.
Result<std::string> default_documents_dir();
// The default argument is evaluated anew at each call that leaves the slot out. When a slot is
// passed, process_store() is not called at all.
Result<VaultState> vault_state(StoreSlot& slot = process_store());
Result<std::string> import_report(ReportSubject subject, StoreSlot& slot = process_store());
// This and the next two take no slot, so the rows cannot vary with the store a caller passes.
Result<std::vector<LanguageRow>> languages();
Result<std::vector<PackRow>> packs();
Result<std::vector<RuleSetRow>> rule_sets();

// ---- Open documents ----

Result<std::uint32_t> open_session(std::optional<std::string> profile, std::string pack,
                                   StoreSlot& slot = process_store());
// Session numbers are bare uint32_t, the same type as conversation, identity and entry numbers, so
// the compiler catches no mix-up among them.
Result<void> close_session(std::uint32_t session, StoreSlot& slot = process_store());
Result<std::uint32_t> session_revision(std::uint32_t session, StoreSlot& slot = process_store());
// The bytes are taken by value, so a caller done with a large file can move the vector in and save
// a copy. The wire fuzzer only decodes this operation, as one that may touch files; import_text is
// not on that list.
Result<DocumentView> import_document(std::uint32_t session, std::string name,
                                     std::vector<std::byte> bytes, DocumentKind kind,
                                     StoreSlot& slot = process_store());
// Gives the same DocumentView as import_document but takes neither a name nor a kind.
Result<DocumentView> import_text(std::uint32_t session, std::string text,
                                 StoreSlot& slot = process_store());
Result<DocumentView> document_view(std::uint32_t session, StoreSlot& slot = process_store());
// Returns the report alone; the findings come from list_findings. answer_finding and
// teach_exception return the same type, so a caller can handle the three results alike.
Result<ScanReport> scan(std::uint32_t session, StoreSlot& slot = process_store());
// An empty list is a success with nothing in it, while a failure arrives as the ApiError, so check
// the Result before the vector.
Result<std::vector<Finding>> list_findings(std::uint32_t session,
                                           StoreSlot& slot = process_store());
Result<std::vector<TokenRow>> list_tokens(std::uint32_t session,
                                          StoreSlot& slot = process_store());
Result<std::vector<FoundPlace>> find_in_document(std::uint32_t session, std::string text,
                                                 StoreSlot& slot = process_store());
Result<WorkspaceSnapshot> workspace_snapshot(std::uint32_t session,
                                             StoreSlot& slot = process_store());
// Returns a handle and not the text. payload_view, ask_model, send and ingest_answer take that
// handle in place of a session, so this or build_the_question_alone has to come before them.
Result<PayloadHandle> build_payload(std::uint32_t session, StoreSlot& slot = process_store());
// Starts from a session, where read_a_document_that_came_back starts from bytes and a kind; both
// give a ReturnedText.
Result<ReturnedText> returning_document(std::uint32_t session, StoreSlot& slot = process_store());
Result<std::vector<KeptRow>> kept_documents(std::uint32_t conversation,
                                            StoreSlot& slot = process_store());
// Conversation, entry and session are all uint32_t, so exchanging them still compiles: (4, 7,
// true, 2) means conversation 4, entry 7 and session 2, and (2, 7, true, 4) is accepted just as
// readily.
Result<void> open_kept_document(std::uint32_t conversation, std::uint32_t entry, bool chat,
                                std::uint32_t session, StoreSlot& slot = process_store());
// Returns a RescanOutcome where switch_profile returns a SwitchOutcome, so the two results need
// separate handling.
Result<RescanOutcome> switch_pack(std::uint32_t session, std::string pack,
                                  StoreSlot& slot = process_store());
// No profile is std::nullopt, which is a different argument from an empty string.
Result<SwitchOutcome> switch_profile(std::uint32_t session, std::optional<std::string> profile,
                                     StoreSlot& slot = process_store());

// ---- Protecting and taking back ----

Result<ScanReport> answer_finding(std::uint32_t session, std::uint32_t finding,
                                  FindingAnswer answer, StoreSlot& slot = process_store());
// Stops the store's alarm and keeps the open documents whose keeping an
// answer left waiting, or failed: for the end of the last runtime, after
// which no other step may come to keep them. A later answer sets the alarm
// again.
void keep_waiting_documents(StoreSlot& slot = process_store());
// Keeps what is due now; why not, when any of it still cannot be kept.
Result<void> keep_what_is_due(StoreSlot& slot = process_store());
// Span, scope, kind is the order in which the arguments come over the wire, so a change here has
// to be matched where the call is decoded.
Result<ProtectOutcome> protect(std::uint32_t session, Span span, Scope scope, Kind kind,
                               StoreSlot& slot = process_store());
// Has the same parameters and result as protect, so a call meant for one compiles as the other and
// only the name tells them apart.
Result<ProtectOutcome> protect_all_matches(std::uint32_t session, Span span, Scope scope,
                                           Kind kind, StoreSlot& slot = process_store());
// Both line bounds are uint32_t and stand in the order line_selection uses, first before last; the
// compiler would not notice them reversed.
Result<ProtectOutcome> protect_cell_in_lines(std::uint32_t session, Span cell,
                                             std::uint32_t first_line, std::uint32_t last_line,
                                             Scope scope, Kind kind,
                                             StoreSlot& slot = process_store());
// Token and alias are both strings, token first. This reaches the value through a session's token,
// where add_value_alias goes by identity and value number.
Result<std::uint32_t> add_alias(std::uint32_t session, std::string token, std::string alias,
                                StoreSlot& slot = process_store());
// Takes no span, so the caller cannot choose what is undone; unprotect and unprotect_every_place
// are the calls that name a place.
Result<UndoOutcome> undo_last_protection(std::uint32_t session,
                                         StoreSlot& slot = process_store());
Result<UndoOutcome> unprotect(std::uint32_t session, Span span, StoreSlot& slot = process_store());
// Differs from unprotect in name only, with the same parameters and the same UndoOutcome, so take
// care which of the two a call site uses.
Result<UndoOutcome> unprotect_every_place(std::uint32_t session, Span span,
                                          StoreSlot& slot = process_store());
Result<SelectionView> inspect_selection(std::uint32_t session, Span selection,
                                        StoreSlot& slot = process_store());
// Takes two line numbers where inspect_selection takes a span; the two kinds of position are not
// interchangeable.
Result<LineSelection> line_selection(std::uint32_t session, std::uint32_t first_line,
                                     std::uint32_t last_line, StoreSlot& slot = process_store());
Result<Explanation> explain(std::uint32_t session, Span span, StoreSlot& slot = process_store());

// ---- Reveals ----

Result<RevealedValue> reveal(std::uint32_t session, std::string token,
                             StoreSlot& slot = process_store());
// Needs the same session and token that were given to reveal, so a caller that wants to end a
// single reveal has to keep both.
Result<void> hide(std::uint32_t session, std::string token, StoreSlot& slot = process_store());
Result<std::vector<RevealedToken>> revealed_tokens(std::uint32_t session,
                                                   StoreSlot& slot = process_store());
// Goes by identity and value number and takes no session, so the caller needs no open document to
// ask. The result type is the one reveal gives.
Result<RevealedValue> reveal_value(std::uint32_t identity, std::uint32_t value,
                                   StoreSlot& slot = process_store());
Result<RevealState> reveal_state(StoreSlot& slot = process_store());
// Takes no identity or value number: unlike hide, which names its token, the caller cannot say
// which value is meant.
Result<void> hide_value(StoreSlot& slot = process_store());
// Both window events below end up here, so a change to what this does or returns reaches them too.
Result<void> hide_all_reveals(StoreSlot& slot = process_store());
// The window's events end every reveal, as hiding them all does.
inline Result<void> window_focus_lost(StoreSlot& slot = process_store()) {
  // The api:: prefix turns off argument-dependent lookup, so a function of the same name beside
  // StoreSlot can neither be picked nor make the call ambiguous. The slot must be passed on: left
  // out, the call would fall back to process_store() and a test's own store would be passed over.
  return api::hide_all_reveals(slot);
}
// A window that loses focus and is then hidden runs hide_all_reveals twice, so a call with nothing
// left to hide is an ordinary case.
inline Result<void> window_hidden(StoreSlot& slot = process_store()) {
  // The Result is handed back and not dropped, so a failure to hide reaches whoever reported the
  // event.
  return api::hide_all_reveals(slot);
}

// ---- Snapshots ----

Result<HomeSnapshot> home_snapshot(StoreSlot& slot = process_store());
Result<VaultSnapshot> vault_snapshot(StoreSlot& slot = process_store());
// The one snapshot of these three that takes a profile, and it may be absent.
Result<PrivacyRulesSnapshot> privacy_rules_snapshot(std::optional<std::string> profile,
                                                    StoreSlot& slot = process_store());

// ---- Identities and values ----

Result<std::uint32_t> create_entity(EntityKind kind, std::string name,
                                    std::optional<std::string> profile,
                                    StoreSlot& slot = process_store());
Result<void> rename_entity(std::uint32_t identity, std::string name,
                           StoreSlot& slot = process_store());
// The profile has the same optional type as in create_entity, so a move to no profile can be asked
// for as well as a move to a named one.
Result<void> move_entity(std::uint32_t identity, std::optional<std::string> profile,
                         StoreSlot& slot = process_store());
Result<void> delete_entity(std::uint32_t identity, StoreSlot& slot = process_store());
// Gives EntityRow items, as search_vault does, so one list display can serve both; entity gives an
// EntityCard for a single identity.
Result<std::vector<EntityRow>> entities(std::optional<std::string> profile,
                                        StoreSlot& slot = process_store());
Result<EntityCard> entity(std::uint32_t identity, StoreSlot& slot = process_store());
Result<std::vector<EntityRow>> search_vault(std::string query, StoreSlot& slot = process_store());
// The value number may be absent and a number comes back, so a caller that had none learns it from
// the result. Absent means std::nullopt: a plain 0 converts to an optional that holds 0, which
// asks for value number 0.
Result<std::uint32_t> set_value(std::uint32_t identity, std::optional<std::uint32_t> value,
                                Kind kind, std::string text, Policy policy,
                                StoreSlot& slot = process_store());
// Identity comes before value here and in the alias and forget calls below; both are uint32_t, so
// a swapped pair compiles.
Result<void> delete_value(std::uint32_t identity, std::uint32_t value,
                          StoreSlot& slot = process_store());
Result<void> add_value_alias(std::uint32_t identity, std::uint32_t value, std::string alias,
                             StoreSlot& slot = process_store());
Result<void> remove_value_alias(std::uint32_t identity, std::uint32_t value, std::string alias,
                                StoreSlot& slot = process_store());
// Takes the same arguments and returns the same type as forget_value, so a caller can ask for the
// plan and then pass the identical arguments on. Keep the two signatures in step.
Result<ForgetPlan> forget_plan(std::uint32_t identity, std::uint32_t value, bool everywhere,
                               StoreSlot& slot = process_store());
// The everywhere flag has no default, so each call has to state it; delete_value has no such flag.
Result<ForgetPlan> forget_value(std::uint32_t identity, std::uint32_t value, bool everywhere,
                                StoreSlot& slot = process_store());

// ---- Taught rules and profiles ----

Result<ScanReport> teach_exception(std::uint32_t session, std::uint32_t finding, Scope scope,
                                   StoreSlot& slot = process_store());
// Wants the exception's number, which teach_exception does not return: that call gives a
// ScanReport.
Result<void> forget_exception(std::uint32_t number, StoreSlot& slot = process_store());
// Returns a number directly, unlike teach_exception, and forget_label_rule takes a number of the
// same type.
Result<std::uint32_t> teach_label_rule(std::string label, Kind kind,
                                       std::optional<std::string> profile,
                                       StoreSlot& slot = process_store());
Result<void> forget_label_rule(std::uint32_t number, StoreSlot& slot = process_store());
Result<std::vector<LabelRuleRow>> label_rules(StoreSlot& slot = process_store());
// Takes no slot, so the rows do not depend on which store a caller passes.
Result<std::vector<KindRow>> kinds();
// Returns a string because profiles are keyed by strings throughout this header, while sessions,
// identities and values are keyed by numbers.
Result<std::string> create_profile(std::string name, std::optional<std::uint32_t> session,
                                   StoreSlot& slot = process_store());
// Two strings side by side: the profile's key first, the wanted name second.
Result<void> rename_profile(std::string profile, std::string name,
                            StoreSlot& slot = process_store());
// Returns the one ProfileRow concerned, the same type that profiles lists, so a caller can replace
// a single row of its list.
Result<ProfileRow> set_profile_languages(std::string profile, std::vector<std::string> languages,
                                         StoreSlot& slot = process_store());
Result<std::vector<ProfileRow>> profiles(StoreSlot& slot = process_store());

// ---- Names ----

Result<std::vector<NameCandidate>> name_candidates(std::uint32_t session,
                                                   StoreSlot& slot = process_store());
// Profile and session are both optional but of different types. std::nullopt fits either, so a
// call that leaves out only one of them must mind which position it fills.
Result<std::uint32_t> teach_name(std::string name, bool family,
                                 std::optional<std::string> profile,
                                 std::optional<std::uint32_t> session,
                                 StoreSlot& slot = process_store());
// The profile is an optional string and the list a plain one. Two plain strings would compile in
// either order, because a string converts to the optional.
Result<std::uint32_t> add_user_name(std::string name, UserNameKind kind, bool always,
                                    std::optional<std::string> profile, std::string list,
                                    StoreSlot& slot = process_store());
// Takes a number alone, while forget_user_name also accepts an identity. Both numbers are
// uint32_t, so one from the wrong list of names is not caught when compiling.
Result<void> forget_name(std::uint32_t name, StoreSlot& slot = process_store());
Result<void> forget_user_name(std::uint32_t name, std::optional<std::uint32_t> identity,
                              StoreSlot& slot = process_store());
Result<std::vector<TaughtNameRow>> taught_names(StoreSlot& slot = process_store());
Result<std::vector<UserNameRow>> user_names(std::optional<std::string> profile,
                                            StoreSlot& slot = process_store());
// The names arrive as one string and not as a vector, so splitting them is left to the core and
// not to the caller. The wire fuzzer only decodes this operation.
Result<NameImport> import_user_names(std::string names, std::optional<std::string> profile,
                                     std::string list, std::optional<Scope> scope,
                                     StoreSlot& slot = process_store());
Result<std::vector<UserListRow>> user_lists(StoreSlot& slot = process_store());
Result<std::uint32_t> user_list_plan(std::string list, StoreSlot& slot = process_store());
// List comes before language, both plain strings; user_list_plan and forget_user_list take the
// list alone and return a uint32_t as well.
Result<std::uint32_t> move_user_list(std::string list, std::string language,
                                     StoreSlot& slot = process_store());
Result<std::uint32_t> forget_user_list(std::string list, StoreSlot& slot = process_store());
// The wanted state is stated and not toggled, so repeating a call with the same flag asks for the
// same state again.
Result<void> set_user_list_enabled(std::string list, bool on, StoreSlot& slot = process_store());

// ---- The vault and the settings ----

Result<VaultUnlockOutcome> vault_create_with_passphrase(SecretText passphrase,
                                                        StoreSlot& slot = process_store());
// Gives the same VaultUnlockOutcome as creating a vault, so a caller can handle both results in
// one place.
Result<VaultUnlockOutcome> vault_unlock_with_passphrase(SecretText passphrase,
                                                        StoreSlot& slot = process_store());
// Both passphrases are SecretText, the present one first; exchanged, they would still compile.
Result<void> vault_change_passphrase(SecretText present, SecretText wanted,
                                     StoreSlot& slot = process_store());
Result<void> vault_lock(StoreSlot& slot = process_store());
// The wire fuzzer never runs this operation and counts on that: with no data directory set, the
// operations it does run find none to write to.
Result<void> set_data_dir(std::string directory, StoreSlot& slot = process_store());
Result<Settings> settings(StoreSlot& slot = process_store());
// Takes the whole Settings and not a single change, so start from what settings returned; a
// freshly made value would carry its defaults into the fields you did not mean to touch.
Result<Settings> save_settings(Settings wanted, StoreSlot& slot = process_store());

// ---- Asking a model ----

Result<ModelAnswer> ask_model(PayloadHandle handle, ProviderId provider,
                              std::optional<std::string> model, std::vector<std::string> instructions,
                              StoreSlot& slot = process_store());
// Takes no model and no instructions and returns an AnswerId, where ask_model accepts both and
// returns a ModelAnswer.
Result<AnswerId> send(PayloadHandle handle, ProviderId provider, StoreSlot& slot = process_store());

// ---- Taking out and reading back ----

Result<PayloadView> payload_to_take_out(std::uint32_t session, StoreSlot& slot = process_store());
Result<ChatToTakeOut> chat_to_take_out(std::uint32_t session, StoreSlot& slot = process_store());
// Takes no session, so the caller cannot say here which open document the contents belong to.
Result<ReturnedText> read_a_document_that_came_back(std::vector<std::byte> contents,
                                                    DocumentKind kind,
                                                    StoreSlot& slot = process_store());

// ---- Conversations ----

Result<std::vector<ConversationRow>> conversations(StoreSlot& slot = process_store());
// There are three outcomes: an error, success with no number, and success with one. Look at the
// Result first and then at the optional.
Result<std::optional<std::uint32_t>> conversation_open(StoreSlot& slot = process_store());
Result<ConversationRow> conversation_begin(std::string name, std::optional<std::uint32_t> session,
                                           StoreSlot& slot = process_store());
// A bare uint32_t converts to the optional session, so two swapped numbers compile; the
// conversation comes first.
Result<ConversationRow> conversation_enter(std::uint32_t conversation,
                                           std::optional<std::uint32_t> session,
                                           StoreSlot& slot = process_store());
Result<void> conversation_rename(std::uint32_t conversation, std::string name,
                                 StoreSlot& slot = process_store());
// Goes by conversation and reports success or an error only, where switch_pack goes by session and
// returns a RescanOutcome.
Result<void> conversation_set_pack(std::uint32_t conversation, std::string pack,
                                   StoreSlot& slot = process_store());
// Returns a string on success, unlike forget_exception or forget_name, which return nothing.
Result<std::string> conversation_forget(std::uint32_t conversation,
                                        StoreSlot& slot = process_store());
// No answer is a result apart from false. Used as a condition, the optional tells only whether
// there is an answer, so one that holds false still passes; read the value inside it.
Result<std::optional<bool>> conversation_document_matches(std::uint32_t session,
                                                          StoreSlot& slot = process_store());
Result<std::vector<TurnRow>> conversation_turns(std::uint32_t conversation,
                                                std::optional<std::uint32_t> session,
                                                StoreSlot& slot = process_store());
// Takes no conversation number, so the caller cannot choose one here. Request and answer are both
// strings, request first.
Result<std::uint32_t> conversation_record(std::string request, std::string answer, TurnVia via,
                                          TurnDocument document,
                                          StoreSlot& slot = process_store());
Result<std::uint32_t> the_open_chat(std::uint32_t conversation, StoreSlot& slot = process_store());
// Has the same parameter and result types as the_open_chat, so confusing the two compiles.
Result<std::uint32_t> end_the_chat(std::uint32_t conversation, StoreSlot& slot = process_store());
// Takes the same conversation, entry and chat as open_kept_document; pass the same three to both
// to mean the same document.
Result<void> rename_kept_document(std::uint32_t conversation, std::uint32_t entry, bool chat,
                                  std::string name, StoreSlot& slot = process_store());

// ---- The request, its payloads and the answers ----

Result<QuestionView> set_question(std::uint32_t session, std::string question,
                                  StoreSlot& slot = process_store());
Result<QuestionView> question(std::uint32_t session, StoreSlot& slot = process_store());
// The other source of a PayloadHandle besides build_payload, with the same parameters.
Result<PayloadHandle> build_the_question_alone(std::uint32_t session,
                                               StoreSlot& slot = process_store());
Result<PayloadView> payload_view(PayloadHandle handle, StoreSlot& slot = process_store());
// An answer brought back by hand.
Result<AnswerId> ingest_answer(PayloadHandle handle, std::string answer,
                               StoreSlot& slot = process_store());
// Answers are looked up by session and number, session first. This gives a single string, where
// restored_view gives a list of segments.
Result<std::string> ai_view(std::uint32_t session, std::uint32_t answer,
                            StoreSlot& slot = process_store());
Result<std::vector<Segment>> restored_view(std::uint32_t session, std::uint32_t answer,
                                           StoreSlot& slot = process_store());
Result<AnswerSnapshot> answer_snapshot(std::uint32_t session, std::uint32_t answer,
                                       StoreSlot& slot = process_store());

// ---- Providers ----

Result<std::vector<ProviderRow>> providers(StoreSlot& slot = process_store());
Result<std::vector<ModelDescriptor>> models(StoreSlot& slot = process_store());
Result<ProviderSnapshot> provider_snapshot(StoreSlot& slot = process_store());
// Address and model are neighbouring optionals of one type, address first, so exchanging them
// compiles. The credential has its own type, SecretText, which keeps it from being confused with
// either.
Result<ProviderRow> connect_provider(ProviderId provider, SecretText credential,
                                     std::optional<std::string> address,
                                     std::optional<std::string> model,
                                     StoreSlot& slot = process_store());
// Has the parameters of connect_provider without the credential, so a caller can change the
// address or the model without having the credential at hand.
Result<ProviderRow> configure_provider(ProviderId provider, std::optional<std::string> address,
                                       std::optional<std::string> model,
                                       StoreSlot& slot = process_store());
// Not among the operations the wire fuzzer only decodes, while connecting, configuring and testing
// a provider are.
Result<ProviderRow> disconnect_provider(ProviderId provider, StoreSlot& slot = process_store());
Result<std::uint32_t> test_provider(ProviderId provider, StoreSlot& slot = process_store());

}  // namespace quillet::api
