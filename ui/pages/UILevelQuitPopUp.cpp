#include "ui/pages/UILevelQuitPopUp.h"

#include "meta/lives/LivesSystem.h"

namespace ui {

namespace {
bool LifeAtStake() { return meta::LivesSystem::IsLocked() && !meta::LivesSystem::InfiniteMode(); }
}  // namespace

void UILevelQuitPopUp::PlayShowAnimation() {
  if (lifeWarning) lifeWarning->SetActive(LifeAtStake());
  fade_.Show(0, 0, true);
  UIController::OnPageOpened(this);
}

// Gone at once, so the question has left the open pop-ups before its answer is given.
void UILevelQuitPopUp::PlayHideAnimation() {
  fade_.Hide(0, 0, true);
  UIController::OnPageClosed(this);
}

void UILevelQuitPopUp::Show(std::function<void(bool)> answer, bool always) {
  if (!always && !LifeAtStake()) {
    if (answer) answer(true);
    return;
  }
  // A request made while the question stands waits for the same answer.
  if (pending_ && answer)
    pending_ = [first = std::move(pending_), second = std::move(answer)](bool leave) {
      first(leave);
      second(leave);
    };
  else if (answer)
    pending_ = std::move(answer);
  UIController::ShowPage<UILevelQuitPopUp>();
}

void UILevelQuitPopUp::Answer(bool leave) {
  // Emptied before hiding, so a second press finds nothing to call and a callback that calls Show
  // again keeps its new entry.
  auto cb = std::move(pending_);
  pending_ = nullptr;
  UIController::HidePage<UILevelQuitPopUp>([cb, leave] {
    if (cb) cb(leave);
  });
}

}  // namespace ui
