#pragma once
// A hand after repeated losses: after three losses in a row on a level the next attempt gets one
// free use of an unlocked power-up (three more moves while none is), once until the level is won.
// The count is kept in a save entry of its own; a save from before it reads as no losses.
#include <optional>
#include <string>
#include <vector>

#include "core/save/SaveObject.h"
#include "engine/scene/StaticState.h"
#include "game/powerups/PUSettings.h"

namespace game {

class HelpSave : public core::ISaveObject {
 public:
  static constexpr int kMaxLosses = 1'000'000;
  std::vector<int32_t> lossesInARow;  // by level index
  std::vector<int32_t> helpSpent;     // by level index: 1 once this run of losses was helped
  void Write(core::OrderedJson& out) const override {
    out["lossesInARow"] = lossesInARow;
    out["helpSpent"] = helpSpent;
  }
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override;
  void CheckRanges(std::vector<std::string>& faults) override;
};

class LevelHelp {
 public:
  static constexpr const char* kSaveKey = "levelHelp";
  static constexpr int kLossesBeforeHelp = 3;
  static constexpr int kFreeMoves = 3;
  struct Hand {
    std::optional<PUType> powerUp;  // none: kFreeMoves more moves
  };
  // The hand the next attempt at `levelId` gets, if one is due; its power-up is the first unlocked
  // one on the bar.
  static std::optional<Hand> Due(int levelId);
  // The pop-up's line for it ("A little help: ...").
  static std::string Line(const Hand& hand);
  // At the start of an attempt, after the level has loaded: gives the hand if one is due.
  static void OnAttempt(int levelId);
  static void OnLost(int levelId);
  static void OnWon(int levelId);
  // Whether the attempt in play was given a hand.
  static bool GivenThisAttempt() { return given_; }
  static int LossesInARow(int levelId);
  // Sets the count, as if the player had lost so often (tools).
  static void SetLossesInARow(int levelId, int losses);
  static void UnloadStatic() { given_ = false; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static HelpSave* Save();
  static int32_t* At(std::vector<int32_t>& list, int levelId);
  static inline bool given_ = false;
};

}  // namespace game
