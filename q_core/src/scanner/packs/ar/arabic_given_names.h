// The given names of the Arabic bank in the Arabic fold, so that a name
// written with harakat is found under its bare form.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace quillet {

using ArabicNameSet = std::set<std::string, std::less<>>;

// Built from the Arabic pack's bank on the first call (concurrent first
// callers wait for the one build); shared and never changed afterwards.
const ArabicNameSet& arabic_given_names();

// The set from any bank text: rows of type "given", names folded, names of
// fewer than two characters left out. No tier filter.
ArabicNameSet build_arabic_given_names(std::string_view bank);

}  // namespace quillet
