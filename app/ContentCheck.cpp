/*
 * Runs the content loaders one after another and gathers their complaints, so a single call can
 * report faults from several of them. LoadGame appends to the list itself, while the others throw
 * or fill a string; an empty list means none complained.
 */
#include "app/ContentCheck.h"

#include "core/audio/SoundSynth.h"
#include "core/tween/TweenSettings.h"
#include "core/util/Curve.h"
#include "engine/scene/Runtime.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/levels/LevelContent.h"

namespace app {

std::vector<std::string> CheckContent() {
  std::vector<std::string> faults;
  game::LevelContent::LoadGame(faults);
  // Each loader has its own try, so one failing does not keep the next from running.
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
  try {
    game::BubbleSettings::Load();
  } catch (const core::ContentError& e) {
    faults.push_back(e.what());
  }
  {
    // The layers are read into a world of their own, gone before the game's runtime starts.
    engine::Runtime scratch;
    std::string err;
    if (!game::PhysicsHelper::Init(&err)) faults.push_back(err);
  }
  return faults;
}

}  // namespace app
