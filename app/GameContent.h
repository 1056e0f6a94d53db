#pragma once
// Everything the game reads from content, read once: levels with their pictures bound, the
// synthesised sounds, the fonts, the tween and bubble settings, how the game starts.
#include <memory>
#include <string>
#include <vector>

#include "app/StartupSettings.h"
#include "core/audio/AudioController.h"
#include "core/tween/TweenSettings.h"
#include "core/util/FontSettings.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/combos/ComboDatabase.h"
#include "game/levels/LevelData.h"
#include "game/obstacles/ObstacleSettings.h"
#include "game/powerups/PUSettings.h"
#include "meta/rewards/MenuGift.h"

namespace app {

struct GameContent {
  std::shared_ptr<game::LevelDatabase> levels;
  std::shared_ptr<core::AudioClips> clips;
  core::TweenSettings tween;
  core::FontSettings fonts;
  game::BubbleSettings bubbles;
  game::ComboDatabase combos;
  game::ObstacleSettings obstacles;
  StartupSettings startup;
  game::PUDatabase powerUps;
  meta::MenuGiftSettings menuGift;

  // Every fault is appended with its file and field; none when any file cannot be used.
  // The physics layers are checked too, in a world of their own.
  static std::shared_ptr<GameContent> Load(std::vector<std::string>& faults);
};

}  // namespace app
