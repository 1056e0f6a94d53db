#pragma once
// The layouts of the pop-ups around the game: the rewards confirmation, the add-lives panel and
// the two settings pages.
#include "engine/scene/GameObject.h"

namespace ui {

// One preview tile: a card with the reward's picture and its text.
engine::GameObject* RewardTile(engine::GameObject* parent);
// The tile of infinite lives: the heart with an infinity mark.
engine::GameObject* InfiniteLivesTile(engine::GameObject* parent);
void BuildRewardsConfirmation(engine::GameObject* parent);

}  // namespace ui
