#pragma once
// A widget that owns a reward set and a way to obtain it: a rewarded video, a price in coins or a
// timer. It shows what the player received on the confirmation page.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/save/SaveObject.h"
#include "core/util/Event.h"
#include "engine/platform/Language.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/currency/Currency.h"
#include "meta/rewards/Reward.h"
#include "ui/UIPage.h"

namespace meta {

class UICurrencyButton;

class RewardsHolder : public engine::Component, public ui::IUIPageElement, public IRewardHolder {
 public:
  std::shared_ptr<RewardsSet> rewardSet;
  std::vector<std::unique_ptr<RewardView>> rewardsView;  // at most one of each kind is used
  bool showPopup = true;

  void Init(ui::UIPage* page) override;
  void OnPageStateChanged(bool state) override;
  bool IsDirty() const override { return isDirty; }
  void MarkAsDirty() override { isDirty = true; }
  // Runs once the set was received (after the confirmation page closed, when it showed).
  core::Event<>& RewardReceived() { return rewardReceived; }
  // Some reward of the set can no longer be given.
  bool CheckDisableState() const;
  // The first view whose kind is exactly `kind`, or none.
  RewardView* GetView(std::type_index kind) const;
  bool IsInitialized() const { return isInitialized; }

  template <class V>
  V* AddView() {
    rewardsView.push_back(std::make_unique<V>());
    return static_cast<V*>(rewardsView.back().get());
  }

 protected:
  // Binds the views and listens to the set; run by every concrete holder on its first frame.
  void InitializeComponents();
  void Update() override;
  void OnDestroy() override;
  void Hide() { gameObject().SetActive(false); }

  core::Event<> rewardReceived;
  bool isPageActive = false, isInitialized = false, isDirty = false;

 private:
  void OnRewardSetReceived();
  void CompleteReceived();
  // Hides the holder when a reward is disabled; the first one found is logged when `log`.
  void HideIfDisabled(bool log);
  int setSubscription_ = 0;
};

// A bool save named "CurrencyProduct_" + id: whether the product was obtained.
core::SimpleBoolSave* ProductFlag(const std::string& rewardID);

// A holder obtained once per purchase, with the flag its id names (shared by equal ids).
class ProductHolder : public RewardsHolder {
 public:
  std::string rewardID;
  bool disableAfterPurchase = false;

 protected:
  // Starts the holder; false when it stays hidden as already obtained.
  bool StartProduct();
  // Applies the set, sets the flag, hides when obtained once is enough, asks for a save.
  void Obtained();
  core::SimpleBoolSave* productSave = nullptr;
};

class AdsRewardsHolder : public ProductHolder {
 public:
  engine::Button* adsButton = nullptr;
  std::string analyticsEvent = "Default";
  void OnClick();

 protected:
  void Start() override;
};

class CurrencyRewardsHolder : public ProductHolder {
 public:
  UICurrencyButton* currencyButton = nullptr;
  CurrencyAmount price;

 protected:
  void Start() override;
};

class TimerRewardsHolder : public RewardsHolder {
 public:
  static constexpr const char* DEFAULT_BUTTON_TEXT = engine::N_("FREE");
  std::string saveID = "uniqueTimerSaveID";
  engine::Button* button = nullptr;
  engine::Text* timerText = nullptr;
  int timerDurationInMinutes = 0;

  bool IsAvailable() const;
  void OnClick();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Redraw();
  core::SimpleLongSave* save_ = nullptr;  // the last claim as a UTC date stamp
};

}  // namespace meta
