/*
 * Works out which first-time cards a level calls for and shows them one after another. ForLevel
 * gathers the unseen ones, Show queues them, and Begin puts the front card on screen and marks it
 * in the save. Update runs that card's clock and fade, then removes it and calls Begin for the
 * next, until the empty queue hides the card. Because the mark is written when a card begins, one
 * cut short still counts as shown.
 */
#include "ui/game/IntroCards.h"

#include <algorithm>

#include "core/save/SaveController.h"
#include "core/save/SaveObject.h"
#include "engine/platform/Language.h"
#include "engine/scene/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/CageArt.h"
#include "game/obstacles/ObstacleArt.h"
#include "game/obstacles/ZoneArt.h"
#include "game/powerups/PowerUpController.h"
#include "ui/PlayerNotes.h"
#include "ui/UIController.h"

namespace ui {

namespace {
core::SimpleBoolSave* Mark(const std::string& key) {
  return core::SaveController::GetSaveObject<core::SimpleBoolSave>("Intro_" + key);
}

std::shared_ptr<engine::Sprite> ZonePicture(game::FittedPicture::Kind kind, bool pull = false) {
  return game::ZoneArt::Picture(kind, {1.2f, 1.2f}, pull);
}

// An obstacle or zone kind: its key, picture and texts.
IntroCard Obstacle(const char* key, std::shared_ptr<engine::Sprite> picture, const texts::Intro& t) {
  return {key, std::move(picture), engine::Tr(t.name), engine::Tr(t.line), std::nullopt};
}

// Items without a card of their own give nullopt, which ForLevel's `add` ignores.
std::optional<IntroCard> ForItem(game::Item item) {
  using K = game::FittedPicture::Kind;
  switch (item) {
    case game::Item::BounceZone: return Obstacle("BounceZone", ZonePicture(K::Bounce), texts::kBounceZone);
    case game::Item::CageBehaviour: return Obstacle("Cage", game::CageArt::Front(), texts::kCage);
    case game::Item::IceZone: return Obstacle("IceZone", ZonePicture(K::Ice), texts::kIceZone);
    case game::Item::SpikesZone: return Obstacle("SpikesZone", ZonePicture(K::Spikes), texts::kSpikesZone);
    case game::Item::Teleport: return Obstacle("Teleport", game::ObstacleArt::Portal(), texts::kTeleport);
    case game::Item::Wind: return Obstacle("Wind", ZonePicture(K::Wind), texts::kWind);
    case game::Item::GravityZone: return Obstacle("GravityZone", ZonePicture(K::Gravity), texts::kGravity);
    case game::Item::GravityZoneRound:
      return Obstacle("GravityZoneRound", ZonePicture(K::GravityRound, true), texts::kGravityRound);
  }
  return std::nullopt;
}
}  // namespace

// With no save object the card counts as not shown.
bool IntroCards::WasShown(const std::string& key) {
  core::SimpleBoolSave* mark = Mark(key);
  return mark && mark->value;
}

// `levelId` decides only the power-ups. Obstacles and zones are read from the level
// LevelController holds at the time, so that level must be loaded before the call.
std::vector<IntroCard> IntroCards::ForLevel(int levelId) {
  std::vector<IntroCard> cards;
  auto add = [&](std::optional<IntroCard> c) {
    // Besides cards already seen, repeats within the level are dropped: three ice zones give one
    // card.
    if (!c || WasShown(c->key)) return;
    for (const IntroCard& have : cards)
      if (have.key == c->key) return;
    cards.push_back(std::move(*c));
  };
  // RequiredLevel counts from 1 and levelId from 0: levelId 4 admits power-ups that require level
  // 5 or lower. Those from earlier levels are included, so an unlock whose card was never shown
  // still gets one.
  if (game::PowerUpController* pu = game::PowerUpController::Instance(); pu && pu->database)
    for (const auto& s : pu->database->powerUps)
      if (s && s->RequiredLevel() <= levelId + 1)
        add(IntroCard{std::string("PowerUp_") + game::PUTypeName(s->Type()), s->Icon(),
                      engine::Tr(texts::PowerUpName(s->Type())), engine::Tr(s->Description()), s->Type()});
  if (game::GeneralLevelTarget* t = game::LevelController::GeneralLevelTargets()) {
    if (t->IceBubblesPerLevel() > 0) add(Obstacle("Ice", game::ObstacleArt::IceSprites().back(), texts::kIce));
    if (t->BoxesPerLevel() > 0) add(Obstacle("Crate", game::ObstacleArt::CrateSprites().back(), texts::kCrate));
    if (!t->BombsData().empty()) add(Obstacle("Bomb", engine::Sprite::Whole(game::ObstacleArt::Bomb()), texts::kBomb));
  }
  if (game::Level* level = game::LevelController::Level())
    for (const game::ItemSave& item : level->Items()) add(ForItem(item.type));
  return cards;
}

void IntroCards::Show(std::vector<IntroCard> cards) {
  // Cards replaced before their turn were never marked, so a later ForLevel can offer them again.
  queue_ = std::move(cards);
  Begin();
}

void IntroCards::Clear() {
  queue_.clear();
  if (card) card->SetActive(false);
}

void IntroCards::Begin() {
  // The clock and the turn count restart with each card, so one launch dismisses one card and not
  // the whole queue.
  shownFor_ = 0;
  turnsLeft_ = game::LevelController::TurnsLeft();
  if (queue_.empty()) {
    Clear();
    return;
  }
  const IntroCard& c = queue_.front();
  if (core::SimpleBoolSave* mark = Mark(c.key)) {
    mark->value = true;
    core::SaveController::MarkAsSaveIsRequired();
  }
  // The free use is given only to a player who has none, so an existing stock is not increased.
  if (c.powerUp && game::PowerUpController::Amount(*c.powerUp) == 0) game::PowerUpController::AddPowerUp(*c.powerUp, 1);
  if (picture) picture->sprite = c.picture;
  if (title) title->text = c.title;
  if (line) line->text = c.line;
  if (card) card->SetActive(true);
}

void IntroCards::Update() {
  if (queue_.empty() || !card) return;
  // Its clock stands while the level is paused or a pop-up is over it: nothing goes by unread.
  if (engine::Time::timeScale() == 0 || UIController::IsPopupOnScreen()) return;
  // A press or a launch says the player is playing: the card makes way at once.
  const bool played = engine::Input::PressedThisFrame() || game::LevelController::TurnsLeft() < turnsLeft_;
  // Unscaled time keeps the card's length the same when the game runs slowed or sped up; a full
  // pause has already returned above.
  shownFor_ += engine::Time::unscaledDeltaTime();
  // The smaller of the two ramps is the alpha: 0.5 at 0.15 s, 1 from 0.3 s to 4.2 s, and 0.5 again
  // at 4.35 s.
  float in = std::clamp(shownFor_ / FADE_SECONDS, 0.f, 1.f);
  float out = std::clamp((SHOWN_SECONDS - shownFor_) / FADE_SECONDS, 0.f, 1.f);
  if (auto* group = card->Get<engine::WidgetGroup>()) group->alpha = std::min(in, out);
  // A press or a launch skips the fade-out, and the next card begins in this same frame.
  if (shownFor_ < SHOWN_SECONDS && !played) return;
  // Begin reads the front of the queue, so the finished card has to be gone first.
  queue_.erase(queue_.begin());
  Begin();
}

}  // namespace ui
