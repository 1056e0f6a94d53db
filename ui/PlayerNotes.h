#pragma once
// The short notes the game says back to the player, their texts written in one place, shown
// by the game's one notice service.
#include <string>

#include "engine/platform/Language.h"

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
// A locked level on the map names the one to finish first (levels counted from 1).
inline std::string FinishLevelFirst(int levelNumber) { return engine::Format(engine::Tr("Finish level {0} first"), levelNumber); }
}  // namespace texts

inline constexpr float kNoteSeconds = 1.6f;  // then it fades
void ShowNote(const std::string& text);
// Makes a tap on `button` while it is inert (too few coins) say so.
void ExplainInertTaps(engine::Button* button);

}  // namespace ui
