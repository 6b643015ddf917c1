// The workspace's top bar: what is open (the document's name, or the
// product's with nothing open), the page count or the open conversation,
// three facts about the open document at the end side — the profile, the
// language pack, the vault — and the actions that belong to no column:
// reading a protected PDF back, going to a page, choosing the AI, copying
// the document's report and the settings door. It reads the Workbench and
// Ground whenever they change.
#pragma once

#include "app_localizations.h"
#include "bridge/task.h"
#include "screens/top_bar/profile_switcher.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace quillet::app {

class CopyReportButton;
class ElidingLabel;
class Fact;
class Ground;
class QButton;
class SettingsDoor;
class TheOpenSession;
class Workbench;

struct TopBarActions {
  std::function<void(quint32 page)> goToPage;
  std::function<void()> onOpenVault;
  std::function<void()> lockTheVault;
  // Absent while the settings panel is open.
  std::function<void()> toTheSettings;
  std::function<void()> onReadBack;
  // Opens the send sheet.
  std::function<void()> chooseTheAi;
  ProfileForms profileForms;
  bool settingsOpen = false;
};

class TopBar : public QWidget {
  Q_OBJECT

 public:
  // `workbench` is null with nothing open.
  TopBar(AppLocalizations sentences, Workbench* workbench, Ground& ground, TopBarActions actions,
         QWidget* parent = nullptr);

  // The menus, for those who open them.
  QMenu* packMenu() const;
  QMenu* pageMenu() const;
  QMenu* vaultMenu() const { return vaultMenu_; }
  TheOpenSession* openSession() const { return openSession_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void reread();
  void rereadPack();
  // Reads the document with the pack chosen; the keys come back to the Pack
  // fact, which is disabled while the document is read again.
  Task<> choosePack(QString code);
  VaultState vaultAsShown() const;
  void vaultPressed();
  void copyTheReport();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  QPointer<Ground> ground_;
  TopBarActions actions_;
  QLabel* product_ = nullptr;
  QWidget* kindIcon_ = nullptr;
  ElidingLabel* name_ = nullptr;
  QWidget* nameGap_ = nullptr;
  TheOpenSession* openSession_ = nullptr;
  QLabel* pages_ = nullptr;
  Fact* profile_ = nullptr;
  Fact* pack_ = nullptr;
  Fact* vault_ = nullptr;
  QMenu* vaultMenu_ = nullptr;
  QButton* readBack_ = nullptr;
  QToolButton* pageButton_ = nullptr;
  QButton* ai_ = nullptr;
  CopyReportButton* report_ = nullptr;
  SettingsDoor* door_ = nullptr;
};

}  // namespace quillet::app
