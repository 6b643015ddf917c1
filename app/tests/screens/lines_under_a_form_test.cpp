// A line that comes under a form as the user types — whether the two
// passphrases match and are long enough, the name the file will get, the
// warning that a name is needed — has its room from the start: the button
// under it stays where the pointer went for it.
#include "screens/send/send_sheet.h"
#include "screens/send/the_name_for_the_file.h"
#include "widgets/vault_forms/vault_key_form.h"

#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "widgets/bits/q_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Everything that was asked of the layouts has been done.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Types `text` into the field in place of what it holds.
void retype(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

// A form in a window of its own, its button, and what the user does in it.
struct AForm {
  Ground ground;  // the vault form's
  std::unique_ptr<QWidget> window;
  std::optional<Pending<std::optional<QString>>> asked;  // the name dialog's
  QButton* button = nullptr;
  // Each step makes a line come, change or go.
  std::vector<std::pair<const char*, std::function<void()>>> steps;

  bool shown() {
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
  }
};

// Creating a vault: the length line comes, goes, then the match line comes
// and says they differ. The form is narrow enough that the length line
// wraps, as the file's name does: its room is that of the wrapped sentence.
void theVaultForm(AForm& form) {
  form.window = std::make_unique<QWidget>();
  auto* column = new QVBoxLayout(form.window.get());
  auto* vault = new VaultKeyForm(sentences::current(), form.ground, VaultKeyForm::Mode::creating, [] {});
  column->addWidget(vault);
  column->addStretch(1);
  form.window->resize(360, 640);
  QVERIFY(form.shown());
  form.button = vault->findChild<QButton*>(u"passphrase-go"_s);
  auto* first = vault->findChild<QLineEdit*>(u"passphrase-first"_s);
  auto* second = vault->findChild<QLineEdit*>(u"passphrase-second"_s);
  const auto shows = [vault](const char* key) {
    const auto* line = vault->findChild<QLabel*>(QString::fromLatin1(key));
    QVERIFY2(line && line->isVisible(), key);
  };
  const auto wraps = [vault](const char* key) {
    const auto* line = vault->findChild<QLabel*>(QString::fromLatin1(key));
    QVERIFY2(line && line->height() >= 2 * line->fontMetrics().lineSpacing(), key);
  };
  form.steps = {
      {"too short", [=] { retype(first, u"abc"_s); shows("passphrase-length"); wraps("passphrase-length"); }},
      {"long enough", [=] { retype(first, u"abcdefgh"_s); }},
      {"they match", [=] { retype(second, u"abcdefgh"_s); shows("passphrase-match"); }},
      {"they differ", [=] { retype(second, u"abcdefgx"_s); shows("passphrase-match"); }},
  };
}

// Naming the file: the name it will get comes and grows to more lines, then
// the warning stands in its place.
void theNameDialog(AForm& form) {
  form.window = std::make_unique<QWidget>();
  form.window->resize(800, 600);
  QVERIFY(form.shown());
  QWidget* window = form.window.get();
  form.asked = askForTheNameOfTheDocument(window, sentences::current(), [](const QString& typed) {
    return send_sheet::protectedFileName(QString(), typed, u"Rent"_s);
  });
  form.button = window->findChild<QButton*>(u"the-name-for-the-file-save"_s);
  auto* field = window->findChild<QLineEdit*>(u"the-name-for-the-file"_s);
  const auto shows = [window](const char* key) {
    const auto* line = window->findChild<QLabel*>(QString::fromLatin1(key));
    QVERIFY2(line && line->isVisible(), key);
  };
  form.steps = {
      {"a name", [=] { retype(field, u"Lease"_s); shows("the-name-for-the-file-shown"); }},
      {"a long name", [=] { retype(field, u"Lease of the flat in the old town"_s); shows("the-name-for-the-file-shown"); }},
      {"no name, then Save", [=] {
         retype(field, QString());
         QTest::keyClick(field, Qt::Key_Return);
         shows("the-name-for-the-file-warning");
       }},
  };
}

}  // namespace

class LinesUnderAFormTest : public QObject {
  Q_OBJECT

 private slots:
  void theButtonStaysWhereItWas() {
    struct Case {
      const char* name;
      std::function<void(AForm&)> make;
    };
    const std::vector<Case> cases{
        {"the vault form", theVaultForm},
        {"the name for the file", theNameDialog},
    };
    for (const Case& c : cases) {
      AForm form;
      c.make(form);
      QVERIFY2(form.button, c.name);
      settle();
      const QRect before(form.button->mapTo(form.window.get(), QPoint()), form.button->size());
      for (const auto& [step, act] : form.steps) {
        act();
        settle();
        const QRect after(form.button->mapTo(form.window.get(), QPoint()), form.button->size());
        QVERIFY2(after == before, qPrintable(u"%1, %2: the button went from %3,%4 to %5,%6"_s.arg(
                                      QLatin1StringView(c.name), QLatin1StringView(step))
                                      .arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
      }
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::LinesUnderAFormTest)
#include "lines_under_a_form_test.moc"
