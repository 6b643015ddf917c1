// Moving an open document into a conversation: its tokens are renamed to the
// texts the conversation's naming gives their values, so they match the
// tokens of the conversation's other documents.
#pragma once

#include "tokens/token_naming.h"
#include "tokens/token_table.h"

#include <string>
#include <utility>
#include <vector>

namespace quillet {

using TokenRename = std::pair<std::string, std::string>;  // old text, new text

// Gives each entry the text of its value tag under `session` and installs
// `session` in `naming`. An entry stays under its old text when its new text
// is already taken by an entry that stays, so no entry is ever lost. Returns
// the renames in table order; the caller rewrites every place that shows an
// old text.
std::vector<TokenRename> adopt_token_naming(TokenTable& table, TokenNaming& naming,
                                            TokenNaming session);

}  // namespace quillet
