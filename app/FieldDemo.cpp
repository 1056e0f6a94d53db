// The field demo: a walled field of bubbles that plays itself; the aim and the wobble on show.
#include <cmath>
#include <cstdio>

#include "app/Demo.h"
#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/scene/Time.h"
#include "game/art/FieldArt.h"
#include "game/art/GameArt.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/BubbleGraphicsBehavior.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

using namespace engine;
using game::BubbleBehavior;

namespace app {

namespace {

// Places the next stage where a merge ends, as the game's field does.
class DemoField : public game::LevelBehavior {
 public:
  // Set by BuildFieldDemo before the first Item call, since Item and the merge handler read it
  // without a check.
  std::shared_ptr<game::LevelDatabase> db;
  int merges = 0;
  BubbleBehavior* Spawn(game::BubbleData data, Vec3 at, Vec2 velocity = {}) {
    // A zero velocity, the default, also passes false for the flag before it, so the seeded
    // bubbles are spawned without a push while merge results carry one.
    return SpawnBubble(data, at, velocity.SqrLength() > 0, velocity);
  }
  game::BubbleData Item(game::Branch branch, int stage) const {
    game::BubbleData d;
    const game::EvolutionBranch* fam = db->GetBranch(branch);
    d.branch = branch;
    // A stage past the end becomes the last one: stage 4 in a branch of 4 stages gives 3. The
    // branch must exist and hold at least one stage.
    d.stageId = std::min(stage, static_cast<int>(fam->stages.size()) - 1);
    d.icon = fam->stages[static_cast<size_t>(d.stageId)].icon;
    d.color = fam->backgroundColor;
    return d;
  }
  // The second bubble is not needed, as both share a branch and stage. The result appears at the
  // merge point, flattened to z = 0, and takes over the velocity of the first.
  void OnBubblesMerged(BubbleBehavior* a, BubbleBehavior*, Vec3 position) override {
    ++merges;
    const game::EvolutionBranch* fam = db->GetBranch(a->Data().branch);
    int next = a->Data().stageId + 1;
    // A last-stage pair brings a fresh small bubble instead.
    game::BubbleData d = next < static_cast<int>(fam->stages.size()) ? Item(a->Data().branch, next)
                                                                    : Item(static_cast<game::Branch>(Random::Range(0, 10)), 0);
    Spawn(d, {position.x, position.y, 0}, a->RB()->velocity());
  }
};

// Holds one bubble and sweeps its aim, lighting more arrows as the pull grows.
class DemoAimer : public Component {
 public:
  Handle<BubbleBehavior> bubble;

 protected:
  void Start() override {
    if (bubble) game::TrajectoryController::BeginDrag(bubble.Get());
  }
  void Update() override {
    BubbleBehavior* b = bubble.Get();
    // The aimed bubble may be gone or inactive by now, so the handle is resolved again each frame.
    if (!b || !b->gameObject().activeInHierarchy()) return;
    // Cancels whatever pushes the bubble got from collisions, so the aim starts from a nearly
    // still point.
    b->RB()->SetVelocity({0, 0});
    float t = Time::time();
    // The pull swings between 1.1 and 2.1 and the angle between -2.55 and -1.85 radians, so the
    // pretend finger stays below and to the left of the bubble.
    float pull = 1.6f + 0.5f * std::sin(t * 1.7f);
    float ang = -2.2f + 0.35f * std::sin(t * 0.9f);
    Vec3 c = b->transform().position();
    Vec3 finger{c.x + std::cos(ang) * pull, c.y + std::sin(ang) * pull, 0};
    // Points from the finger back to the bubble, as in a sling: pulling down and left aims up and
    // right.
    Vec3 dir{c.x - finger.x, c.y - finger.y, 0};
    game::TrajectoryController::Drag(c, dir, pull * 1.25f);
    b->SetTargetSquish(finger);
  }
};

// Now and then flicks a bubble toward its twin, so the field merges by itself.
class DemoDirector : public Component {
 public:
  DemoField* field = nullptr;
  Handle<BubbleBehavior> aimed, wobbler;
  int launches = 0;

 protected:
  void Update() override {
    timer_ += Time::deltaTime();
    wobbleTimer_ += Time::deltaTime();
    // Runs on its own timer and ahead of the early return below, so the wobble keeps its pace
    // between launches.
    if (wobbleTimer_ > 0.45f) {
      wobbleTimer_ = 0;
      if (BubbleBehavior* w = wobbler.Get(); w && w->gameObject().activeInHierarchy()) {
        // A made-up contact, low and to the right of the centre, squishes the bubble without a
        // real collision.
        ContactPoint c;
        Vec3 p = w->transform().position();
        c.point = {p.x + 0.3f, p.y - 0.25f};
        c.normalImpulse = 2.5f;
        w->Graphics()->Squish(c);
      }
    }
    if (timer_ < 1.2f) return;
    // Reset before the search, so a turn that finds no pair waits the full 1.2 again instead of
    // searching every frame.
    timer_ = 0;
    auto bubbles = field->GetBubbles();
    for (size_t i = 0; i < bubbles.size(); ++i) {
      // The starting point moves on with each launch, so the same bubble is not always tried
      // first: after 3 launches among 12 bubbles the search starts at index 3. With no bubbles the
      // loop body is not entered, so the modulo never sees zero.
      BubbleBehavior* a = bubbles[(i + static_cast<size_t>(launches)) % bubbles.size()];
      // The two show bubbles are never launched, though the wobbler may still be the target of a
      // twin.
      if (a == aimed.Get() || a == wobbler.Get() || a->IsMerging()) continue;
      for (BubbleBehavior* b : bubbles)
        if (b != a && b != aimed.Get() && a->Compare(b) && !b->IsMerging()) {
          Vec3 pa = a->transform().position(), pb = b->transform().position();
          // Pulled back away from the twin, released: the sling sends it to the twin.
          Vec3 d{pa.x - pb.x, pa.y - pb.y, 0};
          // The floor keeps the division below valid when both bubbles share a position.
          float len = std::max(0.01f, std::sqrt(d.x * d.x + d.y * d.y));
          // With a at (0, 0) and its twin at (3, 0), d is (-3, 0) and the release point is (-1.4,
          // 0), directly opposite the twin.
          a->Launch({pa.x + d.x / len * 1.4f, pa.y + d.y / len * 1.4f, 0});
          ++launches;
          return;
        }
    }
  }

 private:
  // Starting at 0.6 brings the first launch after another 0.6 instead of the full 1.2.
  float timer_ = 0.6f, wobbleTimer_ = 0;
};

}  // namespace

// On failure it returns null before any scene object is made, though the save controller and the
// tween settings have already been set up by then.
const game::BubbleSettings* StageFieldDemo(const GameContent& content, std::vector<core::Particle> effects,
                                           std::string* error) {
  core::SaveController::Init(0, false, 0);
  content.tween.Apply();
  if (!game::PhysicsHelper::Init(error)) return nullptr;
  PhysicsWorld::Get().settings.gravity = {0, 0};
  core::AudioController::Init(content.clips, 8);
  core::Haptic::Init();
  static game::BubbleSettings settings;  // the data assets live as long as the demo
  // Works on a copy, so the two Init calls below leave the caller's content as it was. A second
  // call overwrites the same static object, and pointers returned earlier then see the new values.
  settings = content.bubbles;
  settings.controls.Init();
  settings.physics.Init();

  auto* camObj = GameObject::Create("Main Camera");
  camObj->transform().SetLocalPosition({0, 0, -10});
  auto* cam = camObj->Add<Camera>();
  cam->orthographicSize = 5.8f;
  cam->backgroundColor = Color::FromRGBA8(20, 16, 36);

  // The game's own backdrop and base walls.
  game::FieldArt::Backdrop("BlueBack").Instantiate();
  game::FieldArt::Walls("Base").Instantiate();

  auto* particles = GameObject::Create("Particles")->Add<core::ParticlesController>();
  particles->particles.push_back(game::GameArt::Fizzloom());
  for (auto& p : effects) particles->particles.push_back(std::move(p));
  // Comes after the list is filled, so that Init finds the built-in effect and the caller's ones
  // in place.
  particles->Init();
  return &settings;
}

bool BuildFieldDemo(const GameContent& content, std::string* error) {
  const game::BubbleSettings* settings = StageFieldDemo(content, {}, error);
  if (!settings) return false;
  const std::shared_ptr<game::LevelDatabase>& db = content.levels;
  auto* fieldObj = GameObject::Create("Level Behavior");
  auto* field = fieldObj->Add<DemoField>();
  field->Init(settings->BubbleTemplate());
  field->db = db;
  // Registers the field with the level controller, which is where FieldDemoSummary later looks it
  // up.
  game::LevelController::UseLevelBehavior(field);

  using game::Branch;
  struct Seed {
    Branch b;
    int stage;
    float x, y;
  };
  // The order matters, because the aimer and the director pick their bubbles by index: 4 is the
  // eyeball and 7 the red shroom. The bats, clovers and orange flowers come in equal pairs, which
  // gives the director its first matches.
  const Seed seeds[] = {{Branch::Bat, 0, -2.2f, 3.3f},        {Branch::Bat, 0, -0.4f, 2.5f},
                        {Branch::Clover, 1, 1.6f, 3.4f},      {Branch::Clover, 1, 2.3f, 1.7f},
                        {Branch::Eyeball, 2, -1.9f, 1.1f},    {Branch::Flower_Orange, 0, 0.5f, 0.6f},
                        {Branch::Flower_Orange, 0, 2.1f, -0.5f}, {Branch::Shroom_Red, 3, -2.0f, -1.0f},
                        {Branch::Crystal_Blue, 1, -0.3f, -1.6f}, {Branch::Feather, 0, 1.7f, -2.3f},
                        {Branch::Shroom_Purple, 2, -1.5f, -3.2f}, {Branch::Crystal_Yellow, 4, 0.4f, -3.4f}};
  std::vector<BubbleBehavior*> made;
  for (const Seed& s : seeds) made.push_back(field->Spawn(field->Item(s.b, s.stage), {s.x, s.y, 0}));

  auto* controls = GameObject::Create("Controls");
  game::TrajectoryController::Build(controls, 4)->Init();
  auto* aimer = controls->Add<DemoAimer>();
  aimer->bubble = made[4];  // the eyeball in the middle
  auto* director = controls->Add<DemoDirector>();
  director->field = field;
  director->aimed = made[4];
  director->wobbler = made[7];
  return true;
}

std::string FieldDemoSummary() {
  // The cast gives null when no level behavior is set or when it is of another type, and the
  // summary is then empty.
  auto* field = dynamic_cast<DemoField*>(game::LevelController::LevelBehavior());
  if (!field) return "";
  char buf[128];
  std::snprintf(buf, sizeof buf, "%zu bubbles on the field, %d merges", field->GetBubbles().size(), field->merges);
  return buf;
}

}  // namespace app
