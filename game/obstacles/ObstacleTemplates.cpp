/*
 * Builds game objects for ice, crates, bombs and portals out of their settings, and connects
 * templates to the data that names them. Each builder returns a name with a function that makes
 * the object under a given parent when called, so nothing is created until then. Install gives the
 * level controller its effects and bombs, while BindItems replaces the templates of the database's
 * items by name. CheckTemplateNames reports names the game has no builder for, and relies on the
 * same item names that BindItems matches.
 */
#include "game/obstacles/ObstacleTemplates.h"

#include "engine/physics/Physics.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/BombBehavior.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/obstacles/ObstacleArt.h"
#include "game/obstacles/TeleportBehavior.h"

namespace game {

using engine::GameObject;

namespace {

// Sorting above the bubble's mesh (10), below its pop particles.
constexpr int kEffectOrder = 12;

// Widest where BounceY is lowest, so the picture's area stays nearly the same: 1.28 x 0.78 is
// about 1.0 at 0.3, and 0.92 x 1.08 is about 0.99 at 0.65. Both curves start and end at 1, which
// returns the picture to its own size.
core::Curve BounceX() { return core::Curve{{{0, 1, 0, 0}, {0.3f, 1.28f, 0, 0}, {0.65f, 0.92f, 0, 0}, {1, 1, 0, 0}}}; }
core::Curve BounceY() { return core::Curve{{{0, 1, 0, 0}, {0.3f, 0.78f, 0, 0}, {0.65f, 1.08f, 0, 0}, {1, 1, 0, 0}}}; }
// The fuse's flashes quicken towards the blast.
core::Curve FuseFlashes() {
  // The peaks come at 0.2, 0.55, 0.8, 0.95 and 1, so the gaps shrink from 0.35 to 0.25, 0.15 and
  // 0.05. They also grow, from 0.35 up to 1, and the dips between them become shallower.
  return core::Curve{{{0, 0, 0, 0}, {0.2f, 0.35f, 0, 0}, {0.35f, 0.05f, 0, 0}, {0.55f, 0.5f, 0, 0}, {0.68f, 0.1f, 0, 0},
                      {0.8f, 0.65f, 0, 0}, {0.88f, 0.2f, 0, 0}, {0.95f, 0.8f, 0, 0}, {1, 1, 0, 0}}};
}

// Makes a child of the given parent that carries one sprite. The parent owns its place in the
// scene; callers keep the returned pointer only to wire or move it.
GameObject* Picture(GameObject* parent, const char* name, std::shared_ptr<engine::Sprite> sprite, int order) {
  auto* g = GameObject::Create(name, parent);
  auto* r = g->Add<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  return g;
}

}  // namespace

SpecialEffectTemplate ObstacleTemplates::Ice(const IceSettings& s) {
  SpecialEffectTemplate t;
  t.name = s.templateName;
  // The settings are captured by value, so the template can be used after the ObstacleSettings it
  // came from is gone. Later changes to those settings do not reach it.
  t.build = [s](GameObject* parent, const SpecialEffectTemplate& from) {
    auto* root = GameObject::Create("Ice", parent);
    // The root stays inactive while it is put together, so its component does not go live with
    // half its fields set; the last step switches it on.
    root->SetActive(false);
    // The last sprite is the fresh ice, shown before any hit.
    auto* g = Picture(root, "Ice Picture", ObstacleArt::IceSprites().back(), kEffectOrder);
    auto* ice = root->Add<IceSpecialEffect>();
    ice->graphicsObject = g;
    ice->iceSpriteView = g->Get<engine::SpriteRenderer>();
    ice->crackParticleName = s.crackParticleName;
    ice->useVelocity = s.useVelocity;
    ice->minVelocity = s.minVelocity;
    // Health comes from the template handed to the build call, not from the settings, so the same
    // builder can serve ice of different strengths.
    ice->health = from.Health();
    ice->crackSprites = ObstacleArt::IceSprites();
    root->SetActive(true);
    return root;
  };
  return t;
}

SpecialEffectTemplate ObstacleTemplates::Crate(const CrateSettings& s) {
  SpecialEffectTemplate t;
  t.name = s.templateName;
  // Follows the same steps as the ice, with the body's values added: material, mass and drag, and
  // what the crate drops.
  t.build = [s](GameObject* parent, const SpecialEffectTemplate& from) {
    auto* root = GameObject::Create("Crate", parent);
    root->SetActive(false);
    auto* g = Picture(root, "Crate Picture", ObstacleArt::CrateSprites().back(), kEffectOrder);
    auto* crate = root->Add<CrateSpecialEffect>();
    crate->graphicsObject = g;
    crate->crateSpriteView = g->Get<engine::SpriteRenderer>();
    crate->physicMaterial = s.material;
    crate->mass = s.mass;
    crate->linearDrag = s.linearDrag;
    crate->crackParticleName = s.crackParticleName;
    crate->useVelocity = s.useVelocity;
    crate->minVelocity = s.minVelocity;
    crate->dropBubbles = s.dropBubbles;
    crate->dropForce = s.dropForce;
    crate->health = from.Health();
    crate->crackSprites = ObstacleArt::CrateSprites();
    // Kept apart from the crack sprites, which are indexed by hits left; this one is the picture
    // for the last bolt.
    crate->splitSprite = ObstacleArt::SplitCrateSprite();
    root->SetActive(true);
    return root;
  };
  return t;
}

// Serves both bombs: the name, forces, delay and particle come from the settings passed in, while
// picture, fuse and ring are shared.
ObjectTemplateRef ObstacleTemplates::Bomb(const BombSettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            auto* root = GameObject::Create(s.templateName, parent);
            root->SetActive(false);
            // Not the bubble layer, so a portal's overlap check passes a bomb by.
            root->SetLayer(PhysicsHelper::LAYER_DEFAULT);
            auto* body = root->Add<engine::CircleCollider>();
            body->SetRadius(s.radius);
            body->SetMaterial({0.2f, 0.5f});
            auto* g = GameObject::Create("Bomb Picture", root);
            auto* view = g->Add<engine::MeshRenderer>();
            view->mesh = engine::Mesh::Quad(1.0f, 1.0f);
            view->mainTexture = ObstacleArt::Bomb();
            view->sortingOrder = 11;
            // The sparks hang on the picture, not on the root, so they follow it when it moves or
            // is scaled.
            auto* sparks = GameObject::Create("Fuse", g);
            sparks->transform().SetLocalPosition({0.3f, 0.46f, 0});
            auto* ps = sparks->Add<engine::ParticleSystem>();
            ps->settings.looping = true;
            ps->settings.duration = 1;
            // At 45 sparks a second living 0.15 to 0.35 seconds, about 7 to 16 are alive at once.
            ps->settings.rateOverTime = 45;
            ps->settings.startLifetime = {0.15f, 0.35f};
            ps->settings.startSpeed = {0.6f, 1.8f};
            ps->settings.startSize = {0.04f, 0.1f};
            ps->settings.startColorA = engine::Color::FromRGBA8(255, 250, 190);
            ps->settings.startColorB = engine::Color::FromRGBA8(255, 150, 40);
            // Above the bomb's picture at 11 and the ice and crate pictures at 12, so the sparks
            // are not covered.
            ps->sortingOrder = 13;
            auto* bomb = root->Add<BombBehavior>();
            bomb->graphicsTransform = g;
            bomb->bombSpriteView = view;
            bomb->fuseParticles = ps;
            bomb->explosionForce = s.explosionForce;
            bomb->explosionDistance = s.explosionDistance;
            bomb->explosionDelay = s.explosionDelay;
            bomb->explosionAnimation = FuseFlashes();
            bomb->minVelocity = s.minVelocity;
            // Fills the curves in place on the behaviour's own bounce, before the root goes
            // active.
            SetBounceCurves(bomb->graphicsBounce);
            bomb->particleName = s.particleName;
            bomb->ringParticleName = "BombRing";
            root->SetActive(true);
            return root;
          }};
}

ObjectTemplateRef ObstacleTemplates::Teleport(const TeleportSettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            auto* root = GameObject::Create("Teleport", parent);
            root->SetActive(false);
            root->SetLayer(PhysicsHelper::LAYER_DEFAULT);
            auto* area = root->Add<engine::CircleCollider>();
            // A trigger reports bubbles entering the area without pushing them away.
            area->SetTrigger(true);
            area->SetRadius(s.radius);
            // Children of the root, so these marks turn and scale with the portal, and
            // TeleportBehavior reads their world positions.
            auto node = [root](const char* name, engine::Vec3 at) {
              auto* o = GameObject::Create(name, root);
              o->transform().SetLocalPosition(at);
              return o;
            };
            auto* t = root->Add<TeleportBehavior>();
            t->teleportPoint = node("Teleport Point", {0, 0, 0});
            t->forwardPoint = node("Forward Point", {0, 1, 0});
            // Up and Down span the mouth line, 0.1 in front of the centre. The centre thus lies
            // clearly on one side of it, which IsPointInside needs as its reference.
            t->upPos = node("Up", {-0.5f, 0.1f, 0});
            t->downPos = node("Down", {0.5f, 0.1f, 0});
            Picture(root, "Portal Picture", ObstacleArt::Portal(), 4);
            auto* arrow = Picture(root, "Exit Arrow", ObstacleArt::PortalArrow(), 5);
            arrow->transform().SetLocalPosition({0, 0.72f, 0});
            root->SetActive(true);
            // Tinting works on the pictures, so it comes after they exist. The portal wears pair
            // 0's colour until SetPairIndex is called again.
            t->SetPairIndex(0);
            return root;
          }};
}

// The depth scale stays at 1, since the pictures are flat.
void ObstacleTemplates::SetBounceCurves(core::JuicyBounce& b) {
  b.bounceScaleX = BounceX();
  b.bounceScaleY = BounceY();
  b.bounceScaleZ = core::Curve::Constant(1);
}

// Both bombs go through the same builder and differ only in their settings.
void ObstacleTemplates::Install(LevelController& c, const ObstacleSettings& s) {
  c.iceSpecialEffect = Ice(s.ice);
  c.crateSpecialEffect = Crate(s.crate);
  c.bombTemplate = Bomb(s.bomb);
  c.bombPUTemplate = Bomb(s.bombPU);
  c.cageSpecialEffect = CageEffect();
}

// Keep this in step with the branches in BindItems and the names in ObstacleSettings::Load: a name
// added only here passes the check but is not bound to a builder.
const std::set<std::string>& ObstacleTemplates::ItemTemplateNames() {
  static const std::set<std::string> names{"Teleport",  "Wind",      "GravityZone", "GravityZoneRound",
                                           "BounceZone", "IceZone", "SpikesZone",  "Cage"};
  return names;
}

// Collects faults instead of stopping at the first, so one run shows them all. An item at index 2
// named "Winds" adds the file's name and "field 'items[2].template': 'Winds' names no template the
// game can build". Matching is case-sensitive.
void ObstacleTemplates::CheckTemplateNames(const LevelDatabase& db, const std::string& file,
                                           std::vector<std::string>& faults) {
  static const std::set<std::string> shapes{"Base",    "Tutorial",   "TopTriangles",  "HourGlass", "Banana",  "Leaf",
                                            "Crystal", "Corners",    "CenterHole",    "CenterDiamond", "Splited", "SideTriangle"};
  static const std::set<std::string> backs{"BlueBack", "GreenBack"};
  auto check = [&](const std::set<std::string>& known, const std::string& name, const std::string& field) {
    if (!known.count(name))
      faults.push_back(file + ": field '" + field + "': '" + name + "' names no template the game can build");
  };
  for (size_t i = 0; i < db.levelShapes.size(); ++i)
    check(shapes, db.levelShapes[i].templ.name, "shapes[" + std::to_string(i) + "].template");
  for (size_t i = 0; i < db.levelBackgrounds.size(); ++i)
    check(backs, db.levelBackgrounds[i].templ.name, "backgrounds[" + std::to_string(i) + "].template");
  for (size_t i = 0; i < db.items.size(); ++i)
    check(ItemTemplateNames(), db.items[i].templ.name, "items[" + std::to_string(i) + "].template");
  // Branches are reported under the key families, and the only slot name accepted is
  // RequirementSlot.
  for (size_t i = 0; i < db.branches.size(); ++i)
    check({"RequirementSlot"}, db.branches[i].requirementUITemplate.name, "families[" + std::to_string(i) + "].requirementUITemplate");
}

void ObstacleTemplates::BindItems(LevelDatabase& db, const ObstacleSettings& s) {
  for (auto& item : db.items) {
    // This refers into the very template a matching branch replaces, so nothing after the chain
    // may rely on it. Items that match no branch keep the template they had.
    const std::string& n = item.templ.name;
    if (n == s.teleport.templateName) item.templ = Teleport(s.teleport);
    else if (n == s.cage.templateName) item.templ = Cage(s.cage);
    else if (n == s.wind.templateName) item.templ = Wind(s.wind);
    else if (n == s.gravity.templateName) item.templ = Gravity(s.gravity);
    else if (n == s.gravityRound.templateName) item.templ = GravityRound(s.gravityRound);
    else if (n == s.bounce.templateName) item.templ = BounceZone(s.bounce);
    else if (n == s.iceZone.templateName) item.templ = IceZone(s.iceZone);
    else if (n == s.spikes.templateName) item.templ = SpikesZone(s.spikes);
  }
}

}  // namespace game
