#pragma once
// The layouts of the pop-ups around the game: the rewards confirmation, the add-lives panel and
// the two settings pages.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace ui {

class UISettings;
class UIGameSettings;

// One preview tile: a card with the reward's picture and its text.
engine::GameObject* RewardTile(engine::GameObject* parent);
// The tile of infinite lives: the heart with an infinity mark.
engine::GameObject* InfiniteLivesTile(engine::GameObject* parent);
void BuildRewardsConfirmation(engine::GameObject* parent);
// The settings over the menu: music, sounds, vibration and the links.
UISettings* BuildSettings(engine::GameObject* parent);
// The settings over a level: one switch for all sound, vibration, the links and leaving the level.
UIGameSettings* BuildGameSettings(engine::GameObject* parent);
// A pop-up's button without a sound of its own: its page plays the sound where it should.
engine::Button* PopupButton(engine::GameObject* parent, const std::string& label, engine::Color color, engine::Vec2 size,
                            engine::Vec2 at, float textSize);

}  // namespace ui
