// The interface texts compiled into the app: the six language files as bytes,
// and their texts, read once on first use and never from disk.
#pragma once

#include "catalogue_check.h"
#include "language_file.h"

#include <QStringView>

#include <memory>
#include <span>

namespace quillet::l10n {

// The six files, in the order of catalogueLanguages.
std::span<const LanguageFile> builtInLanguageFiles();

// The texts of one of the six languages, or null for any other code.
std::shared_ptr<const LanguageTexts> builtInTexts(QStringView language);

}  // namespace quillet::l10n
