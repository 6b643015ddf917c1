/*
 * Supplies the two questions a forget button can ask, each opening a sheet and handing back its
 * yes or no as a Pending. The sheets answer through a Task, so a small coroutine waits for it and
 * completes the Pending.
 */
#include "screens/shell/vault_forget_sheets.h"

#include "bridge/task.h"
#include "screens/review/forget_sheets.h"

namespace quillet::app {

namespace {

// Both arguments are taken by value, so they live in the coroutine while the sheet is open.
Task<> answerWith(Task<bool> asked, Pending<bool> answer) {
  const bool sure = co_await asked;
  answer.complete(sure);
}

}  // namespace

ForgetAsking theForgetSheets(const AppLocalizations& sentences) {
  ForgetAsking asking;
  asking.value = [sentences](QWidget* over, const QString& label, quint32 entity, bool everywhere,
                             std::function<void(const QString&)> trouble, quint32 value) {
    Pending<bool> answer;
    Task<bool> asked = why_sheet::confirmForget(
        over, sentences, label, entity, everywhere, [trouble](QString sentence) { trouble(sentence); }, value);
    // Detached, so the button's code gets the unanswered Pending back at once.
    answerWith(std::move(asked), answer).detach();
    return answer;
  };
  asking.plainly = [sentences](QWidget* over, const QString& head, const QString& whatGoes, const QString& name) {
    Pending<bool> answer;
    Task<bool> asked = why_sheet::confirmForgetPlainly(over, sentences, head, whatGoes, name);
    answerWith(std::move(asked), answer).detach();
    return answer;
  };
  return asking;
}

}  // namespace quillet::app
