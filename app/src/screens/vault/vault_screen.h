// The screen of Q Vault. With no vault it offers to create one, while the
// vault is locked it offers to unlock it, and while it is unlocked it lists
// the identities with a search and a profile filter above what the user
// taught, opens one identity in its detail, creates identities and
// profiles, changes the passphrase and locks the vault. Everything it shows
// comes from Ground and follows each of its changes; only the identity open
// is read here.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "screens/vault/entity_detail.h"
#include "screens/vault/privacy_rules_panel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace quillet::app {

class FittingScroll;
class FlowLayout;
class Ground;
class IdentityListModel;
class IdentityTiles;
class QButton;
class Trouble;

class VaultScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int searchDelayMs = 180;

  // `back` is the shell's way out of this screen.
  VaultScreen(AppLocalizations sentences, Ground& ground, std::function<void()> back,
              ForgetAsking forgetAsking = {}, QWidget* parent = nullptr);

  // While a document is open: the door to the session's profile, which
  // answers once its dialog has closed. Without one the door is not shown.
  void setSessionProfileDoor(std::function<Pending<bool>(QWidget* over)> open);

  // The identity open, if any, and its detail once it has been read.
  const std::optional<quint32>& openIdentity() const { return open_; }
  EntityDetail* detail() const { return detail_; }
  const std::optional<QString>& profileFilter() const { return filter_; }
  QTimer& searchTimer() const { return *searchTimer_; }

  // Opens the identity, or shows the list again when none.
  Task<> openEntity(std::optional<quint32> identity);
  // Reads the vault again, then the identity open.
  Task<> reload();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* makeBar();
  QWidget* makeList(PrivacyRulesPanel* rules);
  // Caps the privacy rules so that the identities keep their part of the
  // room the two share.
  void shareTheRoom();
  void reread();
  void rereadBar();
  void rereadClosed();
  void rereadList();
  void placeDetail(const EntityCard& card);
  void goBack();
  Task<> start();
  Task<> lock();
  Task<> changePassphrase();
  Task<> newIdentity();
  Task<> newProfile();
  Task<> sessionProfile();

  AppLocalizations sentences_;
  Ground& ground_;
  std::function<void()> back_;
  std::function<Pending<bool>(QWidget*)> sessionProfileDoor_;
  std::optional<quint32> open_;
  std::optional<QString> filter_;
  bool started_ = false;

  QButton* backLink_ = nullptr;
  QLabel* status_ = nullptr;
  QButton* changePassphrase_ = nullptr;
  QButton* lock_ = nullptr;
  Trouble* trouble_ = nullptr;
  QStackedWidget* views_ = nullptr;
  QWidget* closed_ = nullptr;
  QLabel* closedHeading_ = nullptr;
  QLabel* closedText_ = nullptr;
  QVBoxLayout* closedColumn_ = nullptr;
  QPointer<QWidget> keyForm_;
  int keyFormMode_ = -1;
  QWidget* list_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTimer* searchTimer_ = nullptr;
  QWidget* filterRow_ = nullptr;
  FlowLayout* filterChips_ = nullptr;
  IdentityListModel* identities_ = nullptr;
  IdentityTiles* tiles_ = nullptr;
  FittingScroll* rulesScroll_ = nullptr;
  QScrollArea* listScroll_ = nullptr;
  QWidget* identitiesInside_ = nullptr;
  QVBoxLayout* listColumn_ = nullptr;
  QLabel* empty_ = nullptr;
  QWidget* entity_ = nullptr;
  QVBoxLayout* entityColumn_ = nullptr;
  QWidget* progress_ = nullptr;
  QScrollArea* detailScroll_ = nullptr;
  QPointer<EntityDetail> detail_;
};

}  // namespace quillet::app
