/*
 * Puts a test's own file in place of a built-in one by pointing at its bytes, so nothing here
 * copies or owns them.
 */
#include "l10n_test_support.h"

#include "built_in_texts.h"

namespace quillet::testing {

std::span<const std::byte> bytesOf(const QByteArray& file) {
  return {reinterpret_cast<const std::byte*>(file.constData()), static_cast<std::size_t>(file.size())};
}

std::vector<l10n::LanguageFile> builtInFilesWith(const QString& language, const QByteArray& file) {
  auto builtIn = l10n::builtInLanguageFiles();
  std::vector<l10n::LanguageFile> files(builtIn.begin(), builtIn.end());
  for (auto& f : files) {
    // A language matching no entry leaves the list unchanged.
    if (f.language == language) f.bytes = bytesOf(file);
  }
  return files;
}

}  // namespace quillet::testing
