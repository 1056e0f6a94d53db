#pragma once
#include <string>

#include "app/GameContent.h"
#include "app/GameScene.h"
#include "app/StartupSettings.h"

namespace app {

struct LoadingOptions {
  StartupSettings settings;
  bool offline = false;    // no check at start, no watch in the game
  bool headless = false;   // checks only when a probe address is given on the command line
  std::string probeUrl;    // from the command line, over the settings
  std::string configUrl;   // from the command line, over the settings
};

// The loading scene: the initializer with the game's modules and consent steps, the loading
// screen, and the game scene registered to load behind it.
void BuildLoadingScene(const LoadingOptions& options, const GameSceneOptions& sceneOptions,
                       std::shared_ptr<const GameContent> content);

}  // namespace app
