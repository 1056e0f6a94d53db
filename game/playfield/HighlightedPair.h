#pragma once
// The idle hint: after a while without a move, the closest identical pair on the field is marked
// by an effect that follows both bubbles until the next press or the clear.
#include <cstdint>

#include "core/particles/ParticlesController.h"
#include "core/tween/TweenCase.h"
#include "engine/scene/Object.h"

namespace game {

class BubbleBehavior;
class LevelBehavior;

class HighlightedPair {
 public:
  static constexpr const char* PARTICLE_NAME = "Tutorial Highlight";
  static constexpr float HIGHLIGHT_DELAY = 10.0f;
  static int32_t ParticleHash();

  explicit HighlightedPair(LevelBehavior* field);
  HighlightedPair(const HighlightedPair&) = delete;
  HighlightedPair& operator=(const HighlightedPair&) = delete;
  ~HighlightedPair();

  // Arms the hint; a mark already shown stays until the delay fires.
  void ActivateWithDelay(float delay);
  void StopDelay();
  void ActivateIfPairExists();
  void Activate(BubbleBehavior* first, BubbleBehavior* second);
  void Disable();
  // A marked bubble that was caged, frozen or boxed is no pair any more: the mark goes.
  void Forget(BubbleBehavior* bubble);

  bool IsActive() const { return isActive_; }
  bool IsPending() const;
  BubbleBehavior* Bubble1() const;
  BubbleBehavior* Bubble2() const;
  const core::ParticleCaseHandle& FirstParticleCase() const { return firstParticleCase_; }
  const core::ParticleCaseHandle& SecondParticleCase() const { return secondParticleCase_; }

 private:
  engine::Handle<LevelBehavior> field_;
  bool isActive_ = false;
  core::ParticleCaseHandle firstParticleCase_, secondParticleCase_;
  engine::Handle<BubbleBehavior> bubble1_, bubble2_;
  core::TweenHandle delayTweenCase_;
};

}  // namespace game
