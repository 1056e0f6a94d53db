#pragma once
#include <limits>
// Coins: the balance of each currency, kept in the save, with its change event.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveObject.h"
#include "core/util/Event.h"
#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"

namespace meta {

enum class CurrencyType : int32_t { Coins = 0 };
const char* CurrencyName(CurrencyType t);  // "Coins": the key of configuration, sprite tags and the coin flight

class Currency;
class CurrencyRewardPreviewSettings;
using CurrencyCallback = std::function<void(Currency& currency, int difference)>;

// Per-currency display options; no behaviour here.
struct CurrencyData {};

// Coin-flight settings of a currency.
struct FloatingCloudCase {
  bool addToCloud = false;
  std::function<engine::GameObject*(engine::GameObject*)> specialTemplate;
  std::shared_ptr<engine::AudioClip> appearAudioClip, collectAudioClip;
};

class Currency {
 public:
  // Save object "currency:<type number>": the balance lives here at all times.
  class Save : public core::ISaveObject {
   public:
    int amount = -1;
    void Write(core::OrderedJson& out) const override { out["amount"] = amount; }
    void Read(const nlohmann::json& in, std::vector<std::string>& faults) override {
      core::ReadMember(in, "amount", amount, faults);
    }
    // -1 marks a new save; no other negative balance is ever written.
    void CheckRanges(std::vector<std::string>& faults) override {
      if (amount != -1) core::ClampMember(amount, 0, std::numeric_limits<int>::max(), "amount", faults);
    }
  };

  CurrencyType currencyType = CurrencyType::Coins;
  int defaultAmount = 0;
  std::shared_ptr<engine::Sprite> icon;
  CurrencyData data;
  FloatingCloudCase floatingCloud;
  std::shared_ptr<CurrencyRewardPreviewSettings> previewSettings;  // may be absent

  int Amount() const { return save_ ? save_->amount : 0; }
  void SetAmount(int v) {
    if (save_) save_->amount = v;
  }
  std::string AmountFormatted() const;
  void Init();
  void SetSave(Save* s) { save_ = s; }
  Save* save() const { return save_; }
  void InvokeChangeEvent(int difference);
  int OnCurrencyChanged(CurrencyCallback cb);
  void RemoveListener(int id);
  size_t ListenerCount() const { return listeners_.Count(); }

 private:
  Save* save_ = nullptr;
  core::Event<Currency&, int> listeners_;
};

struct CurrencyDatabase {
  std::vector<Currency> currencies;
};

struct CurrencyAmount {
  static constexpr const char* TEXT_FORMAT = "<sprite name={0}>{1}";
  CurrencyType currencyType = CurrencyType::Coins;
  int amount = 0;

  Currency* GetCurrency() const;
  std::string FormattedPrice() const;
  bool EnoughMoneyOnBalance() const;
  void SubstractFromBalance(const std::string& sink) const;
  void AddToBalance(const std::string& source) const;
  std::string GetTextWithIcon() const;
};

class CurrencyHelper {
 public:
  static constexpr const char* DIGITS[] = {"", "K", "M", "B", "T", "Qa"};
  static std::string Format(int value);
};

}  // namespace meta
