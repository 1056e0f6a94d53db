#pragma once
// The physics layers and tags the game uses, looked up by name once.
#include <string>

namespace game {

class PhysicsHelper {
 public:
  static inline int LAYER_DEFAULT = 0, LAYER_PLAYER = 1, LAYER_BUBBLE = 2, LAYER_BUBBLE_ACTIVE = 3,
                    LAYER_BUBBLE_MERGING = 4, LAYER_WALL = 5, LAYER_MAGNET = 6, LAYER_CAGE_WINGS = 8;
  static constexpr const char* TAG_PLAYER = "Player";
  static constexpr const char* TAG_BUBBLE = "Bubble";
  // Reads the layers and their collision matrix from content and looks the indices up.
  // False with a message naming the file when the content cannot be used.
  static bool Init(std::string* error = nullptr, const std::string& relativePath = "settings/physics.json");
};

}  // namespace game
