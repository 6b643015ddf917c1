// The one form in which the user gives the vault's passphrase: to create
// the vault (the passphrase twice), to unlock it (once), or to change it
// (the current one, then the new one twice). A new passphrase is checked as
// it is typed, for its length in characters and its confirmation; the form
// then calls the core once, reads the app-wide state again whatever came of
// it, and on success runs the action it was given.
//
// While the core derives the key, which takes a noticeable moment, the form
// reads "Working…" and takes no input; the window stays live meanwhile.
// What the form copies of a passphrase for the call is overwritten once the
// call has been sent.
#pragma once

#include "app_localizations.h"
#include "bridge/api_error.h"
#include "bridge/task.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace quillet::app {

class Ground;
class QButton;
class Trouble;

class VaultKeyForm : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { unlocking, creating, changing };

  // `done` runs after a success, while the form still stands; a form in a
  // dialog answers the dialog from it.
  VaultKeyForm(AppLocalizations sentences, Ground& ground, Mode mode, std::function<void()> done,
               QWidget* parent = nullptr);

  bool isBusy() const { return busy_; }
  const std::optional<QString>& trouble() const { return trouble_; }

  // Whether the form may be sent as it stands.
  bool canSubmit() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The first field takes the focus whenever the form comes into view, so
  // typing goes where the passphrase goes.
  void showEvent(QShowEvent* event) override;

 private:
  struct Field {
    QLineEdit* edit = nullptr;
    QButton* eye = nullptr;
    QString label;
    bool shown = false;
  };

  void addField(int index, const QString& label, const QString& key);
  void flipShown(int index);
  void showOrHide(Field& field);
  // Brings the hints, the strip and the button in line with the state.
  void reread();
  Task<> go();
  // The call of the mode with the fields as typed; its sentence when it
  // failed, or none.
  Task<std::optional<QString>> callTheCore();

  bool needsTwo() const { return mode_ != Mode::unlocking; }
  // The new passphrase and its confirmation.
  const QLineEdit& newOne() const;
  const QLineEdit& itsConfirmation() const;
  bool agree() const;
  bool longEnough() const;
  bool allFilled() const;

  AppLocalizations sentences_;
  Ground& ground_;
  Mode mode_;
  std::function<void()> done_;
  std::array<Field, 3> fields_;
  QLabel* match_ = nullptr;
  QLabel* length_ = nullptr;
  Trouble* troubleStrip_ = nullptr;
  QButton* go_ = nullptr;
  std::optional<QString> trouble_;
  bool busy_ = false;
};

// The sentence for what the core said went wrong with a passphrase: as
// anywhere else, except that a vault file that cannot be read says that the
// file was left as it was.
QString vaultKeyTroubleFor(const AppLocalizations& sentences, const ApiError& error);

// How many characters a text holds: code points, not UTF-16 units.
qsizetype codePointsIn(QStringView text);

}  // namespace quillet::app
