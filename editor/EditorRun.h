#pragma once
// `brewpop --edit FILE`: the level editor's run, from the command line to the window's close.
#include "app/CommandLine.h"
#include "game/levels/LevelData.h"

namespace editor {

// 0 on a normal end, 1 when the content or the level file cannot be used or no window opens.
int RunEditor(const app::Options& options);

// A level to start from when the file does not exist yet: an empty field and no recipe.
game::Level NewLevel();

}  // namespace editor
