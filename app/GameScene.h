#pragma once
#include <string>

#include "app/GameContent.h"
#include "startup/AdsManager.h"
#include "startup/Initializer.h"

namespace drivers {
class AutoplayBot;
}

namespace app {

struct GameSceneOptions {
  int startLevel = -1;    // open straight into this level (0-based)
  bool autoplay = false;  // a bot plays through the pointer
  // Which provider serves each ad type: the authored settings, or the dummy's test screens.
  startup::AdsSettings ads;
  bool replaying = false; // the inputs come from a replay: an autoplay replay has no bot of its own
};

struct GameSceneHandles {
  drivers::AutoplayBot* bot = nullptr;
};

// The services of the game in start-up order; `watchUrl` empty: no in-game connection watch.
std::shared_ptr<startup::ProjectInitSettings> GameModules(const GameContent& content, const std::string& watchUrl);
startup::MonetizationSettings GameMonetization(const GameSceneOptions& options);
// The game's looping music, not yet playing; under `parent` it lives as long as that object.
core::MusicSource* MakeMusic(engine::GameObject* parent);

// The game scene: services (unless the loading scene started them), pages and the controllers, on content read before. False with a reason.
bool BuildGameScene(const GameSceneOptions& options, const GameContent& content, GameSceneHandles& out, std::string* error);

}  // namespace app
