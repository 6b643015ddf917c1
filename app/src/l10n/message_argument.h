// One argument of a message as the caller passed it: a text, put in unchanged,
// or an integer, put in as plain ASCII digits in every language.
#pragma once

#include <QString>
#include <QStringView>

namespace quillet::l10n {

class MessageArgument {
 public:
  explicit MessageArgument(const QString& text) : text_(text) {}
  explicit MessageArgument(quint64 number) : number_(number), isNumber_(true) {}
  explicit MessageArgument(quint32 number) : MessageArgument(quint64{number}) {}

  bool isNumber() const { return isNumber_; }
  quint64 number() const { return number_; }
  // The text this argument puts into a message; QString::number writes ASCII
  // digits whatever the locale.
  QString text() const { return isNumber_ ? QString::number(number_) : text_.toString(); }

 private:
  QStringView text_;
  quint64 number_ = 0;
  bool isNumber_ = false;
};

}  // namespace quillet::l10n
