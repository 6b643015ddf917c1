// Qt's own texts (the buttons and entries of its standard dialogs) in the
// catalogue's language, from the translations Debian ships with Qt. There are
// none for Swedish, where Qt's own texts stay English.
#pragma once

#include <QStringView>
#include <QTranslator>

namespace quillet {

// Loads qtbase's translation for `language` into `translator`; false when the
// system has none.
bool loadQtOwnTexts(QTranslator& translator, QStringView language);

}  // namespace quillet
