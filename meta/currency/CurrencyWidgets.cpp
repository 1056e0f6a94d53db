/*
 * Keeps a balance label and a price button in step with a currency. Both subscribe to its change
 * event and redraw from the current balance, ignoring the reported difference. Callbacks hold a
 * handle to the widget, so one that outlives it does nothing.
 */
#include "meta/currency/CurrencyWidgets.h"

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "ui/PlayerNotes.h"

namespace meta {

// CurrencyUIPanelSimple

void CurrencyUIPanelSimple::Awake() {
  rect_ = engine::UIRect::Of(&gameObject());
  Init();
}

void CurrencyUIPanelSimple::Init() {
  if (isInitialized_) return;
  // If the controller or currency isn't ready, the panel stays uninitialised and a later Init can
  // try again.
  currency_ = CurrencyController::IsInitialized() ? CurrencyController::GetCurrency(currencyType) : nullptr;
  if (!currency_) return;
  if (icon) icon->sprite = currency_->icon;
  isInitialized_ = true;
  Redraw();
  Activate();
}

// Switches the panel to another currency. Disable must run before currencyType changes, because it
// finds the old currency by that type.
void CurrencyUIPanelSimple::Init(CurrencyType type) {
  if (isInitialized_) {
    isInitialized_ = false;
    Disable();
  }
  currencyType = type;
  Init();
}

void CurrencyUIPanelSimple::Redraw() {
  if (!text || !currency_) return;
  text->text = useFormattedAmount ? currency_->AmountFormatted() : std::to_string(currency_->Amount());
}

void CurrencyUIPanelSimple::SetAmount(int amount, bool format) {
  if (text) text->text = format ? CurrencyHelper::Format(amount) : std::to_string(amount);
}

void CurrencyUIPanelSimple::Activate() {
  // A nonzero subscription id means already listening, so repeated calls don't add a second
  // listener.
  if (!updateOnChange || subscription_ || !currency_) return;
  engine::Handle<CurrencyUIPanelSimple> self(this);
  subscription_ = currency_->OnCurrencyChanged([self](Currency&, int) {
    if (self) self->Redraw();
  });
}

void CurrencyUIPanelSimple::Disable() {
  if (!subscription_) return;
  // The controller may have been torn down first; then its listeners went with it.
  if (CurrencyController::IsInitialized())
    if (Currency* c = CurrencyController::GetCurrency(currencyType); c == currency_) c->RemoveListener(subscription_);
  subscription_ = 0;
}

// UICurrencyButton

void UICurrencyButton::Init(int price, CurrencyType type) {
  Unsubscribe();
  currencyType = type;
  currency_ = CurrencyController::GetCurrency(type);
  // The click listener is added once; later calls only change the price and currency it reads.
  if (button && !clickListener_) {
    engine::Handle<UICurrencyButton> self(this);
    clickListener_ = button->AddListener([self] {
      if (self) self->OnClick();
    });
    ui::ExplainInertTaps(button);
  }
  currentPrice_ = price;
  if (currencyImage && currency_) currencyImage->sprite = currency_->icon;
  if (buttonText) buttonText->text = CurrencyHelper::Format(price);
  // An inactive button doesn't subscribe here, but its visuals are still set below.
  if (isActiveAndEnabled()) Subscribe();
  UpdateVisuals();
}

void UICurrencyButton::Subscribe() {
  if (subscribed_ || !currency_) return;
  engine::Handle<UICurrencyButton> self(this);
  subscription_ = currency_->OnCurrencyChanged([self](Currency&, int) {
    if (self) self->UpdateVisuals();
  });
  subscribed_ = true;
}

void UICurrencyButton::Unsubscribe() {
  if (!subscribed_) return;
  // The lookup must return the same currency object that was subscribed to, otherwise the id would
  // be used on a different listener list.
  if (CurrencyController::IsInitialized())
    if (Currency* c = CurrencyController::GetCurrency(currencyType); c == currency_) c->RemoveListener(subscription_);
  subscribed_ = false;
}

void UICurrencyButton::UpdateVisuals() {
  if (!currency_) return;
  // A balance equal to the price is enough: 100 coins enable a price of 100.
  bool enough = currency_->Amount() >= currentPrice_;
  if (button) button->interactable = enough;
  if (textAndIconFader) textAndIconFader->alpha = enough ? 1.f : 0.6f;
  if (!buttonImage) return;
  if (disableMode == DisableMode::Sprite) buttonImage->sprite = enough ? activeButtonSprite : disabledButtonSprite;
  else buttonImage->color = enough ? activeButtonColor : disabledButtonColor;
}

int UICurrencyButton::OnPurchased(std::function<void()> cb) {
  purchased_.emplace_back(nextPurchased_, std::move(cb));
  return nextPurchased_++;
}

void UICurrencyButton::OnClick() {
  core::Haptic::Play(core::Haptic::HAPTIC_HARD);
  core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
  // The balance is checked again at the click, as it decides the payment whatever the button last
  // showed.
  if (!CurrencyController::HasAmount(currencyType, currentPrice_)) return;
  CurrencyController::Substract(currencyType, currentPrice_, analyticsSink);
  // Iterating over a copy lets a callback register another through OnPurchased without
  // invalidating the loop; the new one first runs on the next purchase.
  auto copy = purchased_;
  for (auto& [id, cb] : copy) cb();
}

}  // namespace meta
