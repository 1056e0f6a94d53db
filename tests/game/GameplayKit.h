#pragma once
// What every gameplay suite starts and stops: the game's easings, its physics layers without
// gravity, and the bubble settings installed as the controls and physics data.
#include <gtest/gtest.h>

#include "core/tween/Tween.h"
#include "core/tween/TweenSettings.h"
#include "engine/physics/Physics.h"
#include "game/art/GameArt.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"

namespace gameplaykit {

inline void Start(game::BubbleSettings& settings) {
  core::TweenSettings::Load().Apply();
  std::string err;
  ASSERT_TRUE(game::PhysicsHelper::Init(&err)) << err;
  engine::PhysicsWorld::Get().settings.gravity = {0, 0};
  settings = game::BubbleSettings::Load();
  settings.controls.Init();
  settings.physics.Init();
}

}  // namespace gameplaykit
