#include "app/GameContent.h"

#include <future>

#include "core/audio/SoundSynth.h"
#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/scene/Runtime.h"
#include "game/art/ComboArt.h"
#include "game/art/FieldArt.h"
#include "game/art/GameArt.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/levels/LevelContent.h"
#include "game/obstacles/ObstacleTemplates.h"

namespace app {

std::shared_ptr<GameContent> GameContent::Load(std::vector<std::string>& faults) {
  size_t before = faults.size();
  if (core::Content::Directory().empty()) {
    faults.push_back(core::Content::NotFoundMessage());
    return nullptr;
  }
  auto c = std::make_shared<GameContent>();
  // The sounds take longest: they are made on workers while the rest is read here.
  auto sounds = std::async(std::launch::async, [] { return core::SoundSynth::LoadClips(); });
  c->levels = game::LevelContent::LoadGame(faults);
  auto read = [&](auto&& load) {
    try {
      load();
    } catch (const core::ContentError& e) {
      faults.push_back(e.what());
    } catch (const std::exception& e) {
      // Readers name their file and field; this is the last line against what slips past them.
      faults.push_back(std::string("content: ") + e.what());
    }
  };
  read([&] { c->clips = sounds.get(); });
  read([&] { c->tween = core::TweenSettings::Load(); });
  read([&] { c->fonts = core::FontSettings::Load(); });
  read([&] { c->bubbles = game::BubbleSettings::Load(); });
  read([&] {
    c->combos = game::ComboDatabase::Load();
    try {
      game::ComboArt::Bind(c->combos);
    } catch (const core::ContentError& e) {
      throw core::ContentError(core::Content::Path("settings/combos.json") + ": " + e.what());
    }
  });
  read([&] { c->obstacles = game::ObstacleSettings::Load(); });
  read([&] { c->startup = StartupSettings::Load(); });
  read([&] { c->powerUps = game::PUDatabase::Load(); });
  read([&] { c->menuGift = meta::MenuGiftSettings::Load(); });
  if (c->levels) game::ObstacleTemplates::CheckTemplateNames(*c->levels, core::Content::Path("levels/database.json"), faults);
  {
    // The layers are read into a world of their own, gone before the game's runtime starts.
    std::unique_ptr<engine::Runtime> scratch;
    if (!engine::Runtime::Exists()) scratch = std::make_unique<engine::Runtime>();
    std::string err;
    if (!game::PhysicsHelper::Init(&err)) faults.push_back(err);
  }
  if (faults.size() > before) return nullptr;
  game::GameArt::BindDatabase(*c->levels);
  game::FieldArt::BindDatabase(*c->levels);
  game::ObstacleTemplates::BindItems(*c->levels, c->obstacles);
  return c;
}

}  // namespace app
