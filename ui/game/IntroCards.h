#pragma once
// First-time cards over a level: a power-up that has just unlocked, or an obstacle or zone the
// level brings for the first time, with a picture, a name and one line, each shown once (marked
// in the save). They ask nothing of play and hide none of the field: they show in turn over the
// recipe bar, wait while a pop-up is over the level, fade by themselves and make way for a press
// or a launch, which goes on to the field.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/powerups/PUSettings.h"

namespace ui {

struct IntroCard {
  std::string key;  // marked in the save as "Intro_" + key
  std::shared_ptr<engine::Sprite> picture;
  std::string title, line;
  std::optional<game::PUType> powerUp;  // its first use is free
};

class IntroCards : public engine::Component {
 public:
  static constexpr float SHOWN_SECONDS = 4.5f, FADE_SECONDS = 0.3f;
  engine::GameObject* card = nullptr;  // faded as a group
  engine::Image* picture = nullptr;
  engine::Text* title = nullptr;
  engine::Text* line = nullptr;

  // The cards not shown yet that level `levelId` (from 0) brings: the power-ups unlocked by
  // then, then its obstacles and zones.
  static std::vector<IntroCard> ForLevel(int levelId);
  static bool WasShown(const std::string& key);
  // Shows `cards` in turn, marking each shown as it comes; a new call replaces what is left.
  void Show(std::vector<IntroCard> cards);
  void Clear();
  const IntroCard* Current() const { return queue_.empty() ? nullptr : &queue_.front(); }

 protected:
  void Update() override;

 private:
  void Begin();
  std::vector<IntroCard> queue_;
  float shownFor_ = 0;
  int turnsLeft_ = 0;  // at the card's start: fewer means a launch
};

}  // namespace ui
