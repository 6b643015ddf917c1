// The send sheet ("Who answers"): where the user decides how the open
// document's protected text leaves the machine — copied or saved as a
// protected PDF to be taken out by hand, or sent to a connected provider.
// It says how much would leave, warns while suggestions still wait (the core
// then lets nothing leave), tells whose names the tokens are, and lets the
// user pick the model.
//
// Every way out empties the clipboard first. A refusal that opened the review
// at a waiting word closes the sheet with false, so that the word is in
// view; any other refusal stays in the sheet with the line that the
// clipboard is empty. Asking a provider and writing a PDF outlive the sheet:
// closed meanwhile, the answer still lands in the chat and the file is still
// written, and the sheet touches nothing after it is gone.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quillet::app {

class Ground;
class QButton;
class Trouble;
class Workbench;

namespace send_sheet {

// The sheet's own key, its body's and its footer's.
inline constexpr QStringView kKey = u"send-sheet";
inline constexpr QStringView kBodyKey = u"send-sheet-body";
inline constexpr QStringView kFooterKey = u"send-sheet-footer";

// At most this large, with 40 around it.
inline constexpr int kMaxWidth = 780;
inline constexpr int kMaxHeight = 820;

// The line under the title: how much would leave, or that nothing can.
QString headLine(const AppLocalizations& sentences, const std::optional<PayloadView>& payload);
// Whose names the tokens are: the payload's conversation, or that there is
// none (and whether the first way out begins one).
QString whoseNames(const AppLocalizations& sentences, const std::optional<PayloadView>& payload,
                   bool aSessionWouldBeBorn);
// The strip while suggestions still wait; empty while none does.
QString stillOpen(const AppLocalizations& sentences, quint32 suggestions);
// A provider's button, and its line under the direct door.
QString sendLabel(const AppLocalizations& sentences, const ProviderFact& provider, bool asking);
QString providerLine(const AppLocalizations& sentences, const ProviderFact& provider);
// The file name a protected PDF of `documentName` would get today in
// `folder`: the first of its names not taken there; empty when the name
// makes none.
QString protectedFileName(const QString& folder, const QString& documentName, const QString& sessionName);

// Opens the sheet over the window `over` stands in, after the safe column
// was opened behind it. Completes with true once a provider was asked,
// false when the sheet stepped aside for a waiting word, none when the user
// closed it (or `over` is no longer shown). `openSettings` may be empty: the
// sheet then offers no way to the settings.
Task<std::optional<bool>> theWayToTheDoors(QWidget* over, AppLocalizations sentences, Ground* ground,
                                           Workbench* workbench, std::function<void()> openSettings);

// The same, for a button's click: what comes of it is in the workspace.
void openTheSendSheet(QWidget* over, const AppLocalizations& sentences, Ground& ground, Workbench& workbench,
                      std::function<void()> openSettings);

}  // namespace send_sheet

class SendSheet : public DialogCard {
  Q_OBJECT

 public:
  SendSheet(AppLocalizations sentences, Ground& ground, Workbench& workbench, std::function<void()> openSettings,
            Answering<bool> answering);

  // What the buttons run.
  Task<> copyProtected();
  Task<> saveAsPdf();
  Task<> sendTo(QString provider);

  bool copied() const { return copied_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& savedPath() const { return savedPath_; }
  const std::optional<QString>& trouble() const { return trouble_; }
  const std::optional<QString>& said() const { return said_; }

 private:
  struct Door;

  bool stillShown() const { return answering_.isOpen() && workbench_; }
  std::optional<PayloadView> payload() const;
  QList<ProviderFact> connectedProviders() const;

  void buildHead();
  void buildBody();
  void buildFooter();
  Door addDoor(const QString& key, const QString& title, const QString& what);
  QWidget* toTheSettings(const QString& key, const QString& sentence, QWidget* parent);
  void rebuildProviders();
  void reread();

  // After a refusal: step aside for the waiting word, or say why.
  void stepAsideOrReport(const std::optional<QString>& refused, const std::optional<QString>& said, bool lit);
  Task<> savePdf(PayloadView view, QString name);

  AppLocalizations sentences_;
  QPointer<Ground> ground_;
  QPointer<Workbench> workbench_;
  std::function<void()> openSettings_;
  Answering<bool> answering_;

  std::optional<QString> said_;
  bool copied_ = false;
  std::optional<QString> savedPath_;
  bool saving_ = false;
  std::optional<QString> trouble_;
  // A way out is under way: no second one starts before it ends.
  bool busy_ = false;
  bool sending_ = false;

  QLabel* headLine_ = nullptr;
  Trouble* stillOpen_ = nullptr;
  QLabel* whoseNames_ = nullptr;
  QLabel* saidLine_ = nullptr;
  Trouble* troubleStrip_ = nullptr;
  QButton* copy_ = nullptr;
  QButton* save_ = nullptr;
  QLabel* savedLine_ = nullptr;
  QLabel* directWhat_ = nullptr;
  QVBoxLayout* providers_ = nullptr;
  QWidget* providersAfter_ = nullptr;
  // What the provider buttons and lines were last built for.
  std::optional<QList<QString>> providersShown_;
  QList<QButton*> sendButtons_;
};

}  // namespace quillet::app
