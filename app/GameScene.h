#pragma once
#include <string>

#include "app/GameContent.h"

namespace game {
class AutoplayBot;
}

namespace app {

struct GameSceneOptions {
  int startLevel = -1;    // open straight into this level (0-based)
  bool autoplay = false;  // a bot plays through the pointer
};

struct GameSceneHandles {
  game::AutoplayBot* bot = nullptr;
};

// The game scene: services, pages and the controllers, on content read before. False with a reason.
bool BuildGameScene(const GameSceneOptions& options, const GameContent& content, GameSceneHandles& out, std::string* error);
// Tears down the static services of the scene (the runtime owns the objects).
void UnloadGameScene();

}  // namespace app
