// The document operations as the bridge calls them. The bodies already join
// their locked steps and raise the revision where the operation asks it, so
// these only hand the call on and wrap what cannot fail.
#include "api/api.h"

#include "ops/document/document_report_lines.h"
#include "ops/document/import.h"
#include "ops/document/keeping.h"
#include "ops/document/open_documents.h"
#include "ops/document/protect_all_matches.h"
#include "ops/document/protect_cells.h"
#include "ops/document/protect_selection.h"
#include "ops/document/token_alias.h"
#include "ops/document/unprotect.h"
#include "platform/environment.h"
#include "text/path_text.h"
#include "vault/data_dir.h"

namespace quillet::api {
namespace {

// A failed path cannot be returned as it is, since the Result types differ, so its error is lifted
// out and wrapped again. The check must stay ahead of the dereference: *path has a value only on
// success.
Result<std::string> as_text(Result<std::filesystem::path> path) {
  if (!path) return fail(path.error());
  return path_text(*path);
}

}  // namespace

// Asks for the environment on each call and takes no slot, so a caller can have the directory
// before it has a store to work with. A failure to find the directory passes through as_text
// unchanged.
Result<std::string> default_data_dir() {
  return as_text(per_user_data_dir(system_environment()));
}

Result<std::string> default_documents_dir() {
  return as_text(documents_dir(system_environment()));
}

Result<VaultState> vault_state(StoreSlot& slot) { return quillet::vault_state(slot); }

// import_report is given no slot of its own, just the subject and a callback that fetches the
// lines for a session number. The callback captures the slot by reference and copies nothing, so
// it may be used only while that slot lives.
Result<std::string> import_report(ReportSubject subject, StoreSlot& slot) {
  return quillet::import_report(
      subject, [&slot](std::uint32_t session) { return document_report_lines(slot, session); });
}

// These three listings take no slot, so they can be asked for without a store at hand.
Result<std::vector<LanguageRow>> languages() { return quillet::languages(); }
Result<std::vector<PackRow>> packs() { return quillet::packs(); }
Result<std::vector<RuleSetRow>> rule_sets() { return quillet::rule_sets(); }

// Each parameter appears once in the call, so the unspecified order in which C++ evaluates
// arguments cannot make one of them read a string already moved from. Keep it so if an argument is
// ever derived from profile or pack. An empty profile is handed on as empty, with no default
// filled in here.
Result<std::uint32_t> open_session(std::optional<std::string> profile, std::string pack,
                                   StoreSlot& slot) {
  return quillet::open_session(slot, std::move(profile), std::move(pack));
}

Result<void> close_session(std::uint32_t session, StoreSlot& slot) {
  return quillet::close_session(slot, session);
}

// No wrapper here raises the revision, as the bodies do that themselves. A raise added at this
// level would count one change twice.
Result<std::uint32_t> session_revision(std::uint32_t session, StoreSlot& slot) {
  return quillet::session_revision(slot, session);
}

// The name is moved on, but bytes is passed as it stands and stays owned by this frame until the
// call returns. A body that merely views the buffer is therefore reading live memory, and would
// have to copy whatever it wants to keep longer.
Result<DocumentView> import_document(std::uint32_t session, std::string name,
                                     std::vector<std::byte> bytes, DocumentKind kind,
                                     StoreSlot& slot) {
  return quillet::import_document(slot, session, std::move(name), bytes, kind);
}

Result<DocumentView> import_text(std::uint32_t session, std::string text, StoreSlot& slot) {
  return quillet::import_text(slot, session, text);
}

Result<DocumentView> document_view(std::uint32_t session, StoreSlot& slot) {
  return quillet::document_view(slot, session);
}

Result<ScanReport> scan(std::uint32_t session, StoreSlot& slot) {
  return quillet::scan(slot, session);
}

Result<std::vector<Finding>> list_findings(std::uint32_t session, StoreSlot& slot) {
  return quillet::list_findings(slot, session);
}

Result<std::vector<TokenRow>> list_tokens(std::uint32_t session, StoreSlot& slot) {
  return quillet::list_tokens(slot, session);
}

Result<std::vector<FoundPlace>> find_in_document(std::uint32_t session, std::string text,
                                                 StoreSlot& slot) {
  return quillet::find_in_document(slot, session, text);
}

Result<WorkspaceSnapshot> workspace_snapshot(std::uint32_t session, StoreSlot& slot) {
  return quillet::workspace_snapshot(slot, session);
}

Result<PayloadHandle> build_payload(std::uint32_t session, StoreSlot& slot) {
  return quillet::build_payload(slot, session);
}

Result<ReturnedText> returning_document(std::uint32_t session, StoreSlot& slot) {
  return quillet::returning_document(slot, session);
}

Result<std::vector<KeptRow>> kept_documents(std::uint32_t conversation, StoreSlot& slot) {
  return quillet::kept_documents(slot, conversation);
}

// Takes two numbers of different sorts around the flag: entry, with conversation and chat, says
// which document to open, and session says where. All three numbers share one type, so the
// compiler will not notice a swap.
Result<void> open_kept_document(std::uint32_t conversation, std::uint32_t entry, bool chat,
                                std::uint32_t session, StoreSlot& slot) {
  return quillet::open_kept_document(slot, conversation, entry, chat, session);
}

Result<RescanOutcome> switch_pack(std::uint32_t session, std::string pack, StoreSlot& slot) {
  return quillet::switch_pack(slot, session, pack);
}

// An empty profile is a legal argument and reaches the body as empty, whereas switch_pack always
// needs a pack text.
Result<SwitchOutcome> switch_profile(std::uint32_t session, std::optional<std::string> profile,
                                     StoreSlot& slot) {
  return quillet::switch_profile(slot, session, std::move(profile));
}

// Returns a scan report and not a bare success, so the caller gets the state after its answer
// without a second call to scan.
Result<ScanReport> answer_finding(std::uint32_t session, std::uint32_t finding,
                                  FindingAnswer answer, StoreSlot& slot) {
  return quillet::answer_finding(slot, session, finding, answer);
}

// Returns nothing, so a caller gets no word of a step that went wrong. It is meant for shutdown:
// the alarm is not started again here, and later keeping would have to be asked for directly.
void keep_waiting_documents(StoreSlot& slot) {
  // No ring may come once the runtime is gone; every step keeps what waits
  // before its body.
  slot.stop_alarm();
  // The empty body is intended: run is called for what it does ahead of the body, so removing this
  // line as idle would leave the waiting documents unkept. It also has to follow stop_alarm, or a
  // ring could still come between the two calls.
  slot.run([](Store&) {});
}

// Unlike keep_waiting_documents, this one hands its failure to the caller and does not touch the
// alarm here.
Result<void> keep_what_is_due(StoreSlot& slot) { return quillet::keep_what_is_due(slot); }

Result<ProtectOutcome> protect(std::uint32_t session, Span span, Scope scope, Kind kind,
                               StoreSlot& slot) {
  return quillet::protect(slot, session, span, scope, kind);
}

Result<ProtectOutcome> protect_all_matches(std::uint32_t session, Span span, Scope scope,
                                           Kind kind, StoreSlot& slot) {
  return quillet::protect_all_matches(slot, session, span, scope, kind);
}

// The cell is a span, while the reach is given by two line numbers of the same type. Swapped, they
// still compile, so keep first_line before last_line both here and in the call.
Result<ProtectOutcome> protect_cell_in_lines(std::uint32_t session, Span cell,
                                             std::uint32_t first_line, std::uint32_t last_line,
                                             Scope scope, Kind kind, StoreSlot& slot) {
  return quillet::protect_cell_in_lines(slot, session, cell, first_line, last_line, scope, kind);
}

Result<std::uint32_t> add_alias(std::uint32_t session, std::string token, std::string alias,
                                StoreSlot& slot) {
  return quillet::add_alias(slot, session, token, std::move(alias));
}

// Takes no span, so the body picks what to undo. The two functions below it are told the place by
// the caller, and all three answer with the same outcome type.
Result<UndoOutcome> undo_last_protection(std::uint32_t session, StoreSlot& slot) {
  return quillet::undo_last_protection(slot, session);
}

Result<UndoOutcome> unprotect(std::uint32_t session, Span span, StoreSlot& slot) {
  return quillet::unprotect(slot, session, span);
}

Result<UndoOutcome> unprotect_every_place(std::uint32_t session, Span span, StoreSlot& slot) {
  return quillet::unprotect_every_place(slot, session, span);
}

Result<SelectionView> inspect_selection(std::uint32_t session, Span selection, StoreSlot& slot) {
  return quillet::inspect_selection(slot, session, selection);
}

Result<LineSelection> line_selection(std::uint32_t session, std::uint32_t first_line,
                                     std::uint32_t last_line, StoreSlot& slot) {
  return quillet::line_selection(slot, session, first_line, last_line);
}

// From here on the bodies take the slot last again, as the wrappers do. Check the order before
// copying a line from the group above.
Result<Explanation> explain(std::uint32_t session, Span span, StoreSlot& slot) {
  return quillet::explain(session, span, slot);
}

Result<RevealedValue> reveal(std::uint32_t session, std::string token, StoreSlot& slot) {
  return quillet::reveal(session, token, slot);
}

Result<void> hide(std::uint32_t session, std::string token, StoreSlot& slot) {
  return quillet::hide(session, token, slot);
}

Result<std::vector<RevealedToken>> revealed_tokens(std::uint32_t session, StoreSlot& slot) {
  return quillet::revealed_tokens(session, slot);
}

// Addresses a value by identity and value number, with no session, where reveal works by session
// and token. The two pairs are not interchangeable.
Result<RevealedValue> reveal_value(std::uint32_t identity, std::uint32_t value, StoreSlot& slot) {
  return quillet::reveal_value(identity, value, slot);
}

Result<RevealState> reveal_state(StoreSlot& slot) { return quillet::reveal_state(slot); }

// Names no value, so a caller cannot choose which one to hide. The empty braces are the success of
// a Result<void>: the body has nothing to report, and if it ever returns a Result, that must be
// returned here or its error is lost.
Result<void> hide_value(StoreSlot& slot) {
  quillet::hide_value(slot);
  return {};
}

Result<void> hide_all_reveals(StoreSlot& slot) {
  quillet::hide_all_reveals(slot);
  return {};
}

Result<HomeSnapshot> home_snapshot(StoreSlot& slot) { return quillet::home_snapshot(slot); }
Result<VaultSnapshot> vault_snapshot(StoreSlot& slot) { return quillet::vault_snapshot(slot); }

Result<PrivacyRulesSnapshot> privacy_rules_snapshot(std::optional<std::string> profile,
                                                    StoreSlot& slot) {
  return quillet::privacy_rules_snapshot(std::move(profile), slot);
}

}  // namespace quillet::api
