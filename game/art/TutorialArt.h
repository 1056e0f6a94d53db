#pragma once
// The pictures of the helps: the tutorial's hand pointer and the idle hint's ripple.
#include <memory>

#include "core/particles/ParticlesController.h"
#include "engine/render/Texture.h"
#include "engine/scene/StaticState.h"

namespace game {

class TutorialArt {
 public:
  // A white hand with one finger raised, outlined dark; one unit wide at scale 1.
  static std::shared_ptr<engine::Sprite> HandPointer();
  // Where the fingertip lies, in units from the picture's centre (y up).
  static engine::Vec2 FingertipOffset();
  static std::shared_ptr<engine::Sprite> HintRing();
  // The idle hint: a dashed ring that ripples out from the bubble it follows.
  static core::Particle TutorialHighlight();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace game
