// The one way the app asks the user for a file: one to read, or where to
// save one. The system's asker is Qt's own file dialog, opened over the
// window without a nested event loop, in the interface's language and
// direction; a test hands in its own asker, which answers with a path.
#pragma once

#include "bridge/pending.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

class QWidget;

namespace quillet::app {

// What is asked: a file to open of these kinds, or a place to save a file
// proposed under this name.
struct FileQuestion {
  enum class Mode { open, save };
  Mode mode = Mode::open;
  QString kindsLabel;       // open: the name of the group of files …
  QStringList extensions;   // … and their extensions, without dots
  QString suggestedName;    // save: the name offered
};

// The path chosen, or none when the user cancelled; the reason the question
// could not be asked at all as the error.
using FileChoice = std::expected<std::optional<QString>, QString>;

class FileSelector {
 public:
  using Asker = std::function<Pending<FileChoice>(QWidget* over, const FileQuestion& question)>;

  // The system's file dialog.
  FileSelector();
  explicit FileSelector(Asker asker);

  Pending<FileChoice> openOne(QWidget* over, const QString& kindsLabel, const QStringList& extensions) const;
  Pending<FileChoice> saveAs(QWidget* over, const QString& suggestedName) const;

 private:
  Asker asker_;
};

// Qt's file dialog, window-modal over the window `over` stands in.
Pending<FileChoice> askTheSystem(QWidget* over, const FileQuestion& question);

}  // namespace quillet::app
