/*
 * Renames one kept entry of a conversation. The name is normalised first, so a blank one is
 * refused before the session is loaded; then the entry is changed in the loaded record and the
 * whole record is written back.
 */
#include "ops/conversation/rename_kept_document.h"

#include "text/trim.h"
#include "text/utf8.h"
#include "ops/conversation/keeping.h"
#include "ops/conversation/sessions.h"

#include <string>

namespace quillet {
namespace {

// Trimmed, with each run of white space inside made one space.
Result<std::string> normalised_name(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty())
    return fail(input_refused("a session needs a name \u2014 it is the only thing that tells two apart"));
  std::string name;
  bool in_space = false;
  for (std::size_t at = 0; at < trimmed.size();) {
    const DecodedChar c = decode_at(trimmed, at);
    if (is_white_space(c.cp)) {
      in_space = true;
    } else {
      // The space waits until another visible character follows, so "a", two tabs and "b" give "a
      // b".
      if (in_space) name.push_back(' ');
      in_space = false;
      name.append(trimmed.substr(at, c.length));
    }
    at += c.length;
  }
  return name;
}

}  // namespace

Result<void> rename_kept_document(StoreSlot& slot, std::uint32_t conversation,
                                  std::uint32_t number, bool chat, std::string_view name) {
  auto normalised = normalised_name(name);
  if (!normalised) return fail(normalised.error());
  return slot.run([&](Store& store) -> Result<void> {
    auto loaded = load_session(store, conversation);
    if (!loaded) return fail(loaded.error());
    auto entry = find_kept_entry(*loaded, conversation, number, chat);
    if (!entry) return fail(entry.error());
    (*entry)->name = std::move(*normalised);
    // Until this write the new name exists just in the loaded copy; if writing fails, the error
    // goes to the caller.
    return store_session(store, conversation, **loaded);
  });
}

}  // namespace quillet
