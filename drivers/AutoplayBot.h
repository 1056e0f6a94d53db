#pragma once
// A player made of code: it touches, drags and releases like a person, aiming a bubble at a
// twin that serves the recipe, and presses the pages' buttons to go on.
#include <deque>
#include <functional>

#include "engine/input/Input.h"
#include "engine/platform/Random.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game {
class BubbleBehavior;
}

namespace drivers {

class AutoplayBot : public engine::Component {
 public:
  // Perfect: the best useful pair, aimed true. Casual: plays like a person, its aim and pull
  // a little off and now and then a pair that does nothing for the recipe.
  enum class Skill { Perfect, Casual };
  Skill skill = Skill::Perfect;
  float casualAimDegrees = 13;     // spread of the casual aim (standard deviation)
  float casualPullSpread = 0.45f;  // the casual pull is off by up to this share
  float casualIdleShare = 0.3f;    // how often it takes any pair of a family, even of two stages
  float casualPlanShare = 0.35f;   // how often it thinks of going round a wall in the way
  // The buttons it presses on the pages; any may be missing.
  engine::Button* playButton = nullptr;       // the menu's tap to play, when the level is off the map's screen
  engine::Button* levelPlayButton = nullptr;  // the level pop-up's Play
  engine::Button* continueButton = nullptr;
  engine::Button* completeMenuButton = nullptr;  // back to the map after a win
  int backToMapEvery = 2;                        // wins between two trips through the map; 0: never
  engine::Button* tryAgainButton = nullptr;
  bool pressPageButtons = true;
  // The first attempt at this level index is given away, its turns spent against the walls, so a
  // run shows the game-over page and the try again; -1: none.
  int giveAwayLevel = -1;
  float settleSpeed = 0.25f;  // the field counts as settled below this speed
  // With the last turn made and the loss pending, the bot presses the extra-moves button when it can;
  // a casual bot with nothing to play also reaches for another power-up it has.
  bool usePowerUps = false;

  int Shots() const { return shots_; }
  int PowerUpsUsed() const { return powerUpsUsed_; }
  // Chooses a shot now: the bubble to pull and the world point to release at. False when none.
  bool ChooseShot(game::BubbleBehavior*& bubble, engine::Vec3& release) const;
  // A shot that serves nothing: a free bubble sent out against the nearest wall.
  bool ChooseWastedShot(game::BubbleBehavior*& bubble, engine::Vec3& release) const;
  // As the bot's skill plays it: the casual player's choice and hand are noisy.
  bool ChooseSkilledShot(game::BubbleBehavior*& bubble, engine::Vec3& release) const;

 protected:
  void Update() override;

 private:
  void Queue(engine::PointerEvent::Type type, engine::Vec2 screen, int waitFrames);
  void PressButton(engine::Button* b);
  void Tap(engine::Vec2 screen);
  // Taps the next level's button on the map; false when it is not on screen.
  bool TapLevelOnMap();
  bool FieldSettled() const;
  // Presses the extra-moves button when the level would otherwise be lost; false when it cannot.
  bool SaveTheLevel();

  // The first power-up in stock and unlocked of the ready pair, the magnet and the bombs; false when none.
  bool UseAPowerUp();
  bool ChooseAmong(bool anyPair, bool planRound, game::BubbleBehavior*& bubble, engine::Vec3& release) const;
  struct Step {
    engine::PointerEvent::Type type;
    engine::Vec2 at;
    int wait;
  };
  std::deque<Step> steps_;
  // Its own draws: a replay of its play, made without it, leaves the game's sequence untouched.
  mutable engine::RandomStream random_{engine::Random::State() ^ 0xB07B07B07B07B07Bull};
  const game::BubbleBehavior* lastShooter_ = nullptr;  // compared, never followed
  engine::Vec2 lastFrom_;
  int cooldown_ = 30, shots_ = 0, pageWait_ = 0, wins_ = 0, powerUpsUsed_ = 0;
  bool gaveAway_ = false;
};

}  // namespace drivers
