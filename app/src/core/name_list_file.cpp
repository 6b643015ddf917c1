/*
 * Builds the CSV of one language's names in memory and writes finished bytes to disk; the two
 * steps share no state, so the bytes can be checked by count before the file is put in place.
 */
#include "core/name_list_file.h"

#include <QSaveFile>

namespace quillet::app::name_lists {

namespace {

QString typeWord(UserNameKind kind) {
  switch (kind) {
    case UserNameKind::given: return QStringLiteral("given");
    case UserNameKind::family: return QStringLiteral("family");
    case UserNameKind::person: return QStringLiteral("person");
    case UserNameKind::company: return QStringLiteral("company");
  }
  return {};
}

// The quotes are doubled before the outer pair goes on, so that pair stays single: Al "Bo" becomes
// "Al ""Bo""".
QString nameField(const QString& name) {
  const bool quoted = name.contains(u',') || name.contains(u'"') || name.contains(u'\n') || name.contains(u'\r');
  if (!quoted) return name;
  QString doubled = name;
  doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + doubled + u'"';
}

}  // namespace

QByteArray theListAsCsv(const QList<UserNameRow>& names, const QString& language) {
  QString text = QStringLiteral("name,type,source,licence\n");
  for (const UserNameRow& row : names) {
    if (row.language() != language) continue;
    // The two closing commas leave source and licence empty, so a row such as Ann,given,, still
    // has the header's four fields.
    text += nameField(row.name()) + u',' + typeWord(row.kind()) + QStringLiteral(",,\n");
  }
  return text.toUtf8();
}

std::optional<QString> writeTheFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace quillet::app::name_lists
