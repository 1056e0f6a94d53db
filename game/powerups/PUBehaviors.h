#pragma once
// The four power-ups: extra moves, a ready pair, the magnet and the bomb volley.
#include <memory>
#include <optional>
#include <vector>

#include "core/tween/TweenCase.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/powerups/PUBehavior.h"

namespace game {

// Raises the level's turn limit; never busy.
class PUMovesBehavior : public PUBehavior {
 public:
  void Init() override;
  bool Activate() override;
  std::string GetFloatingMessage() const override;
  int ExtraTurnsAmount() const { return extraTurnsAmount_; }

 private:
  int extraTurnsAmount_ = 0;
};

// Merges two bubbles that serve an open recipe line; busy for its 0.3 s animation.
class PUPairBehavior : public PUBehavior {
 public:
  static constexpr const char* NO_PAIR_MESSAGE = "ONE OF THE ELEMENTS ISN'T AVAILABLE!";
  static constexpr float ANIMATION_DURATION = 0.3f;
  void Init() override {}
  bool Activate() override;
  void ResetBehavior() override;
  // For each open line in random order, the stage just below it, then lower stages.
  static std::optional<BubblesPair> GetRandomPair();

 private:
  core::TweenCollectionHandle tweenCaseCollection_;
};

// Strengthens the pull between like bubbles for `magnetDuration` seconds.
class PUMagnetBehavior : public PUBehavior {
 public:
  void Init() override;
  bool Activate() override;
  std::shared_ptr<PUTimer> GetTimer() const override { return timer_; }
  void ResetBehavior() override;

 private:
  void End();
  PUMagnetSettings* powerUpMagnetSettings_ = nullptr;
  std::shared_ptr<PUTimer> timer_;
};

// Drops self-igniting bombs at free places, one every 0.2 s; busy for 2 s.
class PUBombsBehavior : public PUBehavior {
 public:
  static constexpr float BOMB_INTERVAL = 0.2f, IGNITION_DELAY = 0.15f, BUSY_DURATION = 2, FUSE_MULTIPLIER = 0.8f;
  void Init() override;
  bool Activate() override;
  void ResetBehavior() override;

 private:
  void PlaceBomb(size_t index);
  PUBombsSettings* bombsSettings_ = nullptr;
  std::vector<core::TweenHandle> bombDelaysCases_;
  std::vector<engine::Vec3> usedPositions_;
  core::TweenHandle disableTweenCase_;
};

}  // namespace game
