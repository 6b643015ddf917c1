/*
 * Builds the line from two parts, the local start time and the exchange count, each also available
 * alone.
 */
#include "core/conversation_facts.h"

#include "core/messages.h"

#include <QDateTime>

namespace quillet::app {

namespace {

// Two is a least width, padded with zeros: 7 becomes "07", and a longer number would not be cut.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString theTimeItBegan(std::uint64_t unixSeconds) {
  const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(unixSeconds)).toLocalTime();
  const QDate day = local.date();
  const QTime time = local.time();
  return QString::number(day.year()) + u'-' + twoDigits(day.month()) + u'-' + twoDigits(day.day()) + u' ' +
         twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

QString exchangesInWords(const AppLocalizations& sentences, std::uint64_t exchanges) {
  // Zero takes the counted sentence too; the catalogue is given the number itself, so it can
  // choose the plural form.
  return exchanges == 1 ? sentences.oneExchange() : sentences.exchangesCount(exchanges);
}

QString conversationFacts(const AppLocalizations& sentences, std::uint64_t began, std::uint64_t exchanges) {
  // The time keeps its left-to-right order inside a right-to-left line.
  return messages::asTheyWroteIt(theTimeItBegan(began)) + QStringLiteral(" · ") + exchangesInWords(sentences, exchanges);
}

}  // namespace quillet::app
