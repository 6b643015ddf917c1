// A number's groups kept together wherever the app shows a text that may
// stand in another script's sentence: the document columns and every text
// that came back (the chat, the conversation view, the reading). Only what
// is shown changes; what is copied or saved is the text as written.
#pragma once

#include <QString>

namespace quillet::app {

// Each blank between two digits becomes a no-break space, unit for unit, so
// that offsets into the text stay offsets into what is shown.
void holdNumbersTogether(QString& shown);

}  // namespace quillet::app
