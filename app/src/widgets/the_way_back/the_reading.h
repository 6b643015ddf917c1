// The reading of a document that came back: what can be said of where its
// names came from, its text with the values put back and marked, the tokens
// that stayed tokens, and a way to save the text as an ordinary PDF at a
// place the user chooses. The PDF is written off the UI thread while the
// button says "Saving…"; the dialog says where it went or why it could not.
#pragma once

#include "widgets/file_selector/file_selector.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "core/protected_pdf/save_pdf.h"

#include <QString>

#include <optional>

class QLabel;

namespace quillet::app {

class QButton;

class TheReading : public DialogCard {
  Q_OBJECT

 public:
  // `fileName`: the name of the file that was read, if known.
  TheReading(AppLocalizations sentences, FileSelector files, ReturnedDocument document,
             std::optional<QString> fileName, Answering<bool> answering);

  bool isSaving() const { return saving_; }
  const std::optional<QString>& savedPath() const { return savedPath_; }

  // Asks where, then writes the plain PDF there; a cancelled question
  // writes nothing.
  Task<> save();

 private:
  // Brings the button, the saved line and the strip in line with the state.
  void reread();
  Pending<protected_pdf::PdfSaved> written(const QString& path) const;

  AppLocalizations sentences_;
  FileSelector files_;
  ReturnedDocument document_;
  std::optional<QString> fileName_;
  Answering<bool> answering_;
  QButton* save_ = nullptr;
  QLabel* savedTo_ = nullptr;
  bool saving_ = false;
  std::optional<QString> savedPath_;
  std::optional<QString> trouble_;
};

// Opens the reading over the window `over` stands in; it closes with no
// answer.
Pending<std::optional<bool>> showTheReading(QWidget* over, const AppLocalizations& sentences, const FileSelector& files,
                                            const ReturnedDocument& document,
                                            const std::optional<QString>& fileName);

}  // namespace quillet::app
