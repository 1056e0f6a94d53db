#pragma once
// The short notes the game says back to the player, their texts written in one place, shown
// by the game's one notice service.
#include <string>

namespace engine {
class Button;
}

namespace ui {

namespace texts {
inline constexpr const char* kNotEnoughCoins = "Not enough coins";
inline constexpr const char* kSoundOff = "Sound off";
inline constexpr const char* kSoundOn = "Sound on";
// A locked level on the map names the one to finish first (levels counted from 1).
inline std::string FinishLevelFirst(int levelNumber) { return "Finish level " + std::to_string(levelNumber) + " first"; }
}  // namespace texts

inline constexpr float kNoteSeconds = 1.6f;  // then it fades
void ShowNote(const std::string& text);
// Makes a tap on `button` while it is inert (too few coins) say so.
void ExplainInertTaps(engine::Button* button);

}  // namespace ui
