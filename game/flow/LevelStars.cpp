/*
 * Keeps the best star count of each level in the save and the last win's stars in memory. Record
 * updates both, while Best and Total read the saved list and answer 0 when no save is loaded.
 * ReadLevelList is the shared reader for lists by level, and HelpSave reads its two lists through
 * it as well.
 */
#include "game/flow/LevelStars.h"

#include <algorithm>
#include <numeric>

#include "core/save/SaveController.h"
#include "game/flow/GameController.h"

namespace game {

void ReadLevelList(const nlohmann::json& in, const char* key, int lo, int hi, std::vector<int32_t>& out,
                   std::vector<std::string>& faults) {
  auto it = in.find(key);
  // A missing key is no fault and leaves `out` as it was. A value that is no list, or one with
  // more entries than there are level indexes, is named and dropped whole.
  if (it == in.end()) return;
  if (!it->is_array() || it->size() > static_cast<size_t>(GameController::MAX_LEVEL_INDEX) + 1) {
    faults.push_back(std::string(key) + " " + core::Quote(*it) + " is not a list by level");
    return;
  }
  out.assign(it->size(), 0);
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& v = (*it)[i];
    // One step outside the range is kept so that CheckRanges still sees the value as wrong: with 0
    // .. 3 stars, a 9 becomes 4.
    if (v.is_number_integer()) out[i] = static_cast<int32_t>(std::clamp<int64_t>(v.get<int64_t>(), lo - 1, hi + 1));
    else faults.push_back(std::string(key) + "[" + std::to_string(i) + "] " + core::Quote(v) + " is not a whole number");
  }
}

void StarsSave::Read(const nlohmann::json& in, std::vector<std::string>& faults) {
  ReadLevelList(in, "best", 0, kMaxStars, best, faults);
}

void StarsSave::CheckRanges(std::vector<std::string>& faults) {
  for (size_t i = 0; i < best.size(); ++i) {
    std::string name = "best[" + std::to_string(i) + "]";
    core::ClampMember(best[i], 0, kMaxStars, name.c_str(), faults);
  }
}

StarsSave* LevelStars::Save() {
  // Asked each time: a reloaded save replaces its objects.
  return core::SaveController::IsSaveLoaded() ? core::SaveController::GetSaveObject<StarsSave>(kSaveKey) : nullptr;
}

int LevelStars::Best(int levelId) {
  StarsSave* s = Save();
  if (!s || levelId < 0 || static_cast<size_t>(levelId) >= s->best.size()) return 0;
  return s->best[static_cast<size_t>(levelId)];
}

int LevelStars::Total() {
  StarsSave* s = Save();
  return s ? std::accumulate(s->best.begin(), s->best.end(), 0) : 0;
}

void LevelStars::Record(int levelId, int stars) {
  // Set before the save is asked for, so LastWin answers even when nothing can be stored.
  lastWin_ = std::clamp(stars, 0, StarsSave::kMaxStars);
  StarsSave* s = Save();
  if (!s || levelId < 0 || levelId > GameController::MAX_LEVEL_INDEX) return;
  if (static_cast<size_t>(levelId) >= s->best.size()) s->best.resize(static_cast<size_t>(levelId) + 1, 0);
  int32_t& best = s->best[static_cast<size_t>(levelId)];
  if (lastWin_ > best) {
    best = lastWin_;
    core::SaveController::MarkAsSaveIsRequired();
  }
}

}  // namespace game
