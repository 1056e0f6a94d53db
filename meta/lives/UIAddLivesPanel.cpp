/*
 * Runs the panel that offers more lives for a rewarded video or for currency. Show stores a
 * callback and opens the page; the player's ways out, be it a paid refill, a video, the close
 * button or the background, go through Answer, which hides the page and tells the callback whether
 * a life was received. While enabled, the panel follows the lives status to show the count and the
 * countdown. LivesSystem::Init has to run before the panel's Init, or the remote price is not
 * there yet.
 */
#include "meta/lives/UIAddLivesPanel.h"

#include "core/tween/UITweenCases.h"
#include "engine/platform/Log.h"
#include "meta/currency/CurrencyController.h"
#include "startup/AdsManager.h"
#include "ui/PlayerNotes.h"

namespace meta {

using core::Ease;
using core::TweenExtensions::KillActive;
using ui::UIController;

namespace {
void ButtonSound() { core::AudioController::PlayNamed(&core::AudioClips::buttonSound); }

// The currency a remote record names, or none when the name is no currency's.
bool ParseCurrency(const std::string& name, CurrencyType& out) {
  // A currency is accepted only if it is in this list. On failure out stays as it was, so the
  // caller keeps its own value.
  for (CurrencyType t : {CurrencyType::Coins})
    if (name == CurrencyName(t)) {
      out = t;
      return true;
    }
  return false;
}
}  // namespace

bool UIAddLivesPanel::Exists() { return UIController::Instance() && UIController::HasPage<UIAddLivesPanel>(); }

void UIAddLivesPanel::Show(std::function<void(bool)> onPanelClosed) {
  if (!Exists()) {
    // With no page to show, the caller still gets its answer, at once.
    if (onPanelClosed) onPanelClosed(false);
    return;
  }
  panelClosed_ = std::move(onPanelClosed);
  UIController::ShowPage<UIAddLivesPanel>();
}

void UIAddLivesPanel::Close(bool lifeReceived) {
  if (UIController::Instance() && UIController::HasPage<UIAddLivesPanel>())
    if (auto* page = UIController::GetPage<UIAddLivesPanel>()) {
      page->Answer(lifeReceived);
      return;
    }
  auto cb = std::move(panelClosed_);
  // Emptied before the call, so a callback that opens the panel again can store a new one, and
  // none is told twice.
  panelClosed_ = nullptr;
  if (cb) cb(lifeReceived);
}

void UIAddLivesPanel::Answer(bool lifeReceived) {
  UIController::HidePage(this, nullptr);
  // Told as the hide starts, so what it opens shows while the panel slides out.
  auto cb = std::move(panelClosed_);
  panelClosed_ = nullptr;
  if (cb) cb(lifeReceived);
}

void UIAddLivesPanel::Init() {
  // Colour and position are taken before an animation changes them; the show animation returns to
  // them.
  if (backgroundImage) backColor_ = backgroundImage->color;
  if (panel) showPos_ = {panel->anchoredPosition.x, panel->anchoredPosition.y, 0};
  engine::Handle<UIAddLivesPanel> self(this);
  if (rvButton) rvButton->AddListener([self] {
    if (self) self->OnRvButtonClick();
  });
  if (coinsButton) coinsButton->AddListener([self] {
    if (self) self->OnCoinsButtonClick();
  });
  ui::ExplainInertTaps(coinsButton);
  if (closeButton) closeButton->AddListener([self] {
    if (self) self->OnCloseButtonClicked();
  });
  // A tap on the dimmed background closes the panel without a life, silently.
  if (backgroundImage && !backgroundImage->gameObject().Get<engine::Button>())
    backgroundImage->gameObject().Add<engine::Button>()->AddListener([self] {
      if (self) self->Answer(false);
    });
  // The remote price and its currency replace the authored pair together. A price of -5 therefore
  // keeps the authored amount and currency, while an unknown currency name with a price of 100
  // gives 100 in the authored currency.
  if (const auto& remote = LivesSystem::RemoteConfigData()) {
    CurrencyType type = refillPrice.currencyType;
    if (!ParseCurrency(remote->currency, type))
      engine::Log::Warning("[Lives]: the refill's currency \"" + engine::Log::Outside(remote->currency) + "\" is no currency; " +
                           CurrencyName(type) + " it stays.");
    // A price below nothing would pay the buyer: the authored price stays.
    if (remote->price >= 0) refillPrice = CurrencyAmount{type, remote->price};
    else engine::Log::Warning("[Lives]: the refill's price of " + std::to_string(remote->price) + " is below 0; " +
                              std::to_string(refillPrice.amount) + " it stays.");
  }
  if (currencyImage && CurrencyController::IsInitialized())
    if (Currency* c = CurrencyController::GetCurrency(refillPrice.currencyType)) currencyImage->sprite = c->icon;
  if (coinsRefillPriceText) coinsRefillPriceText->text = std::to_string(refillPrice.amount);
  if (LivesStatus* status = LivesSystem::Status()) OnStatusChanged(*status);
  // The callback belongs to the class, not to one page, so one left from before must not be told
  // by this page.
  panelClosed_ = nullptr;
}

void UIAddLivesPanel::OnEnable() {
  if (statusSubscription_) return;
  engine::Handle<UIAddLivesPanel> self(this);
  statusSubscription_ = LivesSystem::OnStatusChanged([self](LivesStatus& s) {
    if (self) self->OnStatusChanged(s);
  });
}

void UIAddLivesPanel::OnDisable() {
  if (!statusSubscription_) return;
  LivesSystem::Unsubscribe(statusSubscription_);
  statusSubscription_ = 0;
}

// Infinite lives have no life countdown showing, so they bring up the full sign as well.
void UIAddLivesPanel::OnStatusChanged(const LivesStatus& status) {
  if (livesAmountText) livesAmountText->text = std::to_string(status.LivesCount());
  bool counting = status.NewLifeTimerEnabled();
  if (timerObject) timerObject->SetActive(counting);
  if (fullObject) fullObject->SetActive(!counting);
  if (counting && timeText) timeText->text = LivesSystem::GetFormatedTime(status.NewLifeTime());
}

void UIAddLivesPanel::ShowAffordable() {
  if (!coinsButton) return;
  bool enough = CurrencyController::IsInitialized() && CurrencyController::HasAmount(refillPrice.currencyType, refillPrice.amount);
  if (coinsButton->interactable == enough) return;
  coinsButton->interactable = enough;
  float alpha = enough ? 1.f : 0.6f;
  if (coinsRefillPriceText) coinsRefillPriceText->color.a = alpha;
  if (currencyImage) currencyImage->color.a = alpha;
}

void UIAddLivesPanel::KillTweens() {
  KillActive(fade_);
  KillActive(move_);
}

// Both animations begin from the hidden state, whatever an interrupted one left behind. The page
// is reported open as they start, not when they end.
void UIAddLivesPanel::PlayShowAnimation() {
  KillTweens();
  // Unscaled: the game's time stops while the panel is open.
  if (backgroundImage) {
    backgroundImage->color = engine::Color{0, 0, 0, 0};
    fade_ = core::DOColor(backgroundImage, backColor_, 0.3f, 0, true);
  }
  if (panel) {
    panel->anchoredPosition = {hidePos.x, hidePos.y};
    move_ = core::DOAnchoredPosition(panel, {showPos_.x, showPos_.y}, 0.3f, 0, true);
    if (move_) move_->SetEasing(Ease::Type::SineOut);
  }
  if (LivesStatus* status = LivesSystem::Status()) OnStatusChanged(*status);
  ShowAffordable();
  UIController::OnPageOpened(this);
}

void UIAddLivesPanel::PlayHideAnimation() {
  KillTweens();
  if (backgroundImage) fade_ = core::DOColor(backgroundImage, engine::Color{0, 0, 0, 0}, 0.3f, 0, true);
  engine::Handle<UIAddLivesPanel> self(this);
  // The page must be reported closed on each path: after the slide, or at once when there is no
  // panel or tween to wait for.
  auto closed = [self] {
    if (self) UIController::OnPageClosed(self.Get());
  };
  if (!panel) {
    closed();
    return;
  }
  move_ = core::DOAnchoredPosition(panel, {hidePos.x, hidePos.y}, 0.3f, 0, true);
  if (!move_) {
    closed();
    return;
  }
  move_->SetEasing(Ease::Type::SineIn);
  move_->OnComplete(closed);
}

void UIAddLivesPanel::OnCloseButtonClicked() {
  Answer(false);
  ButtonSound();
}

void UIAddLivesPanel::Received() {
  if (lifeRecievedAudio) core::AudioController::PlaySound(lifeRecievedAudio);
  Answer(true);
}

void UIAddLivesPanel::OnRvButtonClick() {
  // Held inert until the video answers, so a second tap can't ask for another one.
  if (rvButton) rvButton->interactable = false;
  engine::Handle<UIAddLivesPanel> self(this);
  startup::AdsManager::ShowRewardBasedVideo([self](bool earned) {
    UIAddLivesPanel* page = self.Get();
    if (!page) return;
    if (page->rvButton) page->rvButton->interactable = true;
    if (earned) {
      LivesSystem::AddLife(1, true);  // also above the maximum
      page->Received();
    } else {
      page->Answer(false);
    }
  }, "RestoreLife", true);
  ButtonSound();
}

void UIAddLivesPanel::OnCoinsButtonClick() {
  // Checked again at the tap, as the button's state dates from the opening. The price is taken
  // before the refill; with too little, only the sound plays.
  if (CurrencyController::HasAmount(refillPrice.currencyType, refillPrice.amount)) {
    CurrencyController::Substract(refillPrice.currencyType, refillPrice.amount, "RefillLives");
    LivesSystem::RefillLifes();
    Received();
  }
  ButtonSound();
}

// The tweens write to this panel's widgets, so they must not outlive it. OnDisable does nothing if
// the subscription has already ended.
void UIAddLivesPanel::OnDestroy() {
  KillTweens();
  OnDisable();
}

}  // namespace meta
