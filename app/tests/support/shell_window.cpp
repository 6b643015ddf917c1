/*
 * Puts the shell in a shown window and answers its file questions from a queue, so that no dialog
 * opens.
 */
#include "support/shell_window.h"

#include "core/sentences.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet::app::testing {

ShellWindow::ShellWindow()
    : state(ground, std::nullopt, FileSelector([this](QWidget*, const FileQuestion&) {
              ++asked;
              if (askedInAWindowOfItsOwn) {
                QApplication::setActiveWindow(nullptr);
                // The zero timer fires only after this answer has been returned; with the window
                // as context, it is dropped if the window goes first.
                QTimer::singleShot(0, &window, [this] { QApplication::setActiveWindow(&window); });
              }
              // Oldest first: with two paths queued, a third question reads as cancelled.
              return Pending<FileChoice>::done(answers.isEmpty() ? FileChoice(std::nullopt)
                                                                 : FileChoice(answers.takeFirst()));
            })) {
  view = new QShell(sentences::current(), state);
  auto* fill = new QVBoxLayout(&window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(view);
  window.resize(1280, 800);
  window.show();
}

AWindow::AWindow() {
  window.activateWindow();
  // As the program's root does: the home is read once the window stands.
  ground.refresh().detach();
}

}  // namespace quillet::app::testing
