#pragma once
// The layouts of the game's pages: one builder per page, the card pages from one table.
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {
class LevelDatabase;
}

namespace ui {

// The buttons the autoplay bot presses.
struct PageButtons {
  engine::Button* play = nullptr;
  engine::Button* next = nullptr;
  engine::Button* retry = nullptr;
};

// Main menu: lives and coins on top, the title among floating bubbles, and a play button.
engine::Button* BuildMainMenu(engine::GameObject* parent, const game::LevelDatabase& db);
// Game HUD: level and moves on top, the recipe below the field, an exit button.
void BuildGameHud(engine::GameObject* parent);
// Level complete, with the reward line; returns its continue button.
engine::Button* BuildLevelComplete(engine::GameObject* parent);
// Game over; returns its try-again button.
engine::Button* BuildGameOver(engine::GameObject* parent);
// Leaving a level with a life at stake.
void BuildQuitPopUp(engine::GameObject* parent);
// No lives left.
void BuildAddLives(engine::GameObject* parent);

// Every page above, in the order the controller finds them.
PageButtons BuildGamePages(engine::GameObject* parent, const game::LevelDatabase& db);

}  // namespace ui
