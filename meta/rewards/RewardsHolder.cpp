/*
 * Binds a shared set of rewards to views on a page and gives it out for a video, for a price or on
 * a timer. The holders call ApplyReward on the set; its event then comes back to
 * OnRewardSetReceived, which finishes at once or after the confirmation page. Rewards and
 * listeners can destroy the holder, so callbacks carry a Handle and test it before touching
 * members. InitializeComponents has to succeed before a holder reacts to its set, so each Start
 * runs it first.
 */
#include "meta/rewards/RewardsHolder.h"

#include <algorithm>
#include <cstdio>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/save/SaveController.h"
#include "core/time/LocalClock.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "meta/currency/CurrencyWidgets.h"
#include "meta/rewards/UIRewardsConfirmation.h"
#include "startup/AdsManager.h"

namespace meta {

using core::LocalClock;

void RewardsHolder::Init(ui::UIPage* page) { isPageActive = page && page->IsPageDisplayed(); }

void RewardsHolder::OnPageStateChanged(bool state) {
  isPageActive = state;
  // Showing the page checks at once, so a mark kept while it was hidden needs no second pass in
  // Update.
  if (isInitialized && state) {
    HideIfDisabled(false);
    isDirty = false;
  }
}

bool RewardsHolder::CheckDisableState() const { return rewardSet && rewardSet->CheckDisableState(); }

RewardView* RewardsHolder::GetView(std::type_index kind) const {
  // The exact class has to match: a view derived from the wanted kind is not found.
  for (auto& v : rewardsView)
    if (v && std::type_index(typeid(*v)) == kind) return v.get();
  return nullptr;
}

void RewardsHolder::InitializeComponents() {
  if (isInitialized) return;
  // Without a set isInitialized stays false, so a later call can try again.
  if (!rewardSet) {
    engine::Log::Error("Rewards Set isn't linked!");
    return;
  }
  isInitialized = true;
  for (auto& reward : rewardSet->rewards) {
    if (!reward) continue;
    std::type_index kind = RewardsUtils::GetViewTypeFor(*reward);
    if (kind == typeid(void)) continue;
    // Two rewards of one kind reach the same view, and the later binding stays.
    if (RewardView* view = GetView(kind)) view->Init(reward.get(), this);
  }
  if (CheckDisableState()) Hide();
  // The set may be shared: this also fires when another holder applies it, and the set may outlive
  // this holder.
  engine::Handle<RewardsHolder> self(this);
  setSubscription_ = rewardSet->OnRewardRecieved([self] {
    if (self) self->OnRewardSetReceived();
  });
}

void RewardsHolder::HideIfDisabled(bool log) {
  if (!rewardSet) return;
  for (auto& r : rewardSet->rewards)
    if (r && r->CheckDisableState()) {
      if (log) engine::Log::Info("[Rewards]: " + r->Description() + " can no longer be given; its holder hides.");
      Hide();
      return;
    }
}

void RewardsHolder::Update() {
  if (!isInitialized || !isPageActive || !isDirty) return;
  HideIfDisabled(true);
  isDirty = false;
}

void RewardsHolder::OnRewardSetReceived() {
  if (!isInitialized) return;
  if (showPopup && rewardSet) {
    engine::Handle<RewardsHolder> self(this);
    // A true answer leaves the finish to the page's callback; otherwise control falls through and
    // finishes here.
    if (UIRewardsConfirmation::Display(rewardSet->GetPreviews(), [self] {
          if (self) self->CompleteReceived();
        }))
      return;
  }
  CompleteReceived();
}

void RewardsHolder::CompleteReceived() {
  engine::Handle<RewardsHolder> self(this);
  // Listeners run before the views' purchase effects, and one of them may remove the holder
  // together with its views.
  rewardReceived.Invoke();
  if (!self) return;
  for (auto& v : rewardsView)
    if (v) v->OnPurchased();
}

void RewardsHolder::OnDestroy() {
  for (auto& v : rewardsView)
    if (v) v->OnDestroy();
  if (rewardSet) rewardSet->Unsubscribe(setSubscription_);
}

core::SimpleBoolSave* ProductFlag(const std::string& rewardID) {
  // Products with the same rewardID share one flag. The key has to stay stable for earlier
  // purchases to be recognised.
  return core::SaveController::GetSaveObject<core::SimpleBoolSave>("CurrencyProduct_" + rewardID);
}

void ProductHolder::Obtained() {
  if (!rewardSet) return;
  // The flag lives in the save, whatever the rewards do to this holder.
  std::shared_ptr<RewardsSet> set = rewardSet;
  // Members are copied before the rewards run, because the holder may be gone afterwards; the
  // shared pointer keeps the set alive while it applies.
  core::SimpleBoolSave* flag = productSave;
  bool hide = disableAfterPurchase;
  engine::Handle<ProductHolder> self(this);
  set->ApplyReward();
  if (flag) flag->value = true;
  if (hide && self) self->Hide();
  core::SaveController::MarkAsSaveIsRequired();
}

bool ProductHolder::StartProduct() {
  InitializeComponents();
  productSave = ProductFlag(rewardID);
  // False tells Start not to connect the button of a one-time product that was already obtained.
  if (disableAfterPurchase && productSave && productSave->value) {
    Hide();
    return false;
  }
  return true;
}

void AdsRewardsHolder::Start() {
  if (!StartProduct()) return;
  engine::Handle<AdsRewardsHolder> self(this);
  if (adsButton) adsButton->AddListener([self] {
    if (self) self->OnClick();
  });
}

void AdsRewardsHolder::OnClick() {
  core::Haptic::Play(core::Haptic::HAPTIC_HARD);
  core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
  engine::Handle<AdsRewardsHolder> self(this);
  startup::AdsManager::ShowRewardBasedVideo([self](bool earned) {
    // The answer may come after the holder is gone, and Obtained needs the holder, so both tests
    // have to pass.
    if (earned && self) self->Obtained();
  }, analyticsEvent, true);
}

void CurrencyRewardsHolder::Start() {
  if (!StartProduct() || !currencyButton) return;
  currencyButton->Init(price);
  engine::Handle<CurrencyRewardsHolder> self(this);
  currencyButton->OnPurchased([self] {
    if (self) self->Obtained();
  });
}


namespace {
int64_t Elapsed(const core::SimpleLongSave* save) {
  // Without a save the last claim counts as tick 0, so the whole clock value has elapsed and the
  // reward is open.
  int64_t last = save ? LocalClock::UtcOf(save->value) : 0;
  return LocalClock::UtcNowTicks() - last;
}
}  // namespace

void TimerRewardsHolder::Start() {
  InitializeComponents();
  save_ = core::SaveController::GetSaveObject<core::SimpleLongSave>("TimerProduct_" + saveID);
  engine::Handle<TimerRewardsHolder> self(this);
  if (button) button->AddListener([self] {
    if (self) self->OnClick();
  });
  Redraw();
}

bool TimerRewardsHolder::IsAvailable() const {
  // Strictly more than the duration has to pass: 240 minutes are 14400 seconds. The cast comes
  // first, so the product is computed in 64 bits.
  return Elapsed(save_) > static_cast<int64_t>(timerDurationInMinutes) * 60 * LocalClock::TicksPerSecond;
}

void TimerRewardsHolder::Update() {
  // The base class handles the dirty mark; the countdown is redrawn on each update whether or not
  // the page is active.
  RewardsHolder::Update();
  Redraw();
}

void TimerRewardsHolder::Redraw() {
  // A claim later than now (the clock set back, or a save from elsewhere) would hold the reward
  // until that date comes round: the wait starts again from now instead, one duration at most.
  if (save_ && Elapsed(save_) < 0) {
    save_->value = LocalClock::ToFileStamp(LocalClock::UtcNowTicks());
    core::SaveController::MarkAsSaveIsRequired();
  }
  bool available = IsAvailable();
  if (button) button->interactable = available;
  if (!timerText) return;
  if (available) {
    timerText->text = engine::Tr(DEFAULT_BUTTON_TEXT);
  } else {
    int64_t duration = static_cast<int64_t>(timerDurationInMinutes) * 60 * LocalClock::TicksPerSecond;
    // 3605 seconds into 240 minutes leave 10795, shown as "2:59:55"; below one hour the hours are
    // left out, as in "59:55". Parts of a second are dropped, so "00:00" shows briefly before the
    // button opens.
    int64_t left = std::min(duration, duration - Elapsed(save_));
    int64_t s = std::max<int64_t>(0, left) / LocalClock::TicksPerSecond;
    int64_t h = s / 3600, m = s / 60 % 60, sec = s % 60;
    char buf[48];
    if (h > 0) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                             static_cast<long long>(sec));
    else std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(m), static_cast<long long>(sec));
    timerText->text = buf;
  }
  // Measured after the text is set. A text up to 270 wide gives 275 for the text and 280 for the
  // button, so short countdowns do not change the size.
  float width = std::max(timerText->preferredWidth(), 270.f);
  engine::UIRect::Of(&timerText->gameObject())->sizeOffset.x = width + 5;
  if (button)
    if (auto* img = button->gameObject().Get<engine::Image>())
      engine::UIRect::Of(&img->gameObject())->sizeOffset.x = width + 10;
}

void TimerRewardsHolder::OnClick() {
  if (!IsAvailable() || !rewardSet) return;
  core::Haptic::Play(core::Haptic::HAPTIC_HARD);
  core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
  // The wait restarts before the rewards run, so whatever reacts to them already finds this gift
  // claimed.
  if (save_) save_->value = LocalClock::ToFileStamp(LocalClock::UtcNowTicks());
  engine::Handle<TimerRewardsHolder> self(this);
  rewardSet->ApplyReward();
  if (self) core::SaveController::MarkAsSaveIsRequired();
}

}  // namespace meta
