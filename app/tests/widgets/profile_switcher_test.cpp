// The profile switcher as a person sees it in a 1280×720 window, on the
// real core, in English, German, French and Arabic: every row and "Create
// profile" stand in sight without scrolling, no text is cut, and the card
// makes room for a profile made while it is open.
#include "screens/top_bar/profile_switcher.h"

#include "core/session_state/ground.h"
#include "open_workbench_support.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "support/what_is_cut.h"
#include "vault_support.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kLetter = u"Dear Peter Braun,\nIBAN DE89 3704 0044 0532 0130 00\n"_s;
const QString kPassphrase = u"a passphrase of some length"_s;

// A new profile named "Ost", as the core makes it.
Task<std::optional<ProfileRow>> aNewProfile(QWidget*, std::optional<ProfileRow> row, std::optional<quint32> session) {
  if (row) co_return std::nullopt;
  const auto id = co_await api::createProfile(u"Ost"_s, session);
  if (!id) co_return std::nullopt;
  co_return ProfileRow(*id, u"Ost"_s, {});
}

// The part of `widget` in sight in the window, in window coordinates.
QRect inTheWindow(const QWidget& widget, const QWidget& window) {
  return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

}  // namespace

class ProfileSwitcherTest : public testing::RealCoreTestCase {
  Q_OBJECT

private slots:
  void everythingStandsInSight_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "de", "fr", "ar"}) QTest::newRow(language) << QString::fromLatin1(language);
  }

  void everythingStandsInSight() {
    QFETCH(QString, language);
    AWAIT_VALUE(made, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(made);
    AWAIT_VALUE(first, api::createProfile(u"Müller GmbH"_s, std::nullopt));
    AWAIT_VALUE(second, api::createProfile(u"Berg AG"_s, std::nullopt));
    Q_UNUSED(first);
    const std::unique_ptr<Workbench> workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(workbench);
    const AppLocalizations sentences = testing::catalogueOf(language);
    Ground ground;
    auto read = ground.refresh();
    QVERIFY(QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs));
    testing::TestWindow window({1280, 720});
    window.setLayoutDirection(sentences.textDirection());
    QVERIFY(window.up());
    auto asked = showTheProfileSwitcher(&window, sentences, *workbench, ground, aNewProfile);
    const auto card = [&] { return window.findChild<ProfileSwitcher*>(); };
    QTRY_VERIFY(card() && card()->findChild<QWidget*>(u"profile-row-"_s + second));
    const auto allInSight = [&]() -> QString {
      QCoreApplication::processEvents();
      auto* body = card()->findChild<QScrollArea*>(u"dialog-body"_s);
      if (body->verticalScrollBar()->maximum() > 0) return u"the body scrolls"_s;
      const QRect room = inTheWindow(*body->viewport(), window);
      for (QWidget* control : card()->findChildren<QButton*>()) {
        if (control->isVisible() && !room.contains(inTheWindow(*control, window)) &&
            control->objectName() != u"profile-done"_s) {
          return control->objectName() + u" is below the fold"_s;
        }
      }
      return (testing::textsCut(*card()) + testing::widgetsCut(*card())).join(u"; "_s);
    };
    QTRY_VERIFY2(allInSight().isEmpty(), qPrintable(allInSight()));

    // A profile made here comes as a row more, and the card makes room.
    QTest::mouseClick(card()->findChild<QButton*>(u"profile-create"_s), Qt::LeftButton);
    AWAIT_COMPARE(card()->profiles().size(), 3);
    QTRY_VERIFY2(allInSight().isEmpty(), qPrintable(u"a row more: "_s + allInSight()));
    card()->findChild<QButton*>(u"profile-done"_s)->click();
    QTRY_VERIFY(asked.isDone());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ProfileSwitcherTest)
#include "profile_switcher_test.moc"
