/*
 * Opens a session on the real core, imports the text as a plain text document and returns a
 * workbench that has read it, stopping with null at the first failure; a second helper locates a
 * part within a text.
 */
#include "opened_document_support.h"

#include "open_documents_support.h"

#include "support/core_replies.h"

#include "bridge/api.h"

#include <QTest>

namespace quillet::app::testing {

std::unique_ptr<Workbench> anOpenedDocument(const QString& text, const QString& pack) {
  const auto session = awaited(api::openSession(std::nullopt, pack));
  if (!session || !*session) return nullptr;
  const auto imported =
      awaited(api::importDocument(**session, QStringLiteral("letter.txt"), text.toUtf8(), DocumentKind::txt));
  if (!imported || !*imported) return nullptr;
  return aWorkbenchThatRead(**session, pack);
}

Span spanOf(const QString& text, const QString& part, qsizetype from) {
  const qsizetype start = text.indexOf(part, from);
  if (start < 0) return Span(0, 0);
  // The end is exclusive: "Anna" in "Hi Anna" gives 3 to 7.
  return Span(quint32(start), quint32(start + part.size()));
}

}  // namespace quillet::app::testing
