#pragma once
// The authored settings of the power-ups, their persisted stock, and the list of them in button order.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/SaveObject.h"
#include "core/util/Bounce.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/bubbles/AttractionSettings.h"
#include "meta/currency/Currency.h"
#include "startup/RemoteConfig.h"

namespace game {

enum class PUType : int32_t { MoreMoves = 0, OnePair = 1, Magnet = 2, Bombs = 3 };
// The enumerator's name: the key of the save record and of the remote entry.
const char* PUTypeName(PUType type);

// Save object "powerUp_<type name>".
class PUSave : public core::ISaveObject {
 public:
  int Amount = -1;  // -1: not yet given its first stock
  bool IsUnlocked = false;
  void Write(core::OrderedJson& out) const override {
    out["Amount"] = Amount;
    out["IsUnlocked"] = IsUnlocked;
  }
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override {
    core::ReadMember(in, "Amount", Amount, faults);
    core::ReadMember(in, "IsUnlocked", IsUnlocked, faults);
  }
  void CheckRanges(std::vector<std::string>& faults) override {
    if (Amount != -1) core::ClampMember(Amount, 0, 1'000'000, "Amount", faults);
  }
};

class PUBehavior;

class PUSettings {
 public:
  enum class PurchaseType : int32_t { Currency = 0, RewardedVideo = 1 };

  virtual ~PUSettings() = default;
  virtual void Init() = 0;

  PUType type = PUType::MoreMoves;
  std::shared_ptr<engine::Sprite> icon;
  // Builds the object that carries the power-up's behaviour.
  std::function<engine::GameObject*(engine::GameObject* parent)> behaviorTemplate;
  core::AudioClipToggle customAudioClip;
  int defaultAmount = 0;
  std::string description;
  int requiredLevel = 1;
  bool visualiseActiveState = true;
  engine::Color backgroundColor = engine::Color::White();
  PurchaseType purchaseOption = PurchaseType::Currency;
  meta::CurrencyType currencyType = meta::CurrencyType::Coins;
  int price = 100;
  int purchaseAmount = 1;
  std::string floatingMessage;

  PUType Type() const { return type; }
  const std::shared_ptr<engine::Sprite>& Icon() const { return icon; }
  int DefaultAmount() const { return defaultAmount; }
  const std::string& Description() const { return description; }
  int RequiredLevel() const { return requiredLevel; }
  bool VisualiseActiveState() const { return visualiseActiveState; }
  engine::Color BackgroundColor() const { return backgroundColor; }
  PurchaseType PurchaseOption() const { return purchaseOption; }
  meta::CurrencyType CurrencyType() const { return currencyType; }
  int Price() const { return price; }
  int PurchaseAmount() const { return purchaseAmount; }
  const std::string& FloatingMessage() const { return floatingMessage; }
  PUSave* Save() const { return save_; }
  int Amount() const { return save_ ? save_->Amount : 0; }

  // Binds the stock record; a remote entry turns the power-up into one bought with its currency.
  // The first stock comes from the entry or the authored default; a stock once set is kept.
  void InitialiseSave(const startup::PowerUpsRemoteConfigData::PowerUp* entry);

 private:
  PUSave* save_ = nullptr;
};

class PUCustomSettings : public PUSettings {
 public:
  engine::Color backgroundSolidColor = engine::Color::White();
  void Init() override {}
};

class PUMovesSettings : public PUCustomSettings {
 public:
  int extraTurns = 3;
  int ExtraTurns() const { return extraTurns; }
};

class PUPairSettings : public PUCustomSettings {};

class PUMagnetSettings : public PUCustomSettings {
 public:
  float magnetDuration = 15;
  AttractionSettings attractionSettings{true, 3, {1.5f, 6}};
  float MagnetDuration() const { return magnetDuration; }
  const AttractionSettings& GetAttractionSettings() const { return attractionSettings; }
};

class PUBombsSettings : public PUCustomSettings {
 public:
  int bombsAmount = 3;
  int BombsAmount() const { return bombsAmount; }
};

struct PUDatabase {
  std::vector<std::shared_ptr<PUSettings>> powerUps;  // in button order

  // Reads content/settings/powerups.json; throws ContentError naming the file and field.
  // Icons and behaviour templates are bound by the game (PowerUpArt, PowerUpTemplates).
  static PUDatabase Load(const std::string& relativePath = "settings/powerups.json");
  // The four power-ups with their defaults, for tools and tests.
  static PUDatabase Defaults();
};

// A remote entry the game can use, or the reason it cannot (its field named).
inline constexpr int MAX_REMOTE_COUNT = 1'000'000;
std::optional<std::string> CheckRemoteEntry(const startup::PowerUpsRemoteConfigData::PowerUp& entry);

}  // namespace game
