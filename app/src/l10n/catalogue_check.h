// The checker of the interface texts: the same keys in every language file,
// each argument where the keys file says, the plural forms the rule reaches,
// clean characters in NFC, French no-break spaces, Arabic counts that do not
// inflect, addresses and guillemets in their order in a right-to-left line,
// translated promises and twins that read as their key. A text still missing
// in another language is listed by area, and is a fault only where its area
// is marked complete.
#pragma once

#include "catalogue_fault.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace quillet::l10n {

struct LanguageFile {
  QString language;
  std::span<const std::byte> bytes;
};

struct MissingTexts {
  QString language;
  int area;          // index into messageAreas()
  QStringList keys;
  bool complete;     // the area is marked complete, so each is a fault too
};

struct CheckReport {
  std::vector<Fault> faults;
  std::vector<MissingTexts> missing;
};

CheckReport checkCatalogue(std::span<const LanguageFile> files,
                           std::span<const std::string_view> completeAreas);

}  // namespace quillet::l10n
