#pragma once
// The layouts of the game's pages: one builder per page, the card pages from one table.
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace meta {
class TimerRewardsHolder;
}

namespace ui {

// The buttons the autoplay bot presses.
struct PageButtons {
  engine::Button* play = nullptr;       // the menu's tap to play
  engine::Button* levelPlay = nullptr;  // the level pop-up's Play
  engine::Button* next = nullptr;
  engine::Button* completeMenu = nullptr;  // back to the map from a won level
  engine::Button* retry = nullptr;
};

// Main menu over the map: lives, coins and settings on top, the level to play at the bottom.
engine::Button* BuildMainMenu(engine::GameObject* parent);
// The free gift under the menu's settings: its box on a pill that reads FREE or the time left,
// the pill's top right corner at `topRight` from the parent's. Its set and timer come from content.
meta::TimerRewardsHolder* BuildMenuGift(engine::GameObject* parent, engine::Vec2 topRight);
// The level pop-up; returns its Play button.
engine::Button* BuildLevelPopUp(engine::GameObject* parent);
// Game HUD: level and moves on top, the recipe below the field, an exit button.
void BuildGameHud(engine::GameObject* parent);
// Game over; returns its try-again button.
engine::Button* BuildGameOver(engine::GameObject* parent);
// Leaving a level with a life at stake.
void BuildQuitPopUp(engine::GameObject* parent);
// No lives left.
void BuildAddLives(engine::GameObject* parent);

// Every page above, in the order the controller finds them.
PageButtons BuildGamePages(engine::GameObject* parent);

}  // namespace ui
