#include "core/a_date_in_words.h"

#include <QDateTime>
#include <QLocale>

#include <limits>

namespace quillet::app::a_date_in_words {

namespace {

// Arabic's own digits (and the extended Persian ones) as ASCII, so a date
// reads with the same digits as the counts around it.
QString withAsciiDigits(QString text) {
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
    if (u >= 0x06F0 && u <= 0x06F9) c = QChar(u'0' + (u - 0x06F0));
  }
  return text;
}

}  // namespace

QString theDayItWas(const AppLocalizations& sentences, std::uint64_t unixSeconds) {
  if (unixSeconds == 0 || unixSeconds > std::uint64_t{std::numeric_limits<qint64>::max()}) {
    return sentences.taughtOnUnknown();
  }
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(unixSeconds), Qt::LocalTime);
  if (!moment.isValid()) return sentences.taughtOnUnknown();
  const QLocale locale(sentences.localeName());
  return withAsciiDigits(locale.toString(moment.date(), QStringLiteral("d MMM yyyy")));
}

}  // namespace quillet::app::a_date_in_words
