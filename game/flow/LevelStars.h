#pragma once
// The stars a win earns and the best of each level, kept in a save entry of its own: a save from
// before stars has no entry and reads as no stars anywhere.
#include <vector>

#include "core/save/SaveObject.h"
#include "engine/scene/StaticState.h"

namespace game {

// Reads the member `key` of `in`, a list of whole numbers by level index, into `out`, each cut to
// [lo - 1, hi + 1] for CheckRanges to name; a damaged item reads as 0 and is named.
void ReadLevelList(const nlohmann::json& in, const char* key, int lo, int hi, std::vector<int32_t>& out,
                   std::vector<std::string>& faults);

class StarsSave : public core::ISaveObject {
 public:
  static constexpr int kMaxStars = 3;
  std::vector<int32_t> best;  // by level index
  void Write(core::OrderedJson& out) const override { out["best"] = best; }
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override;
  void CheckRanges(std::vector<std::string>& faults) override;
};

class LevelStars {
 public:
  static constexpr const char* kSaveKey = "levelStars";
  static int Best(int levelId);
  static int Total();
  // Keeps the better of the stored best and `stars`, and remembers `stars` as the last win's.
  static void Record(int levelId, int stars);
  static int LastWin() { return lastWin_; }
  static void UnloadStatic() { lastWin_ = 0; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static StarsSave* Save();
  static inline int lastWin_ = 0;
};

}  // namespace game
