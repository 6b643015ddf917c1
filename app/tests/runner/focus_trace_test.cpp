// The focus trace a script follows the window by: a line for each control
// that takes the focus, by its key or, without one, its class; nothing while
// the category is not turned on.
#include "focus_trace.h"

#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::runner {

namespace {

// Collects the lines logged under "quillet.focus" while the focus moves through a small window,
// and compares them with what each set of logging rules should let through. Qt's message handler
// is a plain function that can carry no state, so it writes to this list, which the tests clear
// and read. The trace is attached once for the whole run, whereas handler and rules are set and
// undone around each test.
QStringList heard;

void listen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg && context.category && std::strcmp(context.category, "quillet.focus") == 0) heard << message;
}

}  // namespace

class FocusTraceTest : public QObject {
  Q_OBJECT

  QtMessageHandler before_ = nullptr;

 private slots:
  void initTestCase() { traceTheFocus(*qApp); }
  void init() {
    heard.clear();
    // Installing a handler returns the previous one, which cleanup puts back so that the test
    // framework's own output works as before.
    before_ = qInstallMessageHandler(listen);
  }
  void cleanup() {
    qInstallMessageHandler(before_);
    // Empty rules drop those of the last case, which would otherwise hold for the whole process.
    QLoggingCategory::setFilterRules(QString());
  }

  void eachControlThatTakesTheFocusIsTold() {
    struct Case {
      const char* name;
      QString rules;
      QStringList told;
    };
    const std::vector<Case> cases{
        {"turned on", u"quillet.focus.debug=true"_s, {u"focus passphrase-first"_s, u"focus QPushButton"_s}},
        {"as it stands", QString(), {}},
        {"every debug line turned on but Qt's", u"*.debug=true\nqt.*.debug=false"_s,
         {u"focus passphrase-first"_s, u"focus QPushButton"_s}},
    };
    for (const Case& c : cases) {
      heard.clear();
      // The rules must stand before the window is shown, since activating it can already move the
      // focus.
      QLoggingCategory::setFilterRules(c.rules);
      QWidget window;
      auto* column = new QVBoxLayout(&window);
      auto* field = new QLineEdit(&window);
      field->setObjectName(u"passphrase-first"_s);
      // Left without an object name on purpose, so the trace has to fall back on its class,
      // QPushButton.
      auto* plain = new QPushButton(u"Go"_s, &window);
      column->addWidget(field);
      column->addWidget(plain);
      window.show();
      QVERIFY2(QTest::qWaitForWindowActive(&window), c.name);
      // If activation already gave the field the focus, this changes nothing, so the field is told
      // once either way.
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Tab);
      QVERIFY2(QApplication::focusWidget() == plain, c.name);
      QVERIFY2(heard == c.told, qPrintable(heard.join(u", "_s)));
    }
  }
};

}  // namespace quillet::app::runner

QTEST_MAIN(quillet::app::runner::FocusTraceTest)
#include "focus_trace_test.moc"
