/*
 * Sells one power-up pack, for currency or for a watched video, and keeps a running level waiting
 * meanwhile. Show stores the settings before it opens the page, and PlayShowAnimation fills the
 * card from them, subscribes to the balance and pauses the level. PlayHideAnimation undoes the
 * subscription and the pause. A successful purchase hides the page, and the hide callback then
 * decides whether the pack is spent at once.
 */
#include "ui/powerups/PUUIPurchasePanel.h"

#include "core/audio/AudioController.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/ui/NotchSaveArea.h"
#include "game/flow/LevelController.h"
#include "game/powerups/PowerUpController.h"
#include "meta/currency/CurrencyController.h"
#include "startup/AdsManager.h"
#include "ui/UIController.h"
#include "ui/PlayerNotes.h"

namespace ui {

namespace {
void Click() { core::AudioController::PlayNamed(&core::AudioClips::buttonSound); }
}  // namespace

void PUUIPurchasePanel::Show(game::PUSettings* settings) {
  if (!UIController::HasPage<PUUIPurchasePanel>()) {
    engine::Log::Error("PUUIPurchasePanel is not found in the scene!");
    return;
  }
  // Set before ShowPage, because PlayShowAnimation reads it and gives up when it is null.
  settings_ = settings;
  UIController::ShowPage<PUUIPurchasePanel>();
}

void PUUIPurchasePanel::Init() {
  FadingPage::Init();
  if (safeAreaTransform) engine::NotchSaveArea::RegisterRect(safeAreaTransform);
  engine::Handle<PUUIPurchasePanel> self(this);
  // Binds a button to a member function. An unassigned button is skipped, and a press after the
  // panel is gone does nothing.
  auto hook = [self](engine::Button* b, void (PUUIPurchasePanel::*action)()) {
    if (b) b->AddListener([self, action] {
      if (self) (self.Get()->*action)();
    });
  };
  hook(smallCloseButton, &PUUIPurchasePanel::Close);
  hook(bigCloseButton, &PUUIPurchasePanel::Close);
  hook(purchaseButton, &PUUIPurchasePanel::PurchaseCurrency);
  hook(purchaseRVButton, &PUUIPurchasePanel::PurchaseVideo);
  ExplainInertTaps(purchaseButton);
}

void PUUIPurchasePanel::PlayShowAnimation() {
  if (!settings_) {
    engine::Log::Error("PUSettings is not set for PUUIPurchasePanel!");
    return;
  }
  if (currencyPanel) currencyPanel->Redraw();
  if (powerUpPurchasePreview) powerUpPurchasePreview->sprite = settings_->Icon();
  if (powerUpPurchaseDescriptionText) powerUpPurchaseDescriptionText->text = engine::Tr(settings_->Description());
  if (powerUpPurchasePriceText) powerUpPurchasePriceText->text = std::to_string(settings_->Price());
  if (powerUpPurchaseAmountText) powerUpPurchaseAmountText->text = "x" + std::to_string(settings_->PurchaseAmount());
  if (powerUpPurchaseIcon)
    if (meta::Currency* c = meta::CurrencyController::GetCurrency(settings_->CurrencyType())) powerUpPurchaseIcon->sprite = c->icon;
  // Exactly one way to pay is offered: any option other than Currency shows the video button.
  bool byCurrency = settings_->PurchaseOption() == game::PUSettings::PurchaseType::Currency;
  if (purchaseButton) purchaseButton->gameObject().SetActive(byCurrency);
  if (purchaseRVButton) purchaseRVButton->gameObject().SetActive(!byCurrency);
  ListenToBalance();
  ShowAffordable();
  if (auto* g = gameObject().Get<engine::WidgetGroup>()) g->alpha = 1;
  // A win or loss that falls due while the player shops waits for the panel to close.
  pausedLevel_ = game::LevelController::IsLevelRunning();
  // The flag remembers that this panel paused the level, so PlayHideAnimation sends the matching
  // close only in that case.
  if (pausedLevel_) game::LevelController::OnGamePopupOpened();
  UIController::OnPageOpened(this);
}

// Like every price button: too few coins leave it inert, greyed, its price and icon dimmed.
void PUUIPurchasePanel::ShowAffordable() {
  if (!settings_ || !purchaseButton) return;
  // Until the currency store is ready the price counts as too high, which leaves the button inert.
  bool enough = meta::CurrencyController::IsInitialized() &&
                meta::CurrencyController::HasAmount(settings_->CurrencyType(), settings_->Price());
  purchaseButton->interactable = enough;
  float alpha = enough ? 1.f : 0.6f;
  if (powerUpPurchasePriceText) powerUpPurchasePriceText->color.a = alpha;
  if (powerUpPurchaseIcon) powerUpPurchaseIcon->color.a = alpha;
}

// The balance can change while the panel is open: the button follows it.
void PUUIPurchasePanel::ListenToBalance() {
  // Drops an earlier subscription first, so opening the panel again never leaves two listeners
  // behind.
  StopListening();
  if (!settings_ || !meta::CurrencyController::IsInitialized()) return;
  balanceType_ = settings_->CurrencyType();
  balance_ = meta::CurrencyController::GetCurrency(balanceType_);
  if (!balance_) return;
  engine::Handle<PUUIPurchasePanel> self(this);
  // The id is kept because RemoveListener needs it to find this listener again.
  balanceListener_ = balance_->OnCurrencyChanged([self](meta::Currency&, int) {
    if (self) self->ShowAffordable();
  });
}

void PUUIPurchasePanel::StopListening() {
  // Only while the store that holds it is still the same one.
  if (balance_ && meta::CurrencyController::IsInitialized() &&
      meta::CurrencyController::GetCurrency(balanceType_) == balance_)
    balance_->RemoveListener(balanceListener_);
  // Cleared so that a second call, such as OnDestroy after a normal hide, has nothing to remove.
  balance_ = nullptr;
  balanceListener_ = 0;
}

// Covers a panel destroyed while still open, when PlayHideAnimation has not run.
void PUUIPurchasePanel::OnDestroy() { StopListening(); }

void PUUIPurchasePanel::PlayHideAnimation() {
  StopListening();
  if (pausedLevel_) game::LevelController::OnGamePopupClosed();
  // Reset so that another hide cannot close the same pause twice.
  pausedLevel_ = false;
  UIController::OnPageClosed(this);
}

void PUUIPurchasePanel::Close() {
  Click();
  UIController::HidePage<PUUIPurchasePanel>();
}

void PUUIPurchasePanel::PurchaseCurrency() {
  Click();
  // The callback captures this copy, not the static, which another Show or UnloadStatic may change
  // before it runs.
  game::PUSettings* s = settings_;
  // A failed purchase leaves the panel open with nothing added.
  if (!s || !game::PowerUpController::PurchasePowerUp(s->Type())) return;
  UIController::HidePage<PUUIPurchasePanel>([s] { UseIfItSavesTheLevel(s); });
}

void PUUIPurchasePanel::PurchaseVideo() {
  Click();
  game::PUSettings* s = settings_;
  if (!s) return;
  // The callback captures the settings and not the panel, so it works even if the panel is gone
  // when the video ends. Without a reward nothing is added and the panel stays open.
  startup::AdsManager::ShowRewardBasedVideo(
      [s](bool rewarded) {
        if (!rewarded) return;
        game::PowerUpController::AddPowerUp(s->Type(), s->PurchaseAmount());
        UIController::HidePage<PUUIPurchasePanel>([s] { UseIfItSavesTheLevel(s); });
      },
      std::string("PU") + game::PUTypeName(s->Type()), true);
}

// Called from the hide callback of both purchases. Any other type, or a level with no loss
// pending, leaves the pack in stock for the player to use.
void PUUIPurchasePanel::UseIfItSavesTheLevel(game::PUSettings* s) {
  // Otherwise the 2 s that were left when the panel opened could run out before the press.
  if (s && s->Type() == game::PUType::MoreMoves && game::LevelController::IsGameOverPending())
    game::PowerUpController::UsePowerUp(game::PUType::MoreMoves);
}

}  // namespace ui
