/*
 * Keeps a lives badge in step with the lives system. While enabled it listens for status changes,
 * and each one goes through Apply, which sets the count, the time text, the infinity icon and the
 * add button. Start calls Apply once as well, because a change is only told when it happens. Show
 * and Hide fade the badge through the widget group that Awake finds or adds, so Awake has to run
 * before either.
 */
#include "meta/lives/LivesIndicator.h"

#include "core/audio/AudioController.h"
#include "core/tween/UITweenCases.h"
#include "engine/platform/Language.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "ui/UIController.h"

namespace meta {

void LivesIndicator::Awake() {
  group_ = gameObject().Get<engine::WidgetGroup>();
  if (!group_) group_ = gameObject().Add<engine::WidgetGroup>();
}

void LivesIndicator::Start() {
  if (ui::UIController::Instance() && ui::UIController::HasPage<UIAddLivesPanel>()) {
    if (addButton) {
      addButton->gameObject().SetActive(true);
      addButton->AddListener([] {
        UIAddLivesPanel::Show(nullptr);
        core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
      });
    }
    addButtonEnabled_ = true;
  } else if (addButton) {
    addButton->gameObject().SetActive(false);
  }
  // Start decides addButtonEnabled_, so a status applied earlier has left the button out; this
  // call settles it.
  if (auto* s = LivesSystem::Status()) Apply(*s);
}

void LivesIndicator::OnEnable() {
  // 0 means no subscription; a second enable without a disable must not add another listener.
  if (subscription_) return;
  engine::Handle<LivesIndicator> self(this);
  subscription_ = LivesSystem::OnStatusChanged([self](LivesStatus& s) {
    if (self) self->Apply(s);
  });
}

void LivesIndicator::OnDisable() {
  LivesSystem::Unsubscribe(subscription_);
  subscription_ = 0;
}

// The add button shows only while a life countdown runs. At full or infinite lives it is hidden
// and the time text takes the full layout.
void LivesIndicator::Apply(const LivesStatus& s) {
  bool addShown = false;
  if (!s.InfiniteMode()) {
    if (infinityImage) infinityImage->gameObject().SetActive(false);
    if (durationText) durationText->gameObject().SetActive(true);
    if (livesCountText) {
      livesCountText->gameObject().SetActive(true);
      livesCountText->text = std::to_string(s.LivesCount());
    }
    if (s.NewLifeTimerEnabled()) {
      if (durationText) durationText->text = LivesSystem::GetFormatedTime(s.NewLifeTime());
      addShown = addButtonEnabled_;
    } else if (durationText) {
      durationText->text = engine::Tr(LivesSystem::TEXT_FULL);
    }
  } else {
    if (infinityImage) infinityImage->gameObject().SetActive(true);
    if (livesCountText) livesCountText->gameObject().SetActive(false);
    if (durationText) durationText->text = LivesSystem::GetFormatedTime(s.InfiniteModeTime());
  }
  if (addButtonEnabled_ && addButton) addButton->gameObject().SetActive(addShown);
  if (durationRect) (addShown ? defaultTransformData : fullTransformData).Apply(*durationRect);
}

void LivesIndicator::Show() {
  // An earlier fade still running would go on writing the same alpha.
  core::TweenExtensions::KillActive(fade_);
  group_->alpha = 0;
  fade_ = core::DOFade(group_, 1, 0.3f);
}

void LivesIndicator::Hide() {
  core::TweenExtensions::KillActive(fade_);
  fade_ = core::DOFade(group_, 0, 0.3f);
}

}  // namespace meta
