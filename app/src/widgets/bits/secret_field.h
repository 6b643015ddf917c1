// A field that takes a secret (a passphrase, a provider's key): hidden or
// shown, its text is never predicted, completed, capitalised or learnt by an
// input method, and what a form copies of it for a call can be overwritten
// once the call has been sent.
#pragma once

#include <QString>

class QLineEdit;

namespace quillet::app {

void keepPrivate(QLineEdit& edit, bool shown);

// A copy of the field's text that the caller alone holds, so that it can be
// overwritten with forgetSecret.
QString ownCopy(const QLineEdit& edit);

void forgetSecret(QString& secret);

}  // namespace quillet::app
