/*
 * Sets a line edit up for a secret, copies its text apart, and overwrites that copy afterwards.
 */
#include "widgets/bits/secret_field.h"

#include <QLineEdit>

#include <algorithm>

namespace quillet::app {

void keepPrivate(QLineEdit& edit, bool shown) {
  edit.setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  Qt::InputMethodHints hints = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
  if (!shown) hints |= Qt::ImhHiddenText;
  edit.setInputMethodHints(hints);
}

QString ownCopy(const QLineEdit& edit) {
  const QString text = edit.text();
  return QString(text.constData(), text.size());
}

void forgetSecret(QString& secret) {
  // A non-const begin() on shared text would detach and wipe only a fresh copy, so shared text is
  // just released.
  if (secret.isDetached()) std::fill(secret.begin(), secret.end(), QChar(u'\0'));
  secret = QString();
}

}  // namespace quillet::app
