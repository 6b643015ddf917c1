#include "built_in_texts.h"

#include "languages.h"

#include <array>
#include <cstddef>

// Embedded by the build from app/l10n/*.txt (cmake/QuilletAssets.cmake).
std::span<const std::byte> asset_l10n_ar();
std::span<const std::byte> asset_l10n_de();
std::span<const std::byte> asset_l10n_en();
std::span<const std::byte> asset_l10n_es();
std::span<const std::byte> asset_l10n_fr();
std::span<const std::byte> asset_l10n_sv();

namespace quillet::l10n {

std::span<const LanguageFile> builtInLanguageFiles() {
  static const std::array<LanguageFile, 6> files{{
      {QStringLiteral("ar"), asset_l10n_ar()},
      {QStringLiteral("de"), asset_l10n_de()},
      {QStringLiteral("en"), asset_l10n_en()},
      {QStringLiteral("es"), asset_l10n_es()},
      {QStringLiteral("fr"), asset_l10n_fr()},
      {QStringLiteral("sv"), asset_l10n_sv()},
  }};
  return files;
}

std::shared_ptr<const LanguageTexts> builtInTexts(QStringView language) {
  // A fault in a file is the checker's to report; here a line that cannot be
  // read only leaves its key to the English text.
  static const auto texts = [] {
    std::array<std::shared_ptr<const LanguageTexts>, 6> all;
    auto files = builtInLanguageFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
      all[i] = std::make_shared<const LanguageTexts>(
          parseLanguageFile(files[i].language, files[i].bytes).texts);
    }
    return all;
  }();
  for (std::size_t i = 0; i < catalogueLanguages.size(); ++i) {
    if (language == catalogueLanguages[i]) return texts[i];
  }
  return nullptr;
}

}  // namespace quillet::l10n
