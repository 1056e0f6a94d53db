#pragma once
// The game's small pictures drawn in code: the coin and the heart.
#include <memory>

#include "engine/render/Texture.h"

namespace ui {

// The coin, also registered for texts as <sprite name=Coins>.
std::shared_ptr<engine::Sprite> CoinSprite();
void RegisterTextSprites();
std::shared_ptr<engine::Sprite> HeartSprite();

}  // namespace ui
