// Catalogues and language files that a test writes itself.
#pragma once

#include "app_localizations.h"
#include "catalogue_check.h"
#include "language_file.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace quillet::testing {

std::span<const std::byte> bytesOf(const QByteArray& file);

std::shared_ptr<const l10n::LanguageTexts> textsFrom(const QString& language, const QByteArray& file);

// A catalogue of `language` whose texts are the file's; the keys it leaves
// out read as the built-in English.
AppLocalizations catalogueFrom(const QString& language, const QByteArray& file);

// The six built-in files with `language`'s replaced by `file` (which must
// outlive the list).
std::vector<l10n::LanguageFile> builtInFilesWith(const QString& language, const QByteArray& file);

}  // namespace quillet::testing
