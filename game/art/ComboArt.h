#pragma once
// The pictures of the combos: the outlined combo text, the blast with its shock ring, and the
// golden launch, projectile and hit of a stage raise. Each is a template bound by name.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/StaticState.h"
#include "game/combos/ComboDatabase.h"

namespace game {

class ComboArt {
 public:
  // Gives every template of the database its builder, by the name the content gives it.
  // Throws ContentError naming the field when a name is not one of ours.
  static void Bind(ComboDatabase& db);
  static std::shared_ptr<engine::Sprite> ShockRing();
  static std::shared_ptr<engine::Sprite> Flash();
  static std::shared_ptr<engine::Sprite> Star();
  static std::shared_ptr<engine::Sprite> Orb();
  static std::shared_ptr<engine::Sprite> RaiseMark();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace game
