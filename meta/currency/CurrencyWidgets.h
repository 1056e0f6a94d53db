/*
 * Declares two currency widgets: a panel that shows the amount of one currency, and a button that
 * holds a price in one. Their state hangs on the component callbacks: the panel passes its
 * destruction on to Disable, while the button subscribes and redraws when it is enabled and
 * unsubscribes when it is disabled. The shorter ways of setting the button's price end in the Init
 * that takes a price and a currency.
 */
#pragma once
// The balance panel and the price button.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "meta/currency/CurrencyController.h"

namespace meta {

class CurrencyUIPanelSimple : public engine::Component {
 public:
  CurrencyType currencyType = CurrencyType::Coins;
  bool updateOnChange = true;
  bool useFormattedAmount = false;
  engine::Text* text = nullptr;
  engine::Image* icon = nullptr;
  engine::Button* addButton = nullptr;

  engine::Button* AddButton() const { return addButton; }
  void Init();
  void Init(CurrencyType type);
  void SetAmount(int amount, bool format);
  void Activate();
  void Disable();
  void Redraw();

 protected:
  void Awake() override;
  // Disable is public as well, so it can run twice on one panel, once by a caller and again here,
  // and has to bear that.
  void OnDestroy() override { Disable(); }

 private:
  Currency* currency_ = nullptr;
  engine::UIRect* rect_ = nullptr;
  bool isInitialized_ = false;
  int subscription_ = 0;
};

class UICurrencyButton : public engine::Component {
 public:
  enum class DisableMode : int32_t { Sprite = 0, Color = 1 };
  CurrencyType currencyType = CurrencyType::Coins;
  DisableMode disableMode = DisableMode::Color;
  std::shared_ptr<engine::Sprite> activeButtonSprite, disabledButtonSprite;
  engine::Color activeButtonColor = engine::Color::White();
  engine::Color disabledButtonColor{0.6f, 0.6f, 0.6f, 1};
  engine::Button* button = nullptr;
  engine::Image* buttonImage = nullptr;
  engine::Text* buttonText = nullptr;
  engine::Image* currencyImage = nullptr;
  engine::WidgetGroup* textAndIconFader = nullptr;
  std::string analyticsSink;

  void Init(int price, CurrencyType type);
  // Keeps the currency already set on the button, which is Coins until something changes it.
  void Init(int price) { Init(price, currencyType); }
  void Init(const CurrencyAmount& a) { Init(a.amount, a.currencyType); }
  int CurrentPrice() const { return currentPrice_; }
  int OnPurchased(std::function<void()> cb);
  void UpdateVisuals();

 protected:
  // The balance may have changed while hidden: catch up as the button shows again.
  void OnEnable() override {
    // Listening starts first: changes from here on are heard, and the redraw covers those before.
    Subscribe();
    UpdateVisuals();
  }
  void OnDisable() override { Unsubscribe(); }

 private:
  void Subscribe();
  void Unsubscribe();
  void OnClick();
  Currency* currency_ = nullptr;
  int currentPrice_ = 0;
  bool subscribed_ = false;
  int subscription_ = 0, clickListener_ = 0;
  std::vector<std::pair<int, std::function<void()>>> purchased_;
  int nextPurchased_ = 1;
};

}  // namespace meta
