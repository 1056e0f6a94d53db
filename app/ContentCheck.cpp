#include "app/ContentCheck.h"

#include "core/audio/SoundSynth.h"
#include "core/tween/TweenSettings.h"
#include "core/util/Curve.h"
#include "game/levels/LevelContent.h"

namespace app {

std::vector<std::string> CheckContent() {
  std::vector<std::string> faults;
  game::LevelContent::LoadGame(faults);
  try {
    core::SoundSynth::LoadClips();
  } catch (const core::ContentError& e) {
    faults.push_back(e.what());
  }
  try {
    core::TweenSettings::Load();
  } catch (const core::ContentError& e) {
    faults.push_back(e.what());
  }
  return faults;
}

}  // namespace app
