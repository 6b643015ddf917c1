/*
 * A window without margins stays hidden until embed puts the UI's root into it. When start-up
 * fails, a message box appears instead and its closing is passed on as a signal. The title bar
 * follows the system's theme, set in embed and again from nativeEvent when the colours change.
 */
#include "host_window.h"

#include "win32_bits.h"

#include <QMessageBox>
#include <QTextStream>
#include <QVBoxLayout>

namespace quillet::app::runner {

HostWindow::HostWindow() {
  setObjectName(QStringLiteral("quillet"));
  setWindowTitle(QStringLiteral("quillet"));
  setGeometry(10, 10, 1280, 720);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->setSpacing(0);
}

void HostWindow::embed(QWidget* root) {
  layout()->addWidget(root);
  show();
  applyTitleBarTheme(winId());
  root->setFocus();
}

void HostWindow::showStartFailure(const QString& sentence) {
  QTextStream(stderr) << sentence << Qt::endl;
  auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), sentence, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("start-failure"));
  // Paths and library names are shown as they are, never read as markup,
  // and can be copied into a report.
  box->setTextFormat(Qt::PlainText);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  connect(box, &QDialog::finished, this, &HostWindow::startFailureSeen);
  // show() returns at once, so the box is served by the application's own event loop and its
  // answer arrives through finished.
  box->show();
}

bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  if (isColourisationChange(message)) applyTitleBarTheme(winId());
  return QWidget::nativeEvent(eventType, message, result);
}

}  // namespace quillet::app::runner
