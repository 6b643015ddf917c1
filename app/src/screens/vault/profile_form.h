// The dialog that creates a profile, taken from the open session or not, or
// renames one, and sets the languages of that client's documents. The name
// is trimmed; the languages go sorted. A profile created before its
// languages could be set is kept: another try only sets the languages.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QLineEdit;

namespace quillet::app {

class Ground;
class Pick;
class QButton;

class ProfileForm : public DialogCard {
  Q_OBJECT

 public:
  // `renamed` absent: a new profile, from the session `session` when given.
  static Pending<std::optional<ProfileRow>> open(QWidget* over, const AppLocalizations& sentences,
                                                 std::optional<ProfileRow> renamed, const Ground& ground,
                                                 std::optional<quint32> session);

  ProfileForm(AppLocalizations sentences, std::optional<ProfileRow> renamed, const Ground& ground,
              std::optional<quint32> session, Answering<ProfileRow> answering);

  bool isSaving() const { return saving_; }
  // The profile this form created, once it has.
  const std::optional<QString>& created() const { return created_; }

 private:
  Task<> save();
  // The steps of a save; the failure, or the row to close with.
  Task<CallResult<ProfileRow>> createIt(QString name, QStringList languages);
  Task<CallResult<ProfileRow>> renameIt(QString name, QStringList languages);
  void reread();

  AppLocalizations sentences_;
  std::optional<ProfileRow> renamed_;
  std::optional<quint32> session_;
  Answering<ProfileRow> answering_;
  QSet<QString> languages_;
  std::optional<QString> created_;
  bool saving_ = false;
  QLineEdit* name_ = nullptr;
  QList<QPair<QString, Pick*>> packs_;
  QButton* save_ = nullptr;
};

}  // namespace quillet::app
