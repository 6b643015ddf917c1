/*
 * Restores the tokens of a text that arrived without its payload. Distinct tokens are grouped by
 * namespace and each group is resolved once, against the open documents, the conversation owning
 * the namespace and the remembered words; a second pass over the text then builds segments and
 * counts from those results. Open documents serve even while the vault is locked, whereas the
 * other two sources need its model in memory. A value from an open document outranks the others,
 * which only fill gaps.
 */
#include "ops/sessions/returned_text.h"

#include "platform/checked_math.h"
#include "tokens/token_text.h"
#include "ops/conversation_entries.h"
#include "crypto/value_digest.h"

#include <algorithm>

namespace quillet {

namespace {

// The first token of the list whose tag is `tag`.
const std::string* token_with_tag(std::span<const std::string> tokens, std::string_view tag) {
  for (const auto& t : tokens) {
    auto parts = parse_token(t);
    if (parts && parts->tag == tag) return &t;
  }
  return nullptr;
}

// The conversation whose naming has the namespace, with that naming.
struct FoundSession {
  const SessionEntry* entry;
  TokenNaming naming;
};

std::optional<FoundSession> session_with_namespace(const VaultModel& model,
                                                   std::string_view name_space) {
  // The namespace is derived from each entry's key in turn until one matches. The entry returned
  // points into the model, so it must not be used after the vault locks.
  for (const auto& s : model.sessions) {
    TokenNaming naming = token_naming_from_key(s.key);  // a naming not kept wipes its key here
    if (naming.name_space == name_space) return FoundSession{&s, std::move(naming)};
  }
  return std::nullopt;
}

template <class T>
bool contains(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

std::optional<std::string> remembered_word_for_token(const VaultModel& model,
                                                     std::string_view token) {
  for (const auto& e : model.exemptions)
    if (std::find(e.tokens.begin(), e.tokens.end(), token) != e.tokens.end()) return e.text;
  return std::nullopt;
}

std::optional<std::string> known_value_lookup(const Vault& vault, std::string_view token) {
  if (const VaultModel* model = vault.model()) return remembered_word_for_token(*model, token);
  return std::nullopt;
}

NamespaceResult restore_namespace(Vault& vault, std::span<const OpenTokens> open,
                                  std::string_view name_space,
                                  std::span<const std::string> tokens) {
  NamespaceResult out;
  for (const auto& doc : open) {
    if (doc.name_space != name_space || !doc.table) continue;
    // If two open documents share the namespace and both tables hold the token, the later
    // document's value replaces the earlier one.
    for (const auto& t : tokens)
      if (auto it = doc.table->find(t); it != doc.table->end()) out.restored[t] = it->second.value;
  }
  if (!vault.model()) return out;

  if (auto found = session_with_namespace(*vault.model(), name_space)) {
    // Number and name are taken before the spellings are fetched below, since that call may lock
    // the vault and the entry belongs to its model. The value key stays usable because `found`
    // owns the naming.
    out.session_number = found->entry->number;
    out.session_name = found->entry->name;
    const SecretKey& value_key = *found->naming.value_key;
    // The answer-page token is recognised by the digest of its fixed value and noted apart, so
    // that the caller can leave it out of the restored count.
    if (const auto* page = token_with_tag(tokens, value_digest(value_key, kAnswerPageValue))) {
      out.answer_page_token = *page;
      out.restored.try_emplace(*page, kAnswerPageValue);
    }
    // No token table is needed here: a token's tag is matched against the digest of each spelling
    // the vault knows, under this conversation's value key. Where they agree, that spelling is the
    // value. `try_emplace` leaves a value already found in an open document as it is.
    for (const auto& spelling : all_value_spellings(vault)) {
      if (const auto* t = token_with_tag(tokens, value_digest(value_key, spelling)))
        out.restored.try_emplace(*t, spelling);
    }
  }
  // The spellings above may have let an idle vault lock itself.
  if (const VaultModel* model = vault.model()) {
    for (const auto& t : tokens)
      if (!out.restored.contains(t))
        if (auto word = remembered_word_for_token(*model, t)) out.restored.emplace(t, *word);
  }
  return out;
}

ReturnedText restore_returned_text(Vault& vault, std::span<const OpenTokens> open,
                                   std::string_view text) {
  ReturnedText out;
  out.vault_state = vault.vault_state_of();
  const std::vector<ByteSpan> spans = find_tokens(text);

  // Tokens by namespace, each once, namespaces in ascending order.
  std::map<std::string, std::vector<std::string>, std::less<>> groups;
  for (const auto& span : spans) {
    const std::string_view token = text.substr(span.start, span.end - span.start);
    auto& list = groups[std::string(parse_token(token)->name_space)];
    if (!contains(list, std::string(token))) list.emplace_back(token);
  }
  std::map<std::string, NamespaceResult, std::less<>> results;
  for (const auto& [name_space, tokens] : groups)
    results.emplace(name_space, restore_namespace(vault, open, name_space, tokens));

  struct Counts {
    std::uint32_t restored = 0, unresolved = 0;
  };
  std::map<std::string, Counts, std::less<>> counts;
  std::vector<std::string> restored;
  SegmentBuilder segments;
  std::size_t pos = 0;
  for (const auto& span : spans) {
    segments.words(text.substr(pos, span.start - pos));
    pos = span.end;
    const std::string token(text.substr(span.start, span.end - span.start));
    const std::string_view name_space = parse_token(token)->name_space;
    // Found without a check, because the first pass made a group, and so a result, for the
    // namespace of every span.
    const NamespaceResult& result = results.find(name_space)->second;
    Counts& c = counts[std::string(name_space)];
    if (auto it = result.restored.find(token); it != result.restored.end()) {
      segments.token(it->second, Piece::Restored);
      // Each appearance gets its segment, but only the first one is counted. With token A twice
      // and an unresolvable B once, tokens_found is 3, restored_count 1 and distinct_tokens 2. An
      // answer-page token that is restored adds to tokens_found alone.
      if (token != result.answer_page_token && !contains(restored, token)) {
        restored.push_back(token);
        c.restored = saturating_add<std::uint32_t>(c.restored, 1);
      }
    } else {
      segments.token(token, Piece::Unresolved);
      if (!contains(out.unresolved, token)) {
        out.unresolved.push_back(token);
        c.unresolved = saturating_add<std::uint32_t>(c.unresolved, 1);
      }
    }
  }
  segments.words(text.substr(pos));
  out.segments = segments.finish();

  for (const auto& [name_space, result] : results) {
    // A namespace without a conversation is called foreign only if the vault was unlocked at the
    // start, since a locked one cannot tell whose it is.
    if (result.session_name) {
      const Counts& c = counts[name_space];
      out.from.push_back(ReturnedFrom{result.session_number, *result.session_name, c.restored,
                                      c.unresolved, result.answer_page_token.has_value()});
    } else if (out.vault_state == VaultState::Unlocked) {
      out.foreign_namespaces.push_back(name_space);
    }
  }
  // The results come in namespace order and are put in order of conversation number here.
  std::stable_sort(out.from.begin(), out.from.end(),
                   [](const ReturnedFrom& a, const ReturnedFrom& b) { return a.number < b.number; });
  out.tokens_found = saturated_count(spans.size());
  out.restored_count = saturated_count(restored.size());
  out.distinct_tokens = saturating_add<std::uint32_t>(out.restored_count,
                                                      saturated_count(out.unresolved.size()));
  return out;
}

ReturnedText restore_returned_text(Store& store, std::string_view text) {
  std::vector<OpenTokens> open;
  // Views and pointers into the open documents, good only while these stay as they are within the
  // step.
  for (const auto& [number, bench] : store.open_documents)
    open.push_back(OpenTokens{bench.naming.name_space, &bench.tokens.table()});
  return restore_returned_text(store.vault, open, text);
}

}  // namespace quillet
