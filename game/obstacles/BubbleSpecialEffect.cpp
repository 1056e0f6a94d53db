/*
 * Builds a template's copy on a bubble, centres it there and ties the two together, and passes an
 * effect's wish to come off on to the bubble that wears it.
 */
#include "game/obstacles/BubbleSpecialEffect.h"

#include "engine/platform/Log.h"
#include "game/bubbles/BubbleBehavior.h"

namespace game {

BubbleBehavior* BubbleSpecialEffect::LinkedBubble() const { return linkedBubble.Get(); }

void BubbleSpecialEffect::DisableEffect() {
  if (BubbleBehavior* b = linkedBubble.Get()) b->DisableEffect();
}

BubbleSpecialEffect* SpecialEffectTemplate::ApplyEffect(BubbleBehavior* bubble) const {
  if (!bubble || !build) return nullptr;
  engine::GameObject* copy = build(&bubble->gameObject(), *this);
  if (!copy) return nullptr;
  copy->transform().SetParent(&bubble->gameObject(), false);
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalRotation(engine::Quat::Identity());
  copy->transform().SetLocalScale({1, 1, 1});
  auto* effect = copy->Get<BubbleSpecialEffect>();
  if (!effect) {
    engine::Log::Error("[Special Effect]: template '" + name + "' has no effect component");
    engine::Destroy(copy);
    return nullptr;
  }
  // The link is set before the bubble is told, so whatever the effect does in response can already
  // reach its bubble.
  effect->linkedBubble = bubble;
  bubble->ApplyEffect(effect);
  return effect;
}

}  // namespace game
