#include "bridge/task.h"

namespace quillet::app::task_detail {

void PromiseBase::resumeOrAbandon() {
  if (abandoned_) return;
  if (contextLives()) {
    frame_.resume();
  } else {
    abandon();
  }
}

void PromiseBase::abandon() {
  PromiseBase* outermost = this;
  for (PromiseBase* step = this; step; step = step->parent_) {
    step->abandoned_ = true;
    outermost = step;
  }
  // Destroying the outermost frame destroys the Tasks it holds, and with them
  // every frame of the chain, since each is marked given up. A chain whose
  // outermost Task is held outside any coroutine waits for that holder.
  if (outermost->detached_) outermost->frame_.destroy();
}

}  // namespace quillet::app::task_detail
