/*
 * Loads the collision layers into the physics world, then replaces the default layer indices with
 * those found by name, stopping with a message at the first failure.
 */
#include "game/bubbles/PhysicsHelper.h"

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/physics/Physics.h"

namespace game {

bool PhysicsHelper::Init(std::string* error, const std::string& relativePath) {
  std::string path = core::Content::Path(relativePath);
  std::string text, why;
  try {
    text = core::Content::ReadText(path, core::Content::kSettingsBytes);
    // The parsed result is dropped: this call is here to report malformed JSON, while LoadLayers
    // takes the raw text.
    core::Content::ParseJson(path, text);
  } catch (const core::ContentError& e) {
    if (error) *error = e.what();
    return false;
  }
  engine::PhysicsWorld& w = engine::PhysicsWorld::Get();
  if (!w.LoadLayers(text, &why)) {
    if (error) *error = path + ": " + (why.empty() ? "invalid" : why);
    return false;
  }
  struct Entry {
    int* slot;
    const char* name;
  };
  // Slots are filled as the loop goes. If "Wall" is missing, the five before it already hold their
  // new indices when false is returned.
  for (Entry e : {Entry{&LAYER_DEFAULT, "Default"}, {&LAYER_PLAYER, "Player"}, {&LAYER_BUBBLE, "Bubble"},
                  {&LAYER_BUBBLE_ACTIVE, "BubbleActive"}, {&LAYER_BUBBLE_MERGING, "BubbleMerging"},
                  {&LAYER_WALL, "Wall"}, {&LAYER_MAGNET, "Magnet"}, {&LAYER_CAGE_WINGS, "CageWings"}}) {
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
