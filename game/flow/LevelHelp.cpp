/*
 * Turns repeated losses on one level into a single free hand for the next attempt, with the counts
 * and the spent flags held in the HelpSave entry. OnLost raises a level's count, OnAttempt asks
 * Due and gives the power-up or the moves, and OnWon zeroes both so that a later run of losses can
 * be helped again. Due and Line neither give nor spend anything, so the hand can be described
 * before an attempt takes it.
 */
#include "game/flow/LevelHelp.h"

#include <algorithm>

#include "core/save/SaveController.h"
#include "engine/platform/Language.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelStars.h"
#include "game/powerups/PowerUpController.h"

namespace game {

void HelpSave::Read(const nlohmann::json& in, std::vector<std::string>& faults) {
  ReadLevelList(in, "lossesInARow", 0, kMaxLosses, lossesInARow, faults);
  ReadLevelList(in, "helpSpent", 0, 1, helpSpent, faults);
}

void HelpSave::CheckRanges(std::vector<std::string>& faults) {
  for (size_t i = 0; i < lossesInARow.size(); ++i)
    core::ClampMember(lossesInARow[i], 0, kMaxLosses, ("lossesInARow[" + std::to_string(i) + "]").c_str(), faults);
  for (size_t i = 0; i < helpSpent.size(); ++i)
    core::ClampMember(helpSpent[i], 0, 1, ("helpSpent[" + std::to_string(i) + "]").c_str(), faults);
}

HelpSave* LevelHelp::Save() {
  // Asked each time: a reloaded save replaces its objects.
  return core::SaveController::IsSaveLoaded() ? core::SaveController::GetSaveObject<HelpSave>(kSaveKey) : nullptr;
}

// Grows the list with zeros when the level lies past its end: level 4 on a list of two makes it
// five long. The pointer holds until that list is next resized; null means the index is outside 0
// .. MAX_LEVEL_INDEX.
int32_t* LevelHelp::At(std::vector<int32_t>& list, int levelId) {
  if (levelId < 0 || levelId > GameController::MAX_LEVEL_INDEX) return nullptr;
  if (static_cast<size_t>(levelId) >= list.size()) list.resize(static_cast<size_t>(levelId) + 1, 0);
  return &list[static_cast<size_t>(levelId)];
}

int LevelHelp::LossesInARow(int levelId) {
  HelpSave* s = Save();
  if (!s || levelId < 0 || static_cast<size_t>(levelId) >= s->lossesInARow.size()) return 0;
  return s->lossesInARow[static_cast<size_t>(levelId)];
}

void LevelHelp::SetLossesInARow(int levelId, int losses) {
  HelpSave* s = Save();
  int32_t* at = s ? At(s->lossesInARow, levelId) : nullptr;
  if (!at) return;
  *at = std::clamp(losses, 0, HelpSave::kMaxLosses);
  core::SaveController::MarkAsSaveIsRequired();
}

std::optional<LevelHelp::Hand> LevelHelp::Due(int levelId) {
  HelpSave* s = Save();
  if (!s || LossesInARow(levelId) < kLossesBeforeHelp) return std::nullopt;
  // The count stays at three or more when the helped attempt is lost too, so this flag is what
  // keeps the hand from coming again before a win.
  if (static_cast<size_t>(levelId) < s->helpSpent.size() && s->helpSpent[static_cast<size_t>(levelId)]) return std::nullopt;
  // The hand stays empty when nothing is unlocked. Level indexes start at 0, so index 4 meets a
  // RequiredLevel of 5.
  Hand hand;
  for (PUBehavior* b : PowerUpController::ActivePowerUps())
    if (const PUSettings* p = b->Settings(); p && levelId + 1 >= p->RequiredLevel()) {
      hand.powerUp = p->Type();
      break;
    }
  return hand;
}

std::string LevelHelp::Line(const Hand& hand) {
  if (!hand.powerUp) return engine::Tr("A little help: three more moves this time.");
  const PUBehavior* b = PowerUpController::GetPowerUpBehavior(*hand.powerUp);
  const std::string what = b && b->Settings() ? engine::Tr(b->Settings()->Description()) : "";
  return engine::Format(engine::Tr("A little help, free this time: {0}"), what);
}

void LevelHelp::OnAttempt(int levelId) {
  // Cleared first, so an attempt without a hand does not keep the answer of the one before.
  given_ = false;
  std::optional<Hand> hand = Due(levelId);
  HelpSave* s = Save();
  int32_t* spent = s ? At(s->helpSpent, levelId) : nullptr;
  if (!hand || !spent) return;
  *spent = 1;
  given_ = true;
  if (hand->powerUp) PowerUpController::AddPowerUp(*hand->powerUp, 1);
  else LevelController::AdjustTurnsLimit(kFreeMoves);
  core::SaveController::MarkAsSaveIsRequired();
}

void LevelHelp::OnLost(int levelId) { SetLossesInARow(levelId, LossesInARow(levelId) + 1); }

void LevelHelp::OnWon(int levelId) {
  HelpSave* s = Save();
  if (!s) return;
  if (int32_t* at = At(s->lossesInARow, levelId)) *at = 0;
  if (int32_t* at = At(s->helpSpent, levelId)) *at = 0;
  core::SaveController::MarkAsSaveIsRequired();
}

}  // namespace game
