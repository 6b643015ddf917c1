#include "core/protected_pdf/file_names.h"

#include <atomic>

namespace quillet::app::protected_pdf {

namespace {

constexpr qsizetype kLongestName = 40;
constexpr int kCandidates = 200;

// The fixed day as a Julian day, or that of the null date when none is
// fixed; read on the thread that writes the file too.
std::atomic<qint64> fixedDay{QDate().toJulianDay()};

bool kept(char32_t c) {
  // Combining marks stay with their letter: without them Arabic with its
  // vowel signs or Hindi would come apart into hyphens.
  return QChar::isLetter(c) || QChar::isDigit(c) || QChar::isMark(c) || c == U'.' || c == U'_' || c == U' ' ||
         c == U'-';
}

QString trimHyphens(QString text) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == u'-') ++start;
  qsizetype end = text.size();
  while (end > start && text[end - 1] == u'-') --end;
  return text.mid(start, end - start);
}

}  // namespace

QString cleanName(const QString& name) {
  QString text = name.trimmed();
  if (const qsizetype dot = text.lastIndexOf(QChar(u'.')); dot > 0) text.truncate(dot);

  QString replaced;
  replaced.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // One hyphen for a character, whether it takes one code unit or two.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    if (kept(c)) {
      replaced.append(text.mid(i, pair ? 2 : 1));
    } else {
      replaced.append(QChar(u'-'));
    }
    if (pair) ++i;
  }
  text = replaced.trimmed();

  qsizetype lead = 0;
  while (lead < text.size() && (text[lead] == u'.' || text[lead] == u'-')) ++lead;
  text.remove(0, lead);

  if (text.size() > kLongestName) {
    qsizetype cut = kLongestName;
    // Never half a character.
    if (text[cut - 1].isHighSurrogate()) --cut;
    text = text.left(cut).trimmed();
  }
  return trimHyphens(text).trimmed();
}

QString fileStem(const QString& sessionName) {
  const QString stem = cleanName(sessionName);
  return stem.isEmpty() ? QStringLiteral("text") : stem;
}

QString dayOf(const QDate& date) {
  return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QDate namingDay() {
  const QDate fixed = QDate::fromJulianDay(fixedDay.load());
  return fixed.isValid() ? fixed : QDate::currentDate();
}

NamingDayFixed::NamingDayFixed(const QDate& day) : before_(fixedDay.exchange(day.toJulianDay())) {}

NamingDayFixed::~NamingDayFixed() { fixedDay.store(before_); }

QString protectedBaseName(const QString& documentName, const QString& sessionName, const QDate& day) {
  const QString document = cleanName(documentName);
  if (document.isEmpty()) return {};
  return document + QChar(u'-') + fileStem(sessionName) + QStringLiteral("-protected-") + dayOf(day);
}

QString inside(const QString& folder, const QString& fileName) {
#ifdef _WIN32
  const QChar separator(u'\\');
#else
  const QChar separator(u'/');
#endif
  if (folder.endsWith(u'\\') || folder.endsWith(u'/')) return folder + fileName;
  return folder + separator + fileName;
}

QStringList candidateFileNames(const QString& baseName) {
  QStringList names{baseName + QStringLiteral(".pdf")};
  for (int n = 2; n <= kCandidates; ++n) names.append(baseName + QChar(u'-') + QString::number(n) + QStringLiteral(".pdf"));
  return names;
}

QString theNameForARestoredPdf(const std::optional<QString>& name) {
  const QString cleaned = cleanName(name.value_or(QString()));
  return cleaned.isEmpty() ? QStringLiteral("restored.pdf") : cleaned + QStringLiteral("-restored.pdf");
}

}  // namespace quillet::app::protected_pdf
