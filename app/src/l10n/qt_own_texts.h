// Qt's own texts (the buttons and entries of its standard dialogs) in the
// catalogue's language, from the translations the system ships with Qt. Where
// it ships none (Debian 12 has none for Swedish), Qt's own texts stay English.
#pragma once

#include <QStringView>
#include <QTranslator>

namespace quillet {

// Loads qtbase's translation for `language` into `translator`; false when the
// system has none.
bool loadQtOwnTexts(QTranslator& translator, QStringView language);

}  // namespace quillet
