#include "core/protect_said.h"

#include "core/messages.h"

#include <cstdint>
#include <variant>

namespace quillet::app::messages {

namespace {

QString wordForThePress(const AppLocalizations& l, ProtectAct act) {
  switch (act) {
    case ProtectAct::aSelection: return l.theSelection();
    case ProtectAct::aCell: return l.thatCell();
    case ProtectAct::aPlaceTheBarFound: return l.thatPlace();
  }
  return l.theSelection();
}

// One overload per outcome: an outcome the interface gains fails to compile
// here until it has its sentence.
struct ProtectSentence {
  const AppLocalizations& l;
  ProtectAct act;

  // A press on held lines protects the cell down the whole column, so it
  // counts cells; none means the column was protected already.
  QString operator()(const ProtectOutcome_Applied& o) const {
    const QString token = theirOwnWord(o.token());
    if (act == ProtectAct::aCell) {
      if (o.places() == 0) return l.everyCellWasAlreadyProtected();
      if (o.places() == 1) return l.protectedOneCell(token);
      return l.protectedCellsDownTheColumn(o.places(), token);
    }
    return o.places() == 1 ? l.protectedAs(token) : l.protectedAsInPlaces(token, o.places());
  }
  // The source stands inside the sentence ("by pack"); its detail is for
  // the why sheet, not for this line.
  QString operator()(const ProtectOutcome_AlreadyProtected& o) const {
    return l.alreadyProtectedBy(theirOwnWord(o.token()), sourceName(l, o.source()).toLower());
  }
  QString operator()(const ProtectOutcome_BelongsToEntity& o) const {
    return l.belongsToEntity(theirOwnWord(o.entity()), theirOwnWord(o.token()));
  }
  QString operator()(const ProtectOutcome_Snapped& o) const {
    const QString pressed = wordForThePress(l, act);
    if (o.spans().size() == 1) return l.pressCutsIntoProtectedTextOne(pressed);
    return l.pressCutsIntoProtectedTextMany(pressed, static_cast<std::uint64_t>(o.spans().size()));
  }
  QString operator()(const ProtectOutcome_StandsOnAToken&) const { return l.theTokenIsAlreadyOurs(); }
};

}  // namespace

QString protectSaid(const AppLocalizations& sentences, const ProtectOutcome& outcome, ProtectAct act) {
  return std::visit(ProtectSentence{sentences, act}, outcome.variant());
}

QString sourceName(const AppLocalizations& sentences, Source source) {
  switch (source) {
    case Source::generalRule: return sentences.sourceRule();
    case Source::languagePack: return sentences.sourcePack();
    case Source::vault: return sentences.sourceVault();
    case Source::hand: return sentences.sourceYou();
  }
  return sentences.sourceRule();
}

QString theTokenIsAlreadyOurs(const AppLocalizations& sentences) { return sentences.theTokenIsAlreadyOurs(); }

}  // namespace quillet::app::messages
