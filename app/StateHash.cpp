/*
 * Folds the game's state into one 64-bit FNV-1a hash, fed value by value through a single local
 * Hasher. The field goes in first if there is one, then the level's turns and targets, then
 * progress, lives and coins. Order counts: the same bubbles listed in another order give another
 * number. StateHashText prints the result as text.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <cstring>

#include "engine/physics/Physics.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "game/playfield/RequirementBehavior.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"

namespace app {

namespace {
struct Hasher {
  uint64_t h = 0xcbf29ce484222325ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    // Exclusive or first, then multiply; the unsigned product wraps at 64 bits, which the hash
    // relies on.
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  }
  // Floats by their bits: a run that repeats gives the very same values, not nearly the same.
  void Float(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
};
}  // namespace

uint64_t StateHash() {
  Hasher h;
  if (game::LevelBehavior* field = game::LevelController::LevelBehavior()) {
    auto bubbles = field->GetBubbles();
    // With the count in front, an empty field still feeds a 0, while no field feeds nothing.
    h.Int(static_cast<int64_t>(bubbles.size()));
    for (game::BubbleBehavior* b : bubbles) {
      engine::Vec3 p = b->transform().position();
      h.Float(p.x);
      h.Float(p.y);
      if (engine::Body* rb = b->RB()) {
        h.Float(rb->velocity().x);
        h.Float(rb->velocity().y);
        h.Float(rb->angularVelocity());
      }
      h.Int(static_cast<int64_t>(b->Data().branch));
      h.Int(b->Data().stageId);
    }
    for (game::RequirementBehavior* r : field->GetRequirements()) h.Int(r->IsDone() ? 1 : 0);
  }
  h.Int(game::LevelController::IsLevelRunning() ? 1 : 0);
  h.Int(game::LevelController::Turn());
  h.Int(game::LevelController::TurnsLimit());
  for (const game::Requirement& r : game::LevelController::CurrentTarget()) {
    h.Int(static_cast<int64_t>(r.branch));
    h.Int(r.stageId);
    h.Int(r.amount);
  }
  h.Int(game::GameController::LevelID());
  h.Int(game::LevelController::MaxLevelReached());
  h.Int(meta::LivesSystem::Lives());
  // -1 tells a currency system that is not initialized from a balance of 0.
  h.Int(meta::CurrencyController::IsInitialized() ? meta::CurrencyController::Get(meta::CurrencyType::Coins) : -1);
  return h.h;
}

std::string StateHashText() {
  // Sixteen digits and the terminating zero; shorter values are padded with zeros on the left.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(StateHash()));
  return buf;
}

}  // namespace app
