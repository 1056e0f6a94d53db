#pragma once
// The short notes the game says back to the player, their texts written in one place, shown
// by the game's one notice service.
#include <string>

#include "engine/platform/Language.h"
#include "game/powerups/PUSettings.h"

namespace engine {
class Button;
}

namespace ui {

namespace texts {
inline constexpr const char* kNotEnoughCoins = engine::N_("Not enough coins");
inline constexpr const char* kSoundOff = engine::N_("Sound off");
inline constexpr const char* kSoundOn = engine::N_("Sound on");
// The first level's tutorial line, above the field while the hand shows the shot.
inline constexpr const char* kPullBackAndFlick = engine::N_("Pull back and let go to flick");
// The first-time cards of the obstacles and zones: a name and one line each.
struct Intro {
  const char* name;
  const char* line;
};
inline constexpr Intro kIce{engine::N_("Ice"), engine::N_("A frozen bubble: strike it until the ice breaks.")};
inline constexpr Intro kCrate{engine::N_("Crate"), engine::N_("A boxed bubble: strike the crate to break it open.")};
inline constexpr Intro kBomb{engine::N_("Bomb"), engine::N_("Hit it hard to light it: the blast throws bubbles and cracks ice.")};
inline constexpr Intro kCage{engine::N_("Cage"), engine::N_("It swallows a bubble and flies off: hit it to get the bubble back.")};
inline constexpr Intro kTeleport{engine::N_("Portals"), engine::N_("A bubble that rolls in comes out of the other portal.")};
inline constexpr Intro kWind{engine::N_("Wind"), engine::N_("Pushes every bubble inside it along.")};
inline constexpr Intro kGravity{engine::N_("Gravity"), engine::N_("Draws every bubble inside it one way.")};
inline constexpr Intro kGravityRound{engine::N_("Whirl"), engine::N_("Draws bubbles to its centre or throws them out.")};
inline constexpr Intro kBounceZone{engine::N_("Bounce pad"), engine::N_("A bubble that hits it is kicked away.")};
inline constexpr Intro kIceZone{engine::N_("Frost"), engine::N_("A bubble that touches it freezes.")};
inline constexpr Intro kSpikesZone{engine::N_("Spikes"), engine::N_("A bubble that touches them pops.")};
// The power-ups' names on their first-time cards.
inline const char* PowerUpName(game::PUType type) {
  switch (type) {
    case game::PUType::MoreMoves: return engine::N_("Extra moves");
    case game::PUType::OnePair: return engine::N_("Ready pair");
    case game::PUType::Magnet: return engine::N_("Magnet");
    case game::PUType::Bombs: return engine::N_("Bomb volley");
  }
  return "";
}
// A locked level on the map names the one to finish first (levels counted from 1).
inline std::string FinishLevelFirst(int levelNumber) { return engine::Format(engine::Tr("Finish level {0} first"), levelNumber); }
}  // namespace texts

inline constexpr float kNoteSeconds = 1.6f;  // then it fades
void ShowNote(const std::string& text);
// Makes a tap on `button` while it is inert (too few coins) say so.
void ExplainInertTaps(engine::Button* button);

}  // namespace ui
