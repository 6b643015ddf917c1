/*
 * Turns a table of operations, each with its argument types as words, into wire messages for the
 * tests. The words of a row are split and written one after another by put_argument, which both
 * public builders share, so the offsets from enum_arguments fit the bytes from smallest_message.
 * Both builders count enum arguments in the same order, and that count is what links an entry of
 * the one to the out_of_range index of the other. A type word or operation name that is not known
 * throws instead of giving a wrong message.
 */
#include "operation_cases.h"

#include "wire_serializer.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace quillet {
namespace {

// The order of the words is the order of the bytes, so swapping two of them changes the message.
// An empty string means no arguments and gives an empty message. The ids rise but skip 24, so an
// id is not an index into this table; look a row up by name.
const OperationCase kCases[] = {
    {1, "add_alias", "u32 String String"},
    {2, "add_user_name", "String UserNameKind bool opt String"},
    {3, "add_value_alias", "u32 u32 String"},
    {4, "ai_view", "u32 u32"},
    {5, "answer_finding", "u32 u32 FindingAnswer"},
    {6, "answer_snapshot", "u32 u32"},
    {7, "ask_model", "Handle String opt list"},
    {8, "build_payload", "u32"},
    {9, "build_the_question_alone", "u32"},
    {10, "chat_to_take_out", "u32"},
    {11, "close_session", "u32"},
    {12, "configure_provider", "String opt opt"},
    {13, "connect_provider", "String String opt opt"},
    {14, "conversation_begin", "String opt"},
    {15, "conversation_document_matches", "u32"},
    {16, "conversation_enter", "u32 opt"},
    {17, "conversation_forget", "u32"},
    {18, "conversation_open", ""},
    {19, "conversation_record", "String String TurnVia TurnDocument"},
    {20, "conversation_rename", "u32 String"},
    {21, "conversation_set_pack", "u32 String"},
    {22, "conversation_turns", "u32 opt"},
    {23, "conversations", ""},
    {25, "create_entity", "EntityKind String opt"},
    {26, "create_profile", "String opt"},
    {27, "default_data_dir", ""},
    {28, "default_documents_dir", ""},
    {29, "delete_entity", "u32"},
    {30, "delete_value", "u32 u32"},
    {31, "disconnect_provider", "String"},
    {32, "document_view", "u32"},
    {33, "end_the_chat", "u32"},
    {34, "entities", "opt"},
    {35, "entity", "u32"},
    {36, "explain", "u32 Span"},
    {37, "find_in_document", "u32 String"},
    {38, "forget_exception", "u32"},
    {39, "forget_label_rule", "u32"},
    {40, "forget_name", "u32"},
    {41, "forget_plan", "u32 u32 bool"},
    {42, "forget_user_list", "String"},
    {43, "forget_user_name", "u32 opt"},
    {44, "forget_value", "u32 u32 bool"},
    {45, "hide", "u32 String"},
    {46, "hide_all_reveals", ""},
    {47, "hide_value", ""},
    {48, "home_snapshot", ""},
    {49, "import_document", "u32 String bytes DocumentKind"},
    {50, "import_report", "Subject"},
    {51, "import_text", "u32 String"},
    {52, "import_user_names", "String opt String opt:Scope"},
    {53, "ingest_answer", "Handle String"},
    {54, "init_app", ""},
    {55, "inspect_selection", "u32 Span"},
    {56, "keep_what_is_due", ""},
    {57, "kept_documents", "u32"},
    {58, "kinds", ""},
    {59, "label_rules", ""},
    {60, "languages", ""},
    {61, "line_selection", "u32 u32 u32"},
    {62, "list_findings", "u32"},
    {63, "list_tokens", "u32"},
    {64, "models", ""},
    {65, "move_entity", "u32 opt"},
    {66, "move_user_list", "String String"},
    {67, "name_candidates", "u32"},
    {68, "open_kept_document", "u32 u32 bool u32"},
    {69, "open_session", "opt String"},
    {70, "packs", ""},
    {71, "payload_to_take_out", "u32"},
    {72, "payload_view", "Handle"},
    {73, "privacy_rules_snapshot", "opt"},
    {74, "profiles", ""},
    {75, "protect", "u32 Span Scope Kind"},
    {76, "protect_all_matches", "u32 Span Scope Kind"},
    {77, "protect_cell_in_lines", "u32 Span u32 u32 Scope Kind"},
    {78, "provider_snapshot", ""},
    {79, "providers", ""},
    {80, "question", "u32"},
    {81, "read_a_document_that_came_back", "bytes DocumentKind"},
    {82, "remove_value_alias", "u32 u32 String"},
    {83, "rename_entity", "u32 String"},
    {84, "rename_kept_document", "u32 u32 bool String"},
    {85, "rename_profile", "String String"},
    {86, "restored_view", "u32 u32"},
    {87, "returning_document", "u32"},
    {88, "reveal", "u32 String"},
    {89, "reveal_state", ""},
    {90, "reveal_value", "u32 u32"},
    {91, "revealed_tokens", "u32"},
    {92, "rule_sets", ""},
    {93, "save_settings", "Settings"},
    {94, "scan", "u32"},
    {95, "search_vault", "String"},
    {96, "send", "Handle String"},
    {97, "session_revision", "u32"},
    {98, "set_data_dir", "dir"},
    {99, "set_profile_languages", "String list"},
    {100, "set_question", "u32 String"},
    {101, "set_user_list_enabled", "String bool"},
    {102, "set_value", "u32 opt Kind String Policy"},
    {103, "settings", ""},
    {104, "switch_pack", "u32 String"},
    {105, "switch_profile", "u32 opt"},
    {106, "taught_names", ""},
    {107, "teach_exception", "u32 u32 Scope"},
    {108, "teach_label_rule", "String Kind opt"},
    {109, "teach_name", "String bool opt opt"},
    {110, "test_provider", "String"},
    {111, "the_open_chat", "u32"},
    {112, "undo_last_protection", "u32"},
    {113, "unprotect", "u32 Span"},
    {114, "unprotect_every_place", "u32 Span"},
    {115, "user_list_plan", "String"},
    {116, "user_lists", ""},
    {117, "user_names", "opt"},
    {118, "vault_change_passphrase", "String String"},
    {119, "vault_create_with_passphrase", "String"},
    {120, "vault_lock", ""},
    {121, "vault_snapshot", ""},
    {122, "vault_state", ""},
    {123, "vault_unlock_with_passphrase", "String"},
    {124, "window_focus_lost", ""},
    {125, "window_hidden", ""},
    {126, "workspace_snapshot", "u32"},
};

// The number of values of each enum. Indexes start at 0, so the count is also the first index out
// of range: Scope has 0 to 3, and 4 must be refused. A new value in an enum needs its count raised
// here, or the index meant to be bad becomes a good one.
const std::map<std::string_view, std::int32_t> kEnums = {
    {"Scope", 4},        {"Kind", 19},      {"Policy", 3},       {"UserNameKind", 4},
    {"DocumentKind", 3}, {"EntityKind", 5}, {"FindingAnswer", 4},
};

// Splits at single spaces; two in a row would give an empty word, which put_argument rejects. The
// views point into the given text, so it must outlive them.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const auto space = text.find(' ');
    out.push_back(text.substr(0, space));
    // The last word has no space behind it. Without the check npos + 1 would wrap to 0, the text
    // would stay whole and the loop would not end.
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
  }
  return out;
}

// How many u32 fields each argument record is made of.
const std::map<std::string_view, int> kRecordsOfU32 = {{"Span", 2}, {"Handle", 3}};

// Writes one argument; `bad` puts an enum's first index out of range there.
void put_argument(WireSerializer& out, std::string_view type, std::string_view directory, bool bad) {
  if (const auto e = kEnums.find(type); e != kEnums.end()) {
    // Valid indexes end at the count minus one, so the count itself is the nearest bad value: 19
    // for Kind.
    out.put_enum(bad ? e->second : 0);
  } else if (const auto r = kRecordsOfU32.find(type); r != kRecordsOfU32.end()) {
    for (int i = 0; i < r->second; ++i) out.put_u32(0);
  } else if (type == "u32") {
    out.put_u32(0);
  } else if (type == "bool") {
    out.put_bool(false);
  } else if (type == "String") {
    out.put_string("");
  } else if (type == "dir") {
    out.put_string(directory);
  } else if (type == "bytes" || type == "list") {
    // An empty byte string and an empty list look the same on the wire, a count of zero with
    // nothing behind it.
    out.put_count(0);
  } else if (type == "opt") {
    // An absent optional is its presence flag alone, so the type it would hold does not matter and
    // the table need not name it.
    out.put_presence(false);
  } else if (type == "opt:Scope") {
    // A bad index needs a value to sit in, so the optional becomes present just for that case.
    // Otherwise it is absent and no index follows.
    out.put_presence(bad);
    if (bad) out.put_enum(kEnums.at("Scope"));
  } else if (type == "Subject") {
    out.put_tag(0);  // imported, then its session
    out.put_u32(0);
  } else if (type == "TurnVia" || type == "TurnDocument") {
    // The first variant is written as its tag alone, without fields.
    out.put_tag(0);
  } else if (type == "Settings") {
    // The fields of Settings in wire order, 27 bytes in all: 4 for the first number, 4 for the
    // bools, 8 for two numbers, 8 for the counts of two empty strings, and 3 for two bools and an
    // absent optional. A change to the record's layout must be repeated here.
    out.put_u32(0);
    for (int i = 0; i < 4; ++i) out.put_bool(false);
    out.put_u32(0);
    out.put_u32(0);
    out.put_string("");
    out.put_string("");
    out.put_bool(false);
    out.put_bool(false);
    out.put_presence(false);
  } else {
    // Reached by a misspelt word in the table, so the mistake stops the test with the word in its
    // message.
    throw std::invalid_argument("no wire type " + std::string(type));
  }
}

}  // namespace

std::span<const OperationCase> operation_cases() { return kCases; }

// The reference points into the static table and stays valid for the whole run. An unknown name
// throws, so a caller need not check for a missing row.
const OperationCase& operation_case(std::string_view name) {
  for (const auto& c : kCases)
    if (c.name == name) return c;
  throw std::invalid_argument("no operation " + std::string(name));
}

// Writes the smallest message as it goes and notes the length so far before each enum. For "u32
// Span Scope Kind" that gives Scope at 4 + 8 = 12 and Kind at 16.
std::vector<EnumArgument> enum_arguments(const OperationCase& c) {
  std::vector<EnumArgument> found;
  WireSerializer out;
  for (std::string_view type : words(c.arguments)) {
    // An optional Scope counts as an enum argument too. Its offset is that of the presence flag,
    // not of an index: in import_user_names it is 4 + 1 + 4 = 9, and an index would start at 10.
    const std::string_view name = type == "opt:Scope" ? "Scope" : type;
    if (const auto e = kEnums.find(name); e != kEnums.end())
      found.push_back({out.bytes().size(), e->first, e->second});
    // Must come after the offset is taken, or the offset would point behind the argument. The
    // directory can stay empty because no row has an enum after a dir.
    put_argument(out, type, "", false);
  }
  return found;
}

// For protect with out_of_range 1 the result is 20 bytes: 16 zeros for the u32, the Span and the
// Scope, then 13 00 00 00, the Kind index 19.
std::vector<std::byte> smallest_message(const OperationCase& c, std::string_view directory,
                                        std::optional<std::size_t> out_of_range) {
  WireSerializer out;
  std::size_t enum_index = 0;
  for (std::string_view type : words(c.arguments)) {
    const std::string_view name = type == "opt:Scope" ? "Scope" : type;
    const bool is_enum = kEnums.contains(name);
    // An empty out_of_range equals no index, so no argument turns bad. An index past the last enum
    // argument has the same effect and gives the plain smallest message.
    put_argument(out, type, directory, is_enum && out_of_range == enum_index);
    // Only enum arguments move the index on, which keeps it in step with the positions in
    // enum_arguments.
    if (is_enum) ++enum_index;
  }
  // The bytes are copied into a vector because the serializer ends with this function.
  const auto bytes = out.bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace quillet
