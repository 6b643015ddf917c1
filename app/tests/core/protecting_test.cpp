// Protecting many found places at once on the real core: a place written as
// a token is left alone and the others are protected once each; a refusal
// part way keeps what was protected before it and becomes the workbench's
// trouble. Protecting the selection goes by the kind the core named.
#include "core/protecting.h"

#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "open_documents_support.h"
#include "support/real_core.h"

#include "bridge/api.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kToken = u"__Q_AB12_IBAN_7Y3K__"_s;
// Read with "sv": a token written in the text, then two plain words.
const QString kNote = u"Ref "_s + kToken + u" om soppan och kakan.\n"_s;

Span spanOf(const QString& text, const QString& part) {
  const auto start = static_cast<quint32>(text.indexOf(part));
  return Span(start, start + static_cast<quint32>(part.size()));
}

// Refuses the protect call of the given turn (from 1), as a core whose
// session went away meanwhile would.
class RefusesAProtection : public ForwardingBridgeApi {
public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  int refuseTurn = 0;
  mutable int turns = 0;

  Pending<CallResult<ProtectOutcome>> qCoreApiProtect(quint32 session, const Span& span, Scope scope,
                                                      Kind kind) const override {
    if (++turns == refuseTurn) return failedAtOnce<ProtectOutcome>(CallFailure(ApiError(ApiError_InvalidSession())));
    return ForwardingBridgeApi::qCoreApiProtect(session, span, scope, kind);
  }
};

}  // namespace

class ProtectingTest : public testing::RealCoreTestCase {
  Q_OBJECT

  std::unique_ptr<Workbench> opened() {
    const auto session = testing::awaited(api::openSession(std::nullopt, u"sv"_s));
    if (!session || !*session) return nullptr;
    const auto imported =
        testing::awaited(api::importDocument(**session, u"note.txt"_s, kNote.toUtf8(), DocumentKind::txt));
    if (!imported || !*imported) return nullptr;
    if (!testing::answerEveryWaitingWord(**session)) return nullptr;
    return testing::aWorkbenchThatRead(**session, u"sv"_s);
  }

  // The tokens that protect the value under the span now.
  QStringList tokensAt(const Workbench& workbench, const Span& span) {
    const auto view = testing::awaited(api::inspectSelection(workbench.session(), span));
    if (!view || !*view) return {u"(not read)"_s};
    return (*view)->tokens();
  }

private slots:
  void thePlacesInTheClear() {
    const auto workbench = opened();
    QVERIFY(workbench);
    const Span token = spanOf(kNote, kToken);
    const Span soup = spanOf(kNote, u"soppan"_s);
    const Span cake = spanOf(kNote, u"kakan"_s);
    QVERIFY(tokensAt(*workbench, soup).isEmpty());
    const std::uint64_t before = workbench->snapshot()->revision();

    auto done = protecting::protectThePlacesInTheClear(*workbench, {token, soup, cake});
    AWAIT_TASK(done);
    QVERIFY(done.result());
    const auto* applied = std::get_if<ProtectOutcome_Applied>(&done.result()->variant());
    QVERIFY2(applied, qPrintable(done.result()->toString()));
    QCOMPARE(applied->places(), 2u);
    QCOMPARE(tokensAt(*workbench, soup), QStringList{applied->token()});
    QVERIFY(!tokensAt(*workbench, cake).isEmpty());
    QVERIFY(workbench->snapshot()->revision() > before);
    QVERIFY(!workbench->trouble());

    // Every place on a token: the first one's text comes back; none: nothing,
    // without a call.
    auto onTokens = protecting::protectThePlacesInTheClear(*workbench, {token});
    AWAIT_TASK(onTokens);
    QVERIFY(onTokens.result());
    const auto* stands = std::get_if<ProtectOutcome_StandsOnAToken>(&onTokens.result()->variant());
    QVERIFY2(stands, qPrintable(onTokens.result()->toString()));
    QCOMPARE(stands->token(), kToken);

    core_.forgetSent();
    auto none = protecting::protectThePlacesInTheClear(*workbench, {});
    AWAIT_TASK(none);
    QVERIFY(!none.result());
    QCOMPARE(core_.sent(), QStringList());
  }

  void aRefusalPartWayKeepsWhatWasDone() {
    const auto workbench = opened();
    QVERIFY(workbench);
    const Span soup = spanOf(kNote, u"soppan"_s);
    const Span cake = spanOf(kNote, u"kakan"_s);
    auto& refuses = core_.putInFront<RefusesAProtection>();
    refuses.refuseTurn = 2;
    QSignalSpy changed(workbench.get(), &Workbench::changed);

    auto done = protecting::protectThePlacesInTheClear(*workbench, {soup, cake});
    AWAIT_TASK(done);
    QVERIFY(!done.result());
    QCOMPARE(workbench->trouble(),
             std::optional(messages::humanMessage(sentences::current(), ApiError(ApiError_InvalidSession()))));
    QVERIFY(changed.count() >= 1);
    QVERIFY(!tokensAt(*workbench, soup).isEmpty());
    QVERIFY(tokensAt(*workbench, cake).isEmpty());
  }

  // Nothing selected, or nothing to protect in it: no call. Otherwise the
  // selection is protected as the kind the core named, and read again.
  void theSelection() {
    const auto workbench = opened();
    QVERIFY(workbench);
    core_.forgetSent();
    auto nothing = protecting::protectTheSelection(*workbench);
    AWAIT_TASK(nothing);
    QVERIFY(!nothing.result());
    QCOMPARE(core_.sent(), QStringList());

    const Span cake = spanOf(kNote, u"kakan"_s);
    auto selected = workbench->select(cake);
    AWAIT_TASK(selected);
    QVERIFY(workbench->selectionView());
    auto done = protecting::protectTheSelection(*workbench);
    AWAIT_TASK(done);
    QVERIFY(done.result());
    QVERIFY2(std::holds_alternative<ProtectOutcome_Applied>(done.result()->variant()),
             qPrintable(done.result()->toString()));
    QVERIFY(!tokensAt(*workbench, cake).isEmpty());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ProtectingTest)
#include "protecting_test.moc"
