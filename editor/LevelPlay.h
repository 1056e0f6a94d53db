#pragma once
// The level being edited, played: the game's content with it as the only level.
#include <memory>

#include "app/GameContent.h"

namespace editor {

// `content` with `level` as its level 1 and no other, the recipe's picture bound as the game
// binds its own levels' pictures.
std::shared_ptr<app::GameContent> WithOnlyLevel(const app::GameContent& content, const game::Level& level);

}  // namespace editor
