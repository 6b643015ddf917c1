/*
 * Puts the result of an import into words from the current catalogue: importSaid joins the counts
 * into one line and has columnsNotUsedSaid word the second.
 */
#include "core/session_state/names_said.h"

#include "core/messages.h"
#include "core/sentences.h"

#include <QStringList>

namespace quillet::app::session_state {

QString importSaid(const NameImport& imported) {
  const AppLocalizations& catalogue = sentences::current();
  QStringList counts{catalogue.importAddedCount(imported.added()),
                     catalogue.importAlreadyKnownCount(imported.alreadyKnown()),
                     catalogue.importRefusedCount(imported.refused())};
  // The three counts above are listed even at zero; this one is added only above zero.
  if (imported.values() > 0) counts << catalogue.importValuesCount(imported.values());
  QString said = counts.join(u" \u00B7 ");
  // With every column used, no line break is added either.
  if (!imported.columnsNotUsed().isEmpty()) said += u'\n' + columnsNotUsedSaid(imported.columnsNotUsed());
  return said;
}

QString columnsNotUsedSaid(const QList<QString>& columns) {
  // The names come from the user's file.
  return sentences::current().columnsNotUsedSaid(static_cast<quint32>(columns.size()),
                                                 messages::theirOwnWords(columns, QStringLiteral(", ")));
}

}  // namespace quillet::app::session_state
