#pragma once
// The pop-up that sells a pack of a power-up for coins or gives it for a watched video.
#include "engine/scene/StaticState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/powerups/PUSettings.h"
#include "meta/currency/CurrencyWidgets.h"
#include "ui/pages/SimplePage.h"

namespace ui {

class PUUIPurchasePanel : public FadingPage, public IPopupWindow, public IPausePopup {
 public:
  engine::UIRect* safeAreaTransform = nullptr;
  engine::Image* powerUpPurchasePreview = nullptr;
  engine::Text* powerUpPurchaseAmountText = nullptr;
  engine::Text* powerUpPurchaseDescriptionText = nullptr;
  engine::Text* powerUpPurchasePriceText = nullptr;
  engine::Image* powerUpPurchaseIcon = nullptr;
  engine::Button* smallCloseButton = nullptr;
  engine::Button* bigCloseButton = nullptr;
  engine::Button* purchaseButton = nullptr;
  engine::Button* purchaseRVButton = nullptr;
  meta::CurrencyUIPanelSimple* currencyPanel = nullptr;

  bool IsOpened() const override { return canvas && canvas->enabled(); }
  void Dismiss() override { Close(); }
  game::PUSettings* Settings() const { return settings_; }

  static void Show(game::PUSettings* settings);
  void Init() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  void Close();
  void PurchaseCurrency();
  void PurchaseVideo();
  static void UnloadStatic() { settings_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  // A pack of extra moves bought while the last turn's loss is pending is spent at once.
  static void UseIfItSavesTheLevel(game::PUSettings* settings);
  void ShowAffordable();
  void ListenToBalance();
  void StopListening();
  void OnDestroy() override;
  meta::Currency* balance_ = nullptr;
  meta::CurrencyType balanceType_ = meta::CurrencyType::Coins;
  int balanceListener_ = 0;
  static inline game::PUSettings* settings_ = nullptr;
  bool pausedLevel_ = false;
};

}  // namespace ui
