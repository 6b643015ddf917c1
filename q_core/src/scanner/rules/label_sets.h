// The built-in label rule sets: the universal set "zz", which every scan
// reads, and the sets of German, English and Swedish.
#pragma once

#include "scanner/rules/label_keyword.h"

namespace quillet {

// Each call builds its set afresh from the compiled-in table.
LabelRuleSet universal_pack();
LabelRuleSet german_label_set();
LabelRuleSet english_label_set();
LabelRuleSet swedish_label_set();

}  // namespace quillet
