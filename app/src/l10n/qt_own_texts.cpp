/*
 * Loads the qtbase translation whose file name ends in the language code from Qt's translations
 * directory.
 */
#include "qt_own_texts.h"

#include <QLibraryInfo>

namespace quillet {

bool loadQtOwnTexts(QTranslator& translator, QStringView language) {
  return translator.load(QStringLiteral("qtbase_") + language.toString(),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace quillet
