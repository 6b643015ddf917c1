#include "focus_trace.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

namespace quillet::app::runner {

namespace {

// Off unless asked for: the trace is a driver's, not the user's.
Q_LOGGING_CATEGORY(focusLog, "quillet.focus", QtInfoMsg)

}  // namespace

void traceTheFocus(QApplication& application) {
  QObject::connect(&application, &QApplication::focusChanged, &application, [](QWidget*, QWidget* now) {
    if (!now || !focusLog().isDebugEnabled()) return;
    const QString key = now->objectName();
    qCDebug(focusLog).noquote() << QStringLiteral("focus ") +
                                       (key.isEmpty() ? QString::fromLatin1(now->metaObject()->className()) : key);
  });
}

}  // namespace quillet::app::runner
