/*
 * Builds separate content for a trial play, leaving the given content's level list and the edited
 * level unchanged.
 */
#include "editor/LevelPlay.h"

#include "game/art/GameArt.h"

namespace editor {

std::shared_ptr<app::GameContent> WithOnlyLevel(const app::GameContent& content, const game::Level& level) {
  auto c = std::make_shared<app::GameContent>(content);
  // The copied content still points at the original database, so that is copied too before its
  // levels are replaced.
  auto db = std::make_shared<game::LevelDatabase>(*content.levels);
  auto l = std::make_shared<game::Level>(level);
  auto& recipe = l->requirements.recipe;
  recipe.ResultPreview = recipe.resultPreviewName.empty() ? nullptr : game::GameArt::IconByName(recipe.resultPreviewName);
  db->levels = {l};
  c->levels = db;
  return c;
}

}  // namespace editor
