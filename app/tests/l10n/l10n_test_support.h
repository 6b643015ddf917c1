// Catalogues and language files that a test writes itself.
#pragma once

#include "catalogue_check.h"
#include "language_file.h"
#include "support/sentences.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <vector>

namespace quillet::testing {

std::span<const std::byte> bytesOf(const QByteArray& file);

// A catalogue of the test's own texts, as every app test makes one.
using app::testing::catalogueFrom;

// The six built-in files with `language`'s replaced by `file` (which must
// outlive the list).
std::vector<l10n::LanguageFile> builtInFilesWith(const QString& language, const QByteArray& file);

}  // namespace quillet::testing
