// The names operations as the bridge calls them. Every body that changes the
// vault raises the revision itself, so these only hand the call on.
#include "api/api.h"

namespace quillet::api {

// The names bodies take their arguments in the wrapper's own order, slot last, so a call can be
// checked against its signature from left to right.
Result<std::vector<NameCandidate>> name_candidates(std::uint32_t session, StoreSlot& slot) {
  return quillet::name_candidates(session, slot);
}

// The profile and the session are both optional and independent here: nothing is derived from one
// when the other is empty, and both reach the body as given.
Result<std::uint32_t> teach_name(std::string name, bool family,
                                 std::optional<std::string> profile,
                                 std::optional<std::uint32_t> session, StoreSlot& slot) {
  return quillet::teach_name(name, family, std::move(profile), session, slot);
}

Result<std::uint32_t> add_user_name(std::string name, UserNameKind kind, bool always,
                                    std::optional<std::string> profile, std::string list,
                                    StoreSlot& slot) {
  return quillet::add_user_name(name, kind, always, std::move(profile), list, slot);
}

// Taught names and user names are listed by separate calls with separate row types, yet both are
// forgotten by a plain number. Take the number from taught_names for this call and from user_names
// for forget_user_name, as the compiler cannot tell them apart.
Result<void> forget_name(std::uint32_t name, StoreSlot& slot) {
  return quillet::forget_name(name, slot);
}

Result<void> forget_user_name(std::uint32_t name, std::optional<std::uint32_t> identity,
                              StoreSlot& slot) {
  return quillet::forget_user_name(name, identity, slot);
}

Result<std::vector<TaughtNameRow>> taught_names(StoreSlot& slot) {
  return quillet::taught_names(slot);
}

Result<std::vector<UserNameRow>> user_names(std::optional<std::string> profile, StoreSlot& slot) {
  return quillet::user_names(std::move(profile), slot);
}

// The names arrive as one string and are not split here, so any rule on separators or blank
// entries belongs to the body.
Result<NameImport> import_user_names(std::string names, std::optional<std::string> profile,
                                     std::string list, std::optional<Scope> scope,
                                     StoreSlot& slot) {
  return quillet::import_user_names(names, std::move(profile), list, scope, slot);
}

Result<std::vector<UserListRow>> user_lists(StoreSlot& slot) { return quillet::user_lists(slot); }

Result<std::uint32_t> user_list_plan(std::string list, StoreSlot& slot) {
  return quillet::user_list_plan(list, slot);
}

// Lists are addressed by their text and not by a number. Both arguments are strings, so a swap of
// list and language would compile.
Result<std::uint32_t> move_user_list(std::string list, std::string language, StoreSlot& slot) {
  return quillet::move_user_list(list, language, slot);
}

Result<std::uint32_t> forget_user_list(std::string list, StoreSlot& slot) {
  return quillet::forget_user_list(list, slot);
}

Result<void> set_user_list_enabled(std::string list, bool on, StoreSlot& slot) {
  return quillet::set_user_list_enabled(list, on, slot);
}

}  // namespace quillet::api
