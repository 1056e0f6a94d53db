#include "drivers/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/WidgetInput.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/ControlsData.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/obstacles/CageBehavior.h"
#include "game/obstacles/TeleportBehavior.h"
#include "game/playfield/LevelBehavior.h"
#include "game/powerups/PUBehavior.h"
#include "game/powerups/PUSettings.h"
#include "game/powerups/PowerUpController.h"
#include "ui/GameScreens.h"
#include "ui/UIController.h"
#include "ui/map/MapBehavior.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/powerups/PUUIController.h"

namespace drivers {

using namespace game;

using engine::Vec2;
using engine::Vec3;

namespace {
Vec2 Screen(Vec3 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {world.x, world.y};
  Vec3 s = cam->WorldToScreen(world);
  return {s.x, s.y};
}
Vec2 XY(Vec3 v) { return {v.x, v.y}; }

// How useful merging two bubbles of this family and stage is for the recipe: higher is better.
int Usefulness(Branch b, int stage) {
  const GeneralLevelTarget* t = LevelController::GeneralLevelTargets();
  if (!t) return 0;
  int best = 0;
  const auto& lines = t->Recipe().Ingridients;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].branch != b || t->GetRequirementsLeftAmount(static_cast<int>(i)) <= 0) continue;
    if (lines[i].stageId > stage) best = std::max(best, 10 + stage);  // climbing towards the wanted stage
  }
  return best;
}
}  // namespace

void AutoplayBot::Queue(engine::PointerEvent::Type type, Vec2 screen, int waitFrames) {
  steps_.push_back({type, screen, waitFrames});
}

void AutoplayBot::PressButton(engine::Button* b) {
  if (!b || !b->gameObject().activeInHierarchy()) return;
  auto* rt = b->gameObject().Get<engine::UIRect>();
  if (!rt) return;
  Tap(rt->ScreenBounds().center());
}

void AutoplayBot::Tap(Vec2 c) {
  Queue(engine::PointerEvent::Type::Down, c, 2);
  Queue(engine::PointerEvent::Type::Up, c, 20);
}

bool AutoplayBot::TapLevelOnMap() {
  ui::MapBehavior* map = ui::MapBehavior::Instance();
  engine::Camera* cam = engine::Camera::main();
  if (!map || !cam || map->IsMoving()) return false;
  ui::MapLevelBehavior* level = map->FindLevel(GameController::LevelID());
  if (!level || !level->button || !level->button->activeInHierarchy()) return false;
  Vec2 at = Screen(level->transform().position());
  // On screen and not under a widget of the menu, or the tap would be the widget's.
  if (at.x < 0 || at.x > cam->pixelWidth() || at.y < 0 || at.y > cam->pixelHeight() || engine::WidgetInput::HitTest(at))
    return false;
  Tap(at);
  return true;
}

bool AutoplayBot::FieldSettled() const {
  LevelBehavior* field = LevelController::LevelBehavior();
  if (!field) return false;
  for (BubbleBehavior* b : field->GetBubbles()) {
    if (b->IsMerging()) return false;
    if (b->RB() && b->RB()->velocity().Length() > settleSpeed) return false;
  }
  return true;
}

namespace {
// Ice and crates are worn down by strikes; a caged bubble is freed by striking its cage.
bool IsObstacle(const BubbleBehavior* b) { return b->SpecialEffect() && !b->IsMerging(); }

// What a shot at `b` must hit first: the cage holding it, or the bubble itself.
const engine::GameObject* Target(const BubbleBehavior* b) {
  const BubbleSpecialEffect* e = b->SpecialEffect();
  if (e && e->EffectType() == BubbleSpecialEffect::Type::Cage)
    if (const CageBehavior* cage = static_cast<const CageSpecialEffect*>(e)->GetCageBehavior()) return &cage->gameObject();
  return &b->gameObject();
}

// A cast that only solid things stop: the zones' areas and a cage's capture area do not stop a shot.
engine::RayHit SolidCast(Vec2 from, float radius, Vec2 dir, float dist, uint32_t mask) {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  bool triggers = world.settings.queriesHitTriggers;
  world.settings.queriesHitTriggers = false;
  auto hit = world.CircleCast(from, radius, dir, dist, mask);
  world.settings.queriesHitTriggers = triggers;
  return hit;
}

bool SolidOverlap(Vec2 at, float radius, uint32_t mask) {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  bool triggers = world.settings.queriesHitTriggers;
  world.settings.queriesHitTriggers = false;
  bool any = world.OverlapCircleAny(at, radius, mask);
  world.settings.queriesHitTriggers = triggers;
  return any;
}

// True when a wall stands within `dist` of `from` along `dir`. Cast from the shooter's own
// centre: walls are never the shooter, and one right beside it counts.
bool WallInTheWay(Vec2 from, Vec2 dir, float dist) {
  auto hit = SolidCast(from, 0.38f, dir, dist, 1u << PhysicsHelper::LAYER_WALL);
  return hit && hit.distance < dist;
}

// True when the first thing a bubble sent from `from` towards `to` would meet is `to`. The cast
// starts just clear of the shooter, so the query never has to touch the world's state.
bool ClearLine(const BubbleBehavior* from, const BubbleBehavior* to) {
  Vec2 pa = XY(from->transform().position()), pb = XY(to->transform().position());
  float dist = (pb - pa).Length();
  // A portal on the way would send the shot elsewhere.
  if (LevelBehavior* field = LevelController::LevelBehavior())
    for (const auto& item : field->ItemObjects()) {
      const TeleportBehavior* t = item ? item->Get<TeleportBehavior>() : nullptr;
      if (!t || !t->Neighbour()) continue;
      Vec2 c = XY(t->teleportPosition());
      // Ice or a crate lying on a portal is struck before the portal can take the shot.
      if (IsObstacle(to) && (c - pb).Length() < 1.f) continue;
      // Only a portal ahead takes the shot: one behind the shooter or past the target does not.
      float along = Vec2::Dot(c - pa, pb - pa) / std::max(dist * dist, 1e-6f);
      if (along <= 0 || along >= 1) continue;
      if ((pa + (pb - pa) * along - c).Length() < 0.7f) return false;
    }
  const float radius = 0.38f, clearance = 0.8f;
  if (dist <= clearance) return true;
  uint32_t mask = (1u << PhysicsHelper::LAYER_BUBBLE) | (1u << PhysicsHelper::LAYER_WALL) | (1u << PhysicsHelper::LAYER_DEFAULT);
  Vec2 dir = (pb - pa) / dist;
  if (WallInTheWay(pa, dir, dist - 0.6f)) return false;
  auto hit = SolidCast(pa + dir * clearance, radius, dir, dist - clearance, mask);
  return hit && hit.collider && &hit.collider->gameObject() == Target(to);
}

// True when a bubble sent from `from` to the free point `to` meets nothing on the way.
bool ClearTo(const BubbleBehavior* from, Vec2 to) {
  Vec2 pa = XY(from->transform().position());
  float dist = (to - pa).Length();
  const float radius = 0.38f, clearance = 0.8f;
  if (dist <= clearance) return true;
  if (LevelBehavior* field = LevelController::LevelBehavior())
    for (const auto& item : field->ItemObjects()) {
      const TeleportBehavior* t = item ? item->Get<TeleportBehavior>() : nullptr;
      if (!t || !t->Neighbour()) continue;
      Vec2 c = XY(t->teleportPosition());
      // Only a portal ahead takes the shot: one behind the shooter or past the target does not.
      float along = Vec2::Dot(c - pa, to - pa) / std::max(dist * dist, 1e-6f);
      if (along <= 0 || along >= 1) continue;
      if ((pa + (to - pa) * along - c).Length() < 0.7f) return false;
    }
  uint32_t mask = (1u << PhysicsHelper::LAYER_BUBBLE) | (1u << PhysicsHelper::LAYER_WALL) | (1u << PhysicsHelper::LAYER_DEFAULT);
  Vec2 dir = (to - pa) / dist;
  if (WallInTheWay(pa, dir, dist)) return false;
  auto hit = SolidCast(pa + dir * clearance, radius, dir, dist - clearance, mask);
  return !hit || !hit.collider;
}

// The way round the walls between two twins: the free point, reachable from `from` in a straight
// line, that lies nearest to `to` as a bubble rolls (around the walls, over a grid). False when no
// such point brings the shooter closer.
bool WayRound(const BubbleBehavior* from, const BubbleBehavior* to, Vec2& point) {
  constexpr float kLeft = -3.05f, kBottom = -4.05f, kStep = 0.2f;
  constexpr int kCols = 31, kRows = 43;
  const uint32_t walls = 1u << PhysicsHelper::LAYER_WALL;
  const uint32_t all = walls | (1u << PhysicsHelper::LAYER_BUBBLE) | (1u << PhysicsHelper::LAYER_DEFAULT);
  auto centre = [&](int c, int r) { return Vec2{kLeft + (c + 0.5f) * kStep, kBottom + (r + 0.5f) * kStep}; };
  auto cellOf = [&](Vec2 p, int& c, int& r) {
    c = std::clamp(static_cast<int>((p.x - kLeft) / kStep), 0, kCols - 1);
    r = std::clamp(static_cast<int>((p.y - kBottom) / kStep), 0, kRows - 1);
  };
  std::vector<int> steps(kCols * kRows, -1);
  std::vector<char> open(kCols * kRows);
  // Portals count as walls here: the way round goes past them, not through them.
  std::vector<Vec2> portals;
  if (LevelBehavior* field = LevelController::LevelBehavior())
    for (const auto& item : field->ItemObjects())
      if (const TeleportBehavior* t = item ? item->Get<TeleportBehavior>() : nullptr; t && t->Neighbour())
        portals.push_back(XY(t->teleportPosition()));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      bool free = !SolidOverlap(centre(c, r), 0.36f, walls);
      for (Vec2 p : portals) free = free && (centre(c, r) - p).Length() >= 0.75f;
      open[static_cast<size_t>(r * kCols + c)] = free;
    }
  Vec2 pa = XY(from->transform().position()), pb = XY(to->transform().position());
  int c0, r0, cs, rs;
  cellOf(pb, c0, r0);
  cellOf(pa, cs, rs);
  std::vector<int> queue{r0 * kCols + c0};
  steps[static_cast<size_t>(queue[0])] = 0;
  for (size_t q = 0; q < queue.size(); ++q) {
    int i = queue[q], c = i % kCols, r = i / kCols;
    for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      int nc = c + dc, nr = r + dr, n = nr * kCols + nc;
      if (nc < 0 || nr < 0 || nc >= kCols || nr >= kRows || steps[static_cast<size_t>(n)] >= 0 || !open[static_cast<size_t>(n)]) continue;
      steps[static_cast<size_t>(n)] = steps[static_cast<size_t>(i)] + 1;
      queue.push_back(n);
    }
  }
  int here = steps[static_cast<size_t>(rs * kCols + cs)];
  if (here < 0) here = kCols * kRows;
  struct Candidate {
    float score;
    Vec2 at;
  };
  std::vector<Candidate> candidates;
  for (int i = 0; i < kCols * kRows; ++i) {
    int d = steps[static_cast<size_t>(i)];
    if (d < 0 || d > here - 2) continue;
    Vec2 w = centre(i % kCols, i / kCols);
    float toShooter = (w - pa).Length();
    if (toShooter < 0.9f) continue;
    candidates.push_back({d * kStep + 0.3f * toShooter, w});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  for (const Candidate& k : candidates) {
    if (SolidOverlap(k.at, 0.45f, all)) continue;
    if (ClearTo(from, k.at)) {
      point = k.at;
      return true;
    }
  }
  return false;
}
}  // namespace

bool AutoplayBot::ChooseShot(BubbleBehavior*& bubble, Vec3& release) const { return ChooseAmong(false, true, bubble, release); }

bool AutoplayBot::ChooseSkilledShot(BubbleBehavior*& bubble, Vec3& release) const {
  if (skill == Skill::Perfect) return ChooseShot(bubble, release);
  bool idle = random_.Value() < casualIdleShare, round = random_.Value() < casualPlanShare;
  if (!ChooseAmong(idle, round, bubble, release) && !(idle && ChooseAmong(false, round, bubble, release))) return false;
  // A hand, not a ruler: the pull turns and stretches a little around the bubble.
  Vec3 at = bubble->transform().position();
  Vec2 pull = XY(release) - XY(at);
  float sum = 0;
  for (int k = 0; k < 4; ++k) sum += random_.Range(-1.f, 1.f);
  float angle = sum * 0.866f * casualAimDegrees * 3.14159265f / 180;  // near normal, sigma as set
  float stretch = 1 + random_.Range(-casualPullSpread, casualPullSpread);
  float c = std::cos(angle), s = std::sin(angle);
  Vec2 turned{(pull.x * c - pull.y * s) * stretch, (pull.x * s + pull.y * c) * stretch};
  release = {at.x + turned.x, at.y + turned.y, 0};
  return true;
}

bool AutoplayBot::ChooseAmong(bool anyPair, bool planRound, BubbleBehavior*& bubble, Vec3& release) const {
  LevelBehavior* field = LevelController::LevelBehavior();
  if (!field) return false;
  const auto& list = field->GetBubbles();
  float bestScore = -std::numeric_limits<float>::infinity();
  BubbleBehavior *from = nullptr, *to = nullptr;
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = 0; j < list.size(); ++j) {
      BubbleBehavior *a = list[i], *b = list[j];
      if (i == j || !a->IsActive() || a->IsMerging()) continue;
      float dist = (XY(b->transform().position()) - XY(a->transform().position())).Length();
      if (dist < 1e-3f) continue;
      float score;
      bool clear;
      if (IsObstacle(b)) {
        // Free bubbles are spent by merging; strike the obstacles while some are left, the
        // frozen bubble's own twin first, so the two merge once it is free. One out of reach
        // waits behind the merges.
        clear = ClearLine(a, b);
        score = (clear ? 200.f : 0.f) + (a->Compare(b) ? 20.f : 0.f);
      } else {
        // Any pair: the one that catches the eye, useful or not, and to a hurried eye two stages
        // of one family can look alike.
        bool alike = anyPair ? a->Data().branch == b->Data().branch : a->Compare(b);
        if (!alike || !b->CanBeMerge() || !a->CanBeMerge()) continue;
        clear = ClearLine(a, b);
        score = anyPair ? random_.Range(0.f, 60.f) : Usefulness(a->Data().branch, a->Data().stageId) * 10.f;
      }
      score += (clear ? 50.f : 0.f) - dist;
      // The same bubble from the same spot as the last shot got nowhere: try something else.
      if (a == lastShooter_ && (XY(a->transform().position()) - lastFrom_).Length() < 0.3f) score -= 80.f;
      if (score > bestScore) bestScore = score, from = a, to = b;
    }
  if (!from) return false;
  Vec2 pa = XY(from->transform().position()), pb = XY(to->transform().position());
  // A wall between the twins: go round it, to the reachable point nearest the twin along the way
  // round, and stop there.
  Vec2 round;
  if (planRound && !ClearLine(from, to) && WayRound(from, to, round)) {
    float d = (round - pa).Length();
    Vec2 r = pa - (round - pa) / d * std::clamp(0.3f + d * 0.24f, 0.4f, 2.4f);
    bubble = from;
    release = {r.x, r.y, 0};
    return true;
  }
  Vec2 dir = (pb - pa) / (pb - pa).Length();
  float dist = (pb - pa).Length();
  // Pull back far enough to reach the twin with some pace; the attraction does the rest. An
  // obstacle needs a real strike.
  float pull = std::clamp(0.45f + dist * 0.32f + (IsObstacle(to) ? 0.5f : 0.f), 0.45f, 2.8f);
  Vec2 r = pa - dir * pull;
  bubble = from;
  release = {r.x, r.y, 0};
  return true;
}

bool AutoplayBot::ChooseWastedShot(BubbleBehavior*& bubble, Vec3& release) const {
  LevelBehavior* field = LevelController::LevelBehavior();
  engine::Camera* cam = engine::Camera::main();
  if (!field || !cam) return false;
  Vec2 centre = XY(cam->transform().position());
  for (BubbleBehavior* b : field->GetBubbles()) {
    if (!b->IsActive() || b->IsMerging() || b->SpecialEffect()) continue;
    Vec2 at = XY(b->transform().position());
    Vec2 out = at - centre;
    out = out.Length() > 1e-3f ? out / out.Length() : Vec2{0, 1};
    Vec2 r = at - out * 1.2f;  // pulled towards the middle, it flies out to the wall
    bubble = b;
    release = {r.x, r.y, 0};
    return true;
  }
  return false;
}

bool AutoplayBot::SaveTheLevel() {
  if (!LevelController::IsGameOverPending()) return false;
  ui::PUUIController* bar = ui::GameScreens::PowerUpBar();
  ui::PUUIBehavior* button = bar ? bar->ButtonOf(PUType::MoreMoves) : nullptr;
  PUBehavior* moves = button ? button->Behavior() : nullptr;
  if (!moves || !button->IsActive() || button->IsLocked() || moves->IsBusy() || PowerUpController::Amount(PUType::MoreMoves) <= 0)
    return false;
  PressButton(button->GetButton());
  ++powerUpsUsed_;
  return true;
}

bool AutoplayBot::UseAPowerUp() {
  // Through the bar's buttons, as a player's finger: what the bot does is input, so a replay repeats it.
  ui::PUUIController* bar = ui::GameScreens::PowerUpBar();
  for (PUType type : {PUType::OnePair, PUType::Magnet, PUType::Bombs}) {
    PUBehavior* b = PowerUpController::GetPowerUpBehavior(type);
    const PUSettings* s = b ? b->Settings() : nullptr;
    if (!s || PowerUpController::Amount(type) <= 0 || GameController::LevelID() + 1 < s->RequiredLevel()) continue;
    ui::PUUIBehavior* button = bar ? bar->ButtonOf(type) : nullptr;
    if (!button || !button->IsActive() || button->IsLocked() || b->IsBusy()) continue;
    PressButton(button->GetButton());
    return ++powerUpsUsed_, true;
  }
  return false;
}

void AutoplayBot::Update() {
  if (!steps_.empty()) {
    Step& s = steps_.front();
    engine::Input::Push({s.type, s.at, 0});
    int wait = s.wait;
    steps_.pop_front();
    cooldown_ = wait;
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (pressPageButtons && ui::UIController::Instance()) {
    if (ui::UIController::IsDisplayed<ui::UIComplete>()) {
      if (++pageWait_ > 100) {  // long enough to see the coins land
        // Now and then the way on goes through the map, as a player's would.
        bool viaMap = completeMenuButton && backToMapEvery > 0 && ++wins_ % backToMapEvery == 0;
        PressButton(viaMap ? completeMenuButton : continueButton);
        pageWait_ = 0;
      }
      return;
    }
    if (ui::UIController::IsDisplayed<ui::UIGameOver>()) {
      if (GameController::LevelID() == giveAwayLevel) gaveAway_ = true;
      if (++pageWait_ > 100) PressButton(tryAgainButton), pageWait_ = 0;  // long enough to read the results
      return;
    }
    if (ui::UIController::HasPage<ui::UILevelPopUp>() && ui::UIController::IsDisplayed<ui::UILevelPopUp>()) {
      if (++pageWait_ > 30) PressButton(levelPlayButton), pageWait_ = 0;
      return;
    }
    // From the menu the bot goes the player's way: the level on the map, then the pop-up's Play.
    if (ui::UIController::IsDisplayed<ui::UIMainMenu>() && !LevelController::IsGameplayActive() &&
        !ui::UIController::IsPopupOpened()) {
      if (++pageWait_ > 40) {
        if (!TapLevelOnMap()) PressButton(playButton);
        pageWait_ = 0;
      }
      return;
    }
  }
  if (!LevelController::IsGameplayActive() || ui::UIController::IsPopupOpened()) return;
  if (usePowerUps && SaveTheLevel()) return;
  if (!FieldSettled()) return;
  BubbleBehavior* b = nullptr;
  Vec3 release;
  bool giveAway = GameController::LevelID() == giveAwayLevel && !gaveAway_;
  if (!(giveAway ? ChooseWastedShot(b, release) : ChooseSkilledShot(b, release))) {
    // Nothing to play: a casual player stuck like this reaches for a power-up it has.
    if (!giveAway && usePowerUps && skill == Skill::Casual && UseAPowerUp()) cooldown_ = 90;
    return;
  }
  lastShooter_ = b;
  lastFrom_ = XY(b->transform().position());
  Vec2 start = Screen(b->transform().position());
  Vec2 end = Screen(release);
  Queue(engine::PointerEvent::Type::Down, start, 1);
  for (int k = 1; k <= 6; ++k) Queue(engine::PointerEvent::Type::Move, start + (end - start) * (k / 6.f), 1);
  Queue(engine::PointerEvent::Type::Up, end, 40);
  ++shots_;
}

}  // namespace drivers
