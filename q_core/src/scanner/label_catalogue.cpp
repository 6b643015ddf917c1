#include "scanner/label_catalogue.h"

#include <array>

namespace quillet {

std::span<const LabelSetName> label_set_names() {
  // SEAM(label rules): read from the built-in label rule sets once they exist.
  static constexpr std::array<LabelSetName, 3> names = {{
      {"de", "Deutsch (DE)"},
      {"en", "English (EN)"},
      {"sv", "Svenska (SV)"},
  }};
  return names;
}

}  // namespace quillet
