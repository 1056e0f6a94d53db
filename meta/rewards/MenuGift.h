#pragma once
// The free gift on the main menu: coins and power-ups, to be claimed again every few hours.
// How often and what it holds are content (settings/rewards.json).
#include <memory>
#include <string>
#include <vector>

#include "game/powerups/PUSettings.h"
#include "meta/rewards/Reward.h"

namespace meta {

struct MenuGiftSettings {
  struct PowerUp {
    game::PUType type = game::PUType::MoreMoves;
    int amount = 1;
  };
  static constexpr const char* SAVE_ID = "menuGift";  // the timer's save: "TimerProduct_menuGift"
  int everyMinutes = 240;
  int coins = 50;
  std::vector<PowerUp> powerUps{{}};

  // Throws ContentError naming the file and the field.
  static MenuGiftSettings Load(const std::string& relativePath = "settings/rewards.json");
  // The coins, then the power-ups.
  std::shared_ptr<RewardsSet> MakeSet() const;
};

}  // namespace meta
