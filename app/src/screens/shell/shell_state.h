// What the shell knows and does, apart from the widgets that show it: which
// screen is due, the open document's Workbench (at most one, owned here),
// the shell's two strips, and the actions that open a session, read a
// document back or leave a screen. It outlives the shell's widgets, which
// are built again when the interface changes language, so an action under
// way goes on across that.
//
// A new Workbench is made right after the core opened its session and is
// adopted only once every step succeeded; the old one is disposed just
// before (closing its document in the core). An attempt that fails, or that
// ends when the shell no longer stands, disposes the Workbench it made, so
// its session is closed too. Actions wait as coroutines of this object:
// after every wait they look again whether the shell is shown before they
// touch what it shows.
#pragma once

#include "screens/shell/shell_actions.h"

#include "bridge/bridged_enums.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "core/chosen_document.h"
#include "widgets/file_selector/file_selector.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace quillet::app {

class Ground;
class Workbench;

// Disposes a Workbench (closing its session in the core) and lets it go once
// the event loop has finished with whatever it is doing now.
struct DisposeWorkbench {
  void operator()(Workbench* workbench) const;
};
using OwnedWorkbench = std::unique_ptr<Workbench, DisposeWorkbench>;

enum class ShellScreen { firstRun, vault, workspace };

// A file the user chose to read: its path, its name and how it is read.
struct FileToRead {
  QString path;
  QString name;
  DocumentKind kind;
};

// How a file of that name is read; none for an extension the core does not
// read (compared in lower case, after the last dot).
std::optional<DocumentKind> kindOfFile(const QString& fileName);

class ShellState : public QObject {
  Q_OBJECT

 public:
  // `startTrouble`: the start-up sentence, shown until put away.
  ShellState(Ground& ground, std::optional<QString> startTrouble, FileSelector files = FileSelector(),
             QObject* parent = nullptr);
  ~ShellState() override;

  Ground& ground() const { return ground_; }
  // The open document's state; null while none is open.
  Workbench* workbench() const { return workbench_.get(); }
  const std::optional<QString>& trouble() const { return trouble_; }
  const std::optional<QString>& startTrouble() const { return startTrouble_; }
  // The import report offered for copying with the trouble.
  const std::optional<QString>& report() const { return report_; }
  bool vaultAsked() const { return vaultAsked_; }
  bool settingsOpen() const { return settingsOpen_; }
  const std::optional<SettingsRoom>& room() const { return room_; }
  bool firstRunLeft() const { return firstRunLeft_; }
  // A document is being opened or read back: no second one may start.
  bool opening() const { return opening_; }

  // The open Workbench holds a document with text.
  bool documentIsPresent() const;
  ShellScreen chosenScreen() const;

  // The widget the shell shows itself in: dialogs open over it, and an
  // action that ends while there is none changes nothing it would show.
  void showIn(QWidget* view);
  bool isShown() const { return !view_.isNull(); }

  // Where the question for a file goes: the system's dialog unless told.
  void setFileSelector(FileSelector files) { files_ = std::move(files); }
  const FileSelector& files() const { return files_; }

  // Every action, bound to this state, for the screens.
  ShellActions actions();

  // The actions ---------------------------------------------------------------

  Task<> finishFirstRun(QString language, bool wantsVault);
  // Back from the vault screen; the document is scanned again when the
  // vault changed state meanwhile.
  Task<> leaveTheVault();
  // Add a document: a file, its language, a session, the import.
  Task<> begin();
  Task<> askWithNoDocument(QString question);
  void openTheVault();
  // A new session with the question and the chat, without the document.
  Task<> removeTheDocument();
  void toggleSettings(std::optional<SettingsRoom> room);
  // Closes the settings and reads the app-wide state again.
  void closeSettings();
  // Drops the open document and starts from nothing.
  void fromZero();
  // Reads a protected PDF that came back and shows the reading.
  Task<> readBack();
  // Why a kept document did not open, when the settings that asked for it
  // still stand; otherwise it is said on the shell's strip.
  Task<std::optional<QString>> openKept(quint32 conversation, quint32 entry, bool isChat);

  // The strips: a click puts each away; the report goes on the emptied
  // clipboard.
  void dismissTrouble();
  void dismissStartTrouble();
  void copyReport() const;

  // What the window tells: the core hides every revealed value.
  Task<> windowFocusLost();
  Task<> windowHidden();

  // The window was asked to close: true when it may close now. Otherwise
  // the core is asked to keep what is due, once however often the window is
  // asked meanwhile, and the window closes when it has kept it, or asks the
  // user whether to quit all the same when it could not.
  bool mayTheWindowClose();

 signals:
  // What the shell shows may have changed.
  void changed();

 private:
  Task<std::optional<FileToRead>> aFileToRead();
  Task<std::optional<QString>> theLanguageOfTheTextToCome();
  // Marks the shell as opening and opens the session a new Workbench stands
  // on; a refusal is said, the opening ends and no Workbench comes back.
  Task<OwnedWorkbench> aFreshWorkbench(std::optional<QString> profile, QString pack);
  // An opening that failed: its sentence, with the import report of a
  // refused file, on the strip; the open Workbench stays. A failure to read
  // from the stored conversation `sessionName` is said as that session's.
  Task<> failedToOpen(CallFailure failure, std::optional<FileToRead> file, qint64 bytes,
                      std::optional<QString> sessionName = std::nullopt);
  static QString sentenceOfAFailedOpening(const CallFailure& failure, const std::optional<FileToRead>& file,
                                          const std::optional<QString>& sessionName);
  // A kept document that did not open: the opening ends, and the sentence
  // comes back while the settings stand (the strip lies under them), else
  // it goes on the strip.
  std::optional<QString> keptNotOpened(QString sentence);
  // The sentence of a kept entry the core did not open: a change not saved
  // yet when the refusal is the keep still due that the workspace read after
  // it (`read`) holds as its trouble, else that of a failed opening from the
  // conversation.
  QString whyTheKeptWasNotOpened(const CallFailure& failure, const std::optional<WorkspaceSnapshot>& read,
                                 quint32 conversation) const;
  // A chosen file that was not read: the core's refusal of its size as any
  // refusal is said, else the unnamed trouble.
  Task<> failedToRead(ChosenDocumentUnread unread, FileToRead file);
  // The import report of a refused file; none for any other failure.
  Task<std::optional<QString>> reportOfRefusal(CallFailure failure, std::optional<FileToRead> file, qint64 bytes);
  // Disposes the old Workbench and adopts the new one, with the trouble.
  void adopt(OwnedWorkbench fresh, std::optional<QString> trouble);
  void sayTrouble(std::optional<QString> trouble, std::optional<QString> report = std::nullopt);
  // The sentence of a failed call of the core.
  static QString sentenceOf(const char* during, const CallFailure& failure);
  Task<> afterAWindowEvent(Pending<CallResult<void>> call);
  Task<> closeOnceKept();
  void closeTheWindow();
  void setOpening(bool opening);
  // Asks for the vault screen, noting the vault's state the first time.
  void askForTheVault();
  // The vault's state in the home snapshot held now; none before one is read.
  std::optional<VaultState> vaultStateNow() const;

  Ground& ground_;
  FileSelector files_;
  QPointer<QWidget> view_;
  OwnedWorkbench workbench_;
  std::optional<QString> trouble_;
  std::optional<QString> startTrouble_;
  std::optional<QString> report_;
  bool vaultAsked_ = false;
  // The vault's state when the vault screen was asked for.
  std::optional<VaultState> vaultWhenAsked_;
  bool settingsOpen_ = false;
  std::optional<SettingsRoom> room_;
  bool firstRunLeft_ = false;
  bool opening_ = false;
  // Where closing the window stands: not asked, held while what is due is
  // kept or the user is asked, or let through.
  enum class Closing { notAsked, held, letThrough };
  Closing closing_ = Closing::notAsked;
};

}  // namespace quillet::app
