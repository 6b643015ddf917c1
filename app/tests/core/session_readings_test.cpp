// The readings of the open session that ask the core nothing: what an import
// of names says, and what became of a document kept in a conversation.
#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/kept_documents.h"
#include "core/session_state/names_said.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// Builds a turn from the three fields the cases vary: the chat's number, the label of the kept
// document it carried, if any, and the answer. An empty answer makes a turn still waiting for one.
TurnRow aTurn(quint32 chat, std::optional<QString> kept, QString answer) {
  return TurnRow(TurnVia(TurnVia_Pasted()), TurnDocument(TurnDocument_Typed()), chat, std::move(kept),
                 u"the request"_s, std::move(answer), {}, {}, 0, {});
}

}  // namespace

class SessionReadingsTest : public QObject {
  Q_OBJECT

private slots:
  // The current catalogue is shared by the whole process, and the literals below are English, so
  // each test hands it back in English.
  void cleanup() { sentences::theSentencesAreNow(QLocale(QLocale::English)); }

  void whatAnImportSays() {
    struct Case {
      const char* name;
      NameImport imported;
      QString said;
    };
    // Two headings, so the count given is 2. Each is wrapped on its own before the comma joins
    // them, so an Arabic heading cannot reorder the text around it.
    const QString columns = sentences::current().columnsNotUsedSaid(
        2, messages::theirOwnWord(u"Notes"_s) + u", "_s + messages::theirOwnWord(u"\u0645\u0644\u0627\u062D\u0638\u0629"_s));
    const Case cases[] = {
        {"counts", NameImport(3, 2, 0, {}, 0, {}), u"3 added \u00B7 2 already known \u00B7 0 refused"_s},
        {"values", NameImport(1, 0, 2, {u"line 2: two words"_s}, 4, {}),
         u"1 added \u00B7 0 already known \u00B7 2 refused \u00B7 4 values"_s},
        {"columns not used", NameImport(0, 0, 0, {}, 0, {u"Notes"_s, u"\u0645\u0644\u0627\u062D\u0638\u0629"_s}),
         u"0 added \u00B7 0 already known \u00B7 0 refused\n"_s + columns},
    };
    for (const Case& c : cases) {
      QVERIFY2(session_state::importSaid(c.imported) == c.said, qPrintable(session_state::importSaid(c.imported)));
    }
    // Checked against a literal because the expectation above comes from the same catalogue
    // sentence. It also fixes the singular wording and the isolate marks around the heading.
    QVERIFY2(session_state::columnsNotUsedSaid({u"Notes"_s}).startsWith(u"One column was not used: \u2068Notes\u2069"_s),
             qPrintable(session_state::columnsNotUsedSaid({u"Notes"_s})));
  }

  // Turns name their kept entry by its label, never by the user's title.
  void whatBecameOfAKeptDocument() {
    const KeptRow kept(3, false, u"doc3"_s, u"The letter"_s, 0, 2);
    const QString answered = sentences::current().sentToAiAnswered();
    const QString waiting = sentences::current().sentToAiNoAnswerYet();
    struct Case {
      const char* name;
      QList<TurnRow> turns;
      std::optional<QString> said;
    };
    // A later answer counts only through a shared chat: with chat 2 in both turns the document is
    // answered, with chats 2 and 5 it still waits. Chat 0 joins nothing, so two turns with 0 are
    // not one conversation.
    const Case cases[] = {
        {"never sent", {aTurn(0, u"doc4"_s, u"yes"_s), aTurn(2, std::nullopt, u"yes"_s)}, std::nullopt},
        {"named by its title", {aTurn(0, u"The letter"_s, u"yes"_s)}, std::nullopt},
        {"sent, no answer", {aTurn(0, u"doc3"_s, QString())}, waiting},
        {"sent and answered", {aTurn(0, u"doc3"_s, u"yes"_s)}, answered},
        {"answered later in its chat", {aTurn(2, u"doc3"_s, QString()), aTurn(2, std::nullopt, u"yes"_s)}, answered},
        {"an answer in another chat", {aTurn(2, u"doc3"_s, QString()), aTurn(5, std::nullopt, u"yes"_s)}, waiting},
        {"an answer outside any chat", {aTurn(0, u"doc3"_s, QString()), aTurn(0, std::nullopt, u"yes"_s)}, waiting},
    };
    for (const Case& c : cases) {
      QVERIFY2(session_state::theDoorsOfAKeptDocument(kept, c.turns) == c.said, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::SessionReadingsTest)
#include "session_readings_test.moc"
