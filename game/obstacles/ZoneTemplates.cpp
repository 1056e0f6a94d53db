// The force zones' templates: a trigger or a solid bar with its behaviour and fitted picture.
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/art/FieldArt.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/obstacles/AreaZones.h"
#include "game/obstacles/ContactZones.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/obstacles/ZoneArt.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using Kind = FittedPicture::Kind;

namespace {

// Areas under the walls, bars below the bubbles (10) and the obstacles on them.
constexpr int kAreaOrder = FieldArt::kAreaOrder, kBarOrder = 4;

// The root comes back inactive, so each template must finish with SetActive(true) after its last
// field is set; a value set later could miss the components' Start.
GameObject* Root(const std::string& name, GameObject* parent, int layer) {
  auto* root = GameObject::Create(name, parent);
  root->SetActive(false);  // wired up before its components wake
  root->SetLayer(layer);
  return root;
}

// The picture hangs below `under` but takes its size from `frame`. The two differ for bars, where
// a node for the bounce sits between the root and the picture. baseSize and pivot must match the
// collider's size and offset, or the picture will not cover the area that acts.
FittedPicture* Art(GameObject* under, GameObject* frame, Kind kind, Vec2 baseSize, Vec2 pivot, int order) {
  auto* art = GameObject::Create("Art", under);
  art->Add<engine::SpriteRenderer>()->sortingOrder = order;
  auto* fit = art->Add<FittedPicture>();
  fit->kind = kind;
  fit->frame = frame;
  fit->baseSize = baseSize;
  fit->pivot = pivot;
  return fit;
}

// Goes on the picture's own object for two reasons: ZoneFlow::Start looks there for the
// FittedPicture, and the pieces become children of a node whose scale is already undone, so they
// move in world units.
void Flow(FittedPicture* art, ZoneFlow::Mode mode, int count, float speed, engine::Color color) {
  auto* f = art->gameObject().Add<ZoneFlow>();
  f->mode = mode;
  f->count = count;
  f->speed = speed;
  f->color = color;
}

// A solid bar along x whose picture bounces when struck.
template <class Zone>
Zone* Bar(GameObject* root, const ContactZoneSettings& s, Kind kind) {
  // The collider is one unit long and takes its real length from the root's scale. With a
  // thickness of 0.3 and a root scaled by 3 along x, the picture comes out at 300 by 30 pixels.
  auto* box = root->Add<engine::BoxCollider>();
  box->SetSize({1, s.thickness});
  box->SetMaterial({0.1f, kind == Kind::Bounce ? 0.8f : 0.3f});
  // The collider stays on the root and only this child is handed to the zone as graphicsTransform,
  // so moving or scaling the picture leaves the solid shape alone.
  auto* g = GameObject::Create("Graphics", root);
  Art(g, root, kind, {1, s.thickness}, {0.5f, 0.5f}, kBarOrder);
  auto* zone = root->Add<Zone>();
  zone->graphicsTransform = g;
  ObstacleTemplates::SetBounceCurves(zone->graphicsBounce);
  return zone;
}

}  // namespace

// The settings are captured by value, so the template does not depend on the caller's object
// living on. The box covers x from 0 to 1 and is centred in y, matching the picture's pivot on the
// left edge: the root's position is where the wind starts, and scaling it lengthens the zone along
// +x only.
ObjectTemplateRef ObstacleTemplates::Wind(const WindSettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            auto* root = Root("Wind", parent, PhysicsHelper::LAYER_DEFAULT);
            auto* box = root->Add<engine::BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({1, 1});
            box->SetOffset({0.5f, 0});
            auto* w = root->Add<WindZoneBehavior>();
            w->boxCollider = box;
            w->force = s.force;
            w->initialForce = s.initialForce;
            w->sideForce = s.sideForce;
            w->sideZoneSize = s.sideZoneSize;
            auto* art = Art(root, root, Kind::Wind, {1, 1}, {0, 0.5f}, kAreaOrder);
            Flow(art, ZoneFlow::Mode::Along, 12, 3.2f, engine::Color::FromRGBA8(225, 248, 255));
            root->SetActive(true);
            return root;
          }};
}

// Box and picture both stand on the root's origin and reach one unit up, so scaling the root
// raises the far end and leaves the bottom edge in place.
ObjectTemplateRef ObstacleTemplates::Gravity(const GravitySettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            auto* root = Root("Gravity", parent, PhysicsHelper::LAYER_DEFAULT);
            auto* box = root->Add<engine::BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({1, 1});
            box->SetOffset({0, 0.5f});
            auto* z = root->Add<GravityZoneBehavior>();
            z->boxCollider = box;
            z->force = s.force;
            // Only a negative force pulls; zero is drawn as a push. The flag picks the colour as
            // well as the flow's direction, and has to be set before activation because
            // FittedPicture::Start reads it.
            bool pull = s.force < 0;
            auto* art = Art(root, root, Kind::Gravity, {1, 1}, {0.5f, 0}, kAreaOrder);
            art->pull = pull;
            // The count of 0 is not an empty flow: vertical modes work out their number of pieces
            // from the width.
            Flow(art, pull ? ZoneFlow::Mode::Down : ZoneFlow::Mode::Up, 0, 1.2f, engine::Color::White());
            root->SetActive(true);
            return root;
          }};
}

ObjectTemplateRef ObstacleTemplates::GravityRound(const GravityRoundSettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            auto* root = Root("Gravity Round", parent, PhysicsHelper::LAYER_DEFAULT);
            auto* circle = root->Add<engine::CircleCollider>();
            circle->SetTrigger(true);
            circle->SetRadius(s.radius);
            auto* z = root->Add<GravityZoneRoundBehavior>();
            z->circleCollider = circle;
            z->force = s.force;
            bool pull = s.force < 0;
            // The base size is the diameter, so a radius of 1.5 gives a picture 3 units wide. At
            // speed 0.9 a ring then crosses that radius in about 1.7 seconds, and the four start a
            // quarter cycle apart.
            auto* art = Art(root, root, Kind::GravityRound, {s.radius * 2, s.radius * 2}, {0.5f, 0.5f}, kAreaOrder);
            art->pull = pull;
            Flow(art, pull ? ZoneFlow::Mode::In : ZoneFlow::Mode::Out, 4, 0.9f, engine::Color::White());
            root->SetActive(true);
            return root;
          }};
}

ObjectTemplateRef ObstacleTemplates::BounceZone(const ContactZoneSettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            // Bars go on the wall layer, while the trigger areas above use the default one.
            auto* root = Root("Bounce Zone", parent, PhysicsHelper::LAYER_WALL);
            auto* z = Bar<BounceZoneBehavior>(root, s, Kind::Bounce);
            z->force = s.force;
            z->particleName = s.particleName;
            root->SetActive(true);
            return root;
          }};
}

ObjectTemplateRef ObstacleTemplates::IceZone(const ContactZoneSettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            auto* root = Root("Ice Zone", parent, PhysicsHelper::LAYER_WALL);
            Bar<IceZoneBehavior>(root, s, Kind::Ice);
            root->SetActive(true);
            return root;
          }};
}

ObjectTemplateRef ObstacleTemplates::SpikesZone(const ContactZoneSettings& s) {
  return {s.templateName, [s](GameObject* parent) {
            auto* root = Root("Spikes Zone", parent, PhysicsHelper::LAYER_WALL);
            auto* z = Bar<SpikesZoneBehavior>(root, s, Kind::Spikes);
            z->particleName = s.particleName;
            root->SetActive(true);
            return root;
          }};
}

}  // namespace game
