#include "game/bubbles/PhysicsHelper.h"

#include "core/util/Content.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Files.h"

namespace game {

bool PhysicsHelper::Init(std::string* error, const std::string& relativePath) {
  std::string path = core::Content::Path(relativePath);
  auto text = engine::ReadFile(path);
  std::string why;
  engine::PhysicsWorld& w = engine::PhysicsWorld::Get();
  if (!text) why = "cannot be read";
  else if (!w.LoadLayers(*text, &why)) why = why.empty() ? "invalid" : why;
  if (!why.empty()) {
    if (error) *error = path + ": " + why;
    return false;
  }
  struct Entry {
    int* slot;
    const char* name;
  };
  for (Entry e : {Entry{&LAYER_DEFAULT, "Default"}, {&LAYER_PLAYER, "Player"}, {&LAYER_BUBBLE, "Bubble"},
                  {&LAYER_BUBBLE_ACTIVE, "BubbleActive"}, {&LAYER_BUBBLE_MERGING, "BubbleMerging"},
                  {&LAYER_WALL, "Wall"}, {&LAYER_MAGNET, "Magnet"}}) {
    int l = w.NameToLayer(e.name);
    if (l < 0) {
      if (error) *error = path + ": field 'layers': the layer \"" + e.name + "\" is missing";
      return false;
    }
    *e.slot = l;
  }
  return true;
}

}  // namespace game
