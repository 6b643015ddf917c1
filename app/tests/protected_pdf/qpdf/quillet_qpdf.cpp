// quillet-qpdf FILE OUT [--lang CODE]: the protected PDF of a document, made
// as the app makes it, for tests and for looking at. It imports FILE through
// the core (its kind by its name) in a data folder of its own with no vault,
// read with the language pack CODE (the settings' default without it),
// protects every finding as a user accepting every suggestion would, takes
// the payload out, writes the file to OUT, its own lines in CODE's language
// (English without it), and prints one JSON object: `payload`, the protected
// text; `answerToken`, the token of the answer page; `pdf`, OUT. A refusal
// of the core prints {"refusal": sentence} and exits 2.
#include "core/kind_labels.h"
#include "core/messages.h"
#include "core/protected_pdf/build_pdf.h"
#include "core/protected_pdf/payload_content.h"
#include "support/core_replies.h"
#include "support/every_finding.h"
#include "support/real_core.h"
#include "support/sentences.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::english;

int fail(const QString& what, int code = 1) {
  std::fprintf(stderr, "quillet-qpdf: %s\n", qPrintable(what));
  return code;
}

void print(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
}

// The core's own refusal is printed as the user would read it; anything
// else is a failure of the program.
int refuse(const char* during, const CallFailure& failure) {
  if (failure.apiError() == nullptr) return fail(QString::fromLatin1(during) + u": "_s + testing::describe(failure));
  print(QJsonObject{{QStringLiteral("refusal"), messages::humanMessage(english(), failure)}});
  return 2;
}

// The call's value, or nothing once `code` says how the program ends.
template <class T>
std::optional<T> valueOf(const char* during, const Pending<CallResult<T>>& call, int& code) {
  const auto reply = testing::awaited(call);
  if (!reply) {
    code = fail(QString::fromLatin1(during) + u": no reply"_s);
    return std::nullopt;
  }
  if (!*reply) {
    code = refuse(during, reply->error());
    return std::nullopt;
  }
  return **reply;
}

DocumentKind kindOf(const QString& path) {
  if (path.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive)) return DocumentKind::docx;
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return DocumentKind::pdf;
  return DocumentKind::txt;
}

// The pack of the payload's conversation when it has one, else the pack
// asked for: with no vault there is no conversation to take it from.
std::optional<QString> languageOf(const PayloadView& payload, const std::optional<QString>& asked) {
  if (!payload.session()) return asked;
  const auto rows = testing::awaited(api::conversations());
  if (!rows || !*rows) return asked;
  for (const ConversationRow& row : **rows)
    if (row.id() == payload.session()->number()) return row.pack();
  return asked;
}

int run(const QString& input, const QString& output, const std::optional<QString>& pack) {
  QFile file(input);
  if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot open ") + input, 66);
  const QByteArray contents = file.readAll();

  // Nothing of the user's own home is looked at or kept.
  QTemporaryDir folder;
  if (!folder.isValid()) return fail(QStringLiteral("no temporary folder: ") + folder.errorString());
  testing::pointFoldersAt(folder.path());
  if (const QString trouble = testing::startBridge(); !trouble.isEmpty()) return fail(trouble);

  int code = 0;
  const auto dataDir = valueOf("defaultDataDir", api::defaultDataDir(), code);
  if (!dataDir) return code;
  if (const auto set = testing::awaited(api::setDataDir(*dataDir)); !set || !*set)
    return set ? refuse("setDataDir", set->error()) : fail(QStringLiteral("setDataDir: no reply"));
  const auto home = valueOf("homeSnapshot", api::homeSnapshot(), code);
  if (!home) return code;
  rememberKinds(home->kinds());

  const auto session =
      valueOf("openSession", api::openSession(std::nullopt, pack.value_or(home->settings().packId())), code);
  if (!session) return code;
  const auto imported = valueOf("importDocument",
                                api::importDocument(*session, QFileInfo(input).fileName(), contents, kindOf(input)),
                                code);
  if (!imported) return code;
  if (const auto answered = testing::answerEveryWaitingFinding(*session, FindingAnswer::protect); !answered)
    return fail(answered.error());
  const auto payload = valueOf("payloadToTakeOut", api::payloadToTakeOut(*session), code);
  if (!payload) return code;

  const auto version = core::coreVersion();
  if (!version) return fail(QStringLiteral("coreVersion: ") + testing::describe(version.error()));
  const auto pdf = protected_pdf::buildProtectedPdf(
      protected_pdf::protectedPdfContent(*payload, languageOf(*payload, pack), *version, kindName));
  if (!pdf) {
    const QString sentence = pdf.error().noAnswerToken ? english().couldNotBuildThePdf()
                                                       : english().couldNotBuildThePdfBecause(pdf.error().what);
    print(QJsonObject{{QStringLiteral("refusal"), sentence}});
    return 2;
  }
  QSaveFile out(output);
  if (!out.open(QIODevice::WriteOnly) || out.write(*pdf) != pdf->size() || !out.commit())
    return fail(QStringLiteral("cannot write ") + output + u": "_s + out.errorString(), 73);

  testing::awaited(api::closeSession(*session));
  print(QJsonObject{{QStringLiteral("payload"), payload->text()},
                    {QStringLiteral("answerToken"), payload->answerPageToken().value_or(QString())},
                    {QStringLiteral("pdf"), output}});
  return 0;
}

}  // namespace
}  // namespace quillet::app

int main(int argc, char** argv) {
  // Fonts and the PDF writer need a GUI application, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const bool withPack = arguments.size() == 5 && arguments[3] == QStringLiteral("--lang");
  if (arguments.size() != 3 && !withPack) {
    std::fputs("usage: quillet-qpdf FILE OUT [--lang CODE]\n", stderr);
    return 64;
  }
  return quillet::app::run(arguments[1], arguments[2], withPack ? std::optional(arguments[4]) : std::nullopt);
}
