#pragma once
// The power-ups' pictures, painted from code: one icon per power-up, the lock of a button not yet
// unlocked, and the ring its countdown drains.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/StaticState.h"

namespace game {

enum class PUType : int32_t;

class PowerUpArt {
 public:
  static constexpr int kIconSize = 128;
  static std::shared_ptr<engine::Sprite> Icon(PUType type);
  static std::shared_ptr<engine::Sprite> Lock();
  static std::shared_ptr<engine::Sprite> TimerRing();
  // A round badge: the stock count's ground.
  static std::shared_ptr<engine::Sprite> Badge();
  // The buy badge's plus.
  static std::shared_ptr<engine::Sprite> Plus();
  // The film frame of the video offer.
  static std::shared_ptr<engine::Sprite> Video();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace game
