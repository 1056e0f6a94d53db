#pragma once
// The pop-up that offers lives: one for a rewarded video, all of them for coins. It pauses the
// game while open and tells its opener whether a life was obtained.
#include <functional>

#include "core/audio/AudioController.h"
#include "core/tween/TweenCase.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "meta/currency/Currency.h"
#include "meta/lives/LivesSystem.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"

namespace meta {

class UIAddLivesPanel : public ui::UIPopupPage, public ui::IPausePopup {
 public:
  engine::UIRect* panel = nullptr;
  engine::Vec3 hidePos{0, -2000, 0};
  engine::Image* backgroundImage = nullptr;
  engine::Button* rvButton = nullptr;
  engine::Button* coinsButton = nullptr;
  engine::Button* closeButton = nullptr;
  CurrencyAmount refillPrice{CurrencyType::Coins, 900};
  engine::Image* currencyImage = nullptr;
  engine::Text* coinsRefillPriceText = nullptr;
  engine::GameObject* timerObject = nullptr;
  engine::GameObject* fullObject = nullptr;
  engine::Text* livesAmountText = nullptr;
  engine::Text* timeText = nullptr;
  core::ClipRef lifeRecievedAudio;

  // Opens the panel; `onPanelClosed` hears true when a life was obtained. Without the page it
  // hears false at once.
  static void Show(std::function<void(bool)> onPanelClosed);
  static bool Exists();
  // Hides the panel and answers the opener as the hide starts.
  static void Close(bool lifeReceived);

  void Dismiss() override { OnCloseButtonClicked(); }
  void Init() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  void OnRvButtonClick();
  void OnCoinsButtonClick();
  void OnCloseButtonClicked();
  void OnStatusChanged(const LivesStatus& status);
  const CurrencyAmount& RefillPrice() const { return refillPrice; }

  static void UnloadStatic() { panelClosed_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override { ShowAffordable(); }  // the balance can change while it is open

 private:
  void Received();
  // Like every price button: too few coins leave Refill inert, greyed, its price and coin dimmed.
  void ShowAffordable();
  void Answer(bool lifeReceived);
  void KillTweens();
  engine::Vec3 showPos_{};
  engine::Color backColor_ = engine::Color{0, 0, 0, 0.6f};
  int statusSubscription_ = 0;
  core::TweenHandle fade_, move_;
  static inline std::function<void(bool)> panelClosed_;
};

}  // namespace meta
