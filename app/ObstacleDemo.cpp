// The obstacle demo: ice by strength left, crates by strength, a bomb that a bubble lights and
// its blast, a crate struck until it bursts, and a bubble passing through a pair of portals.
#include "app/Demo.h"
#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "game/art/FieldArt.h"
#include "game/art/GameArt.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/obstacles/ObstacleArt.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/obstacles/TeleportBehavior.h"
#include "game/playfield/LevelBehavior.h"

using namespace engine;
using game::BubbleBehavior;
using game::Branch;

namespace app {

namespace {

// Sends each shot once its time has come: the bubble is flicked towards its target.
class ObstacleDirector : public Component {
 public:
  struct Shot {
    float at;
    Handle<BubbleBehavior> bubble;
    Vec3 towards;
    float pull;
  };
  std::vector<Shot> shots;

 protected:
  void Update() override {
    for (Shot& s : shots) {
      BubbleBehavior* b = s.bubble.Get();
      if (s.at < 0 || Time::time() < s.at || !b) continue;
      s.at = -1;
      Vec3 p = b->transform().position();
      Vec2 d{s.towards.x - p.x, s.towards.y - p.y};
      d = d / std::max(0.01f, d.Length());
      if (auto* field = game::LevelController::LevelBehavior()) field->ActivateMinDrag();
      b->Launch({p.x - d.x * s.pull, p.y - d.y * s.pull, 0});
    }
  }
};

}  // namespace

bool BuildObstacleDemo(const GameContent& content, std::string* error) {
  const game::BubbleSettings* settings = StageFieldDemo(content, game::ObstacleArt::Particles(), error);
  if (!settings) return false;
  auto* field = GameObject::Create("Level Behavior")->Add<game::LevelBehavior>();
  field->Init(settings->BubbleTemplate());
  game::LevelController::UseLevelBehavior(field);
  const std::shared_ptr<game::LevelDatabase>& db = content.levels;
  auto put = [&](Branch branch, int stage, Vec3 at) {
    game::BubbleData d;
    const game::EvolutionBranch* fam = db->GetBranch(branch);
    d.branch = branch;
    d.stageId = stage;
    d.icon = fam->stages[static_cast<size_t>(stage)].icon;
    d.color = fam->backgroundColor;
    return field->SpawnBubble(d, at, true, {});
  };

  // Top rows: ice with 4, 3, 2 and 1 strikes left, crates with 5, 3, 2 and 1.
  game::SpecialEffectTemplate ice = game::ObstacleTemplates::Ice(content.obstacles.ice);
  game::SpecialEffectTemplate crate = game::ObstacleTemplates::Crate(content.obstacles.crate);
  const Branch row[] = {Branch::Bat, Branch::Clover, Branch::Eyeball, Branch::Feather};
  for (int i = 0; i < 4; ++i) {
    ice.SetHealth(4);
    auto* e = dynamic_cast<game::IceSpecialEffect*>(ice.ApplyEffect(put(row[i], 0, {-2.1f + i * 1.4f, 3.3f, 0})));
    for (int k = 0; k < i && e; ++k) e->Hit();
    crate.SetHealth(i == 0 ? 5 : 4 - i);
    crate.ApplyEffect(put(row[3 - i], 1, {-2.1f + i * 1.4f, 2.0f, 0}));
  }

  // A crate with one strike left, and the bubble that breaks it.
  crate.SetHealth(1);
  BubbleBehavior* lastCrate = put(Branch::Shroom_Red, 0, {1.6f, 0.4f, 0});
  crate.ApplyEffect(lastCrate);
  BubbleBehavior* crateBreaker = put(Branch::Crystal_Blue, 0, {1.6f, -1.4f, 0});

  // A bomb among bubbles, and the bubble that lights it.
  GameObject* bombObj = game::ObstacleTemplates::Bomb(content.obstacles.bomb).Instantiate(&field->gameObject());
  bombObj->transform().SetPosition({-1.4f, -0.6f, 0});
  put(Branch::Flower_Orange, 0, {-2.3f, 0.5f, 0});
  put(Branch::Shroom_Purple, 1, {-0.3f, 0.3f, 0});
  ice.SetHealth(3);
  ice.ApplyEffect(put(Branch::Crystal_Yellow, 1, {-2.4f, -1.5f, 0}));
  BubbleBehavior* lighter = put(Branch::Bat, 2, {-0.2f, -2.0f, 0});

  // A pair of portals: in at the lower left, out of the lower right, heading up.
  auto portal = game::ObstacleTemplates::Teleport(content.obstacles.teleport);
  GameObject* in = portal.Instantiate(&field->gameObject());
  GameObject* out = portal.Instantiate(&field->gameObject());
  in->transform().SetPosition({-2.0f, -3.4f, 0});
  in->transform().SetLocalRotation(Quat::Euler(0, 0, -90));
  out->transform().SetPosition({2.2f, -3.3f, 0});
  auto* tin = in->Get<game::TeleportBehavior>();
  auto* tout = out->Get<game::TeleportBehavior>();
  tin->SetNeighbour(tout);
  tout->SetNeighbour(tin);
  tin->SetPairIndex(0);
  tout->SetPairIndex(0);
  BubbleBehavior* traveller = put(Branch::Clover, 2, {-0.4f, -3.4f, 0});

  auto* director = GameObject::Create("Director")->Add<ObstacleDirector>();
  director->shots = {{0.4f, crateBreaker, lastCrate->transform().position(), 2.4f},
                     {0.9f, lighter, bombObj->transform().position(), 2.4f},
                     {1.4f, traveller, in->transform().position(), 2.4f}};
  return true;
}

}  // namespace app
