// libFuzzer target: any text in the place of one settings file is read, or refused with a
// ContentError naming the file, never a crash, a leak, undefined behaviour or another exception.
// Built once per file: FUZZ_SETTINGS names it, relative to the content directory.
#include <string>

#include "app/StartupSettings.h"
#include "core/audio/SoundSynth.h"
#include "core/tween/TweenSettings.h"
#include "core/util/Content.h"
#include "core/util/Curve.h"  // ContentError
#include "core/util/FontSettings.h"
#include "engine/platform/Log.h"
#include "engine/scene/Runtime.h"
#include "game/art/ComboArt.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/combos/ComboDatabase.h"
#include "game/obstacles/ObstacleSettings.h"
#include "game/powerups/PUSettings.h"
#include "tests/fuzz/FuzzDir.h"

namespace {
const std::string kFile = FUZZ_SETTINGS;
std::string g_dir;

// The reader of kFile, as the game calls it.
void Read() {
  if (kFile == "audio/sounds.json") (void)core::SoundSynth::LoadClips();
  else if (kFile == "settings/tween.json") (void)core::TweenSettings::Load();
  else if (kFile == "settings/fonts.json") (void)core::FontSettings::Load();
  else if (kFile == "settings/bubbles.json") (void)game::BubbleSettings::Load();
  else if (kFile == "settings/combos.json") {
    auto db = game::ComboDatabase::Load();
    try {
      game::ComboArt::Bind(db);
    } catch (const core::ContentError& e) {  // as the game names the file of a template's name
      throw core::ContentError(kFile + ": " + e.what());
    }
  } else if (kFile == "settings/obstacles.json") (void)game::ObstacleSettings::Load();
  else if (kFile == "settings/startup.json") (void)app::StartupSettings::Load();
  else if (kFile == "settings/powerups.json") (void)game::PUDatabase::Load();
  else if (kFile == "settings/physics.json") {
    engine::Runtime scratch;  // the layers are read into a world of their own
    std::string error;
    if (!game::PhysicsHelper::Init(&error) && error.find(kFile) == std::string::npos) __builtin_trap();
  } else {
    __builtin_trap();  // a file this target does not know
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  g_dir = fuzz::CopyToTemp(fuzz::Source("content"), "settings");
  core::Content::SetDirectory(g_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Replaced replaced(g_dir + "/" + kFile, data, size);
  try {
    Read();
  } catch (const core::ContentError& e) {
    // Refused: the message names the file.
    if (std::string(e.what()).find(kFile) == std::string::npos) __builtin_trap();
  }
  return 0;
}
