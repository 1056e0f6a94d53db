/*
 * Turns the bubble settings file into checked values and those values into a template that builds
 * bubble objects. Load walks the JSON section by section through small readers that either return
 * a value or throw ContentError with the field's path, and it adds the file's path to the message
 * at the end. BubbleTemplate then captures a copy of the settings and one disc mesh in a builder
 * function. The builder creates the object inactive, adds body, collider, renderer and behaviours,
 * and links them before handing it over.
 */
#include "game/bubbles/BubbleTemplate.h"

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/art/GameArt.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"

namespace game {

using nlohmann::json;

namespace {
// Returns a reference into j, so the document must outlive it. A missing section and one of the
// wrong kind give the same error.
const json& Obj(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_object()) throw core::ContentError(std::string("field '") + key + "': an object is expected");
  return j[key];
}
// Every number has the range the game can play with.
float Num(const json& o, const std::string& at, const char* key, float fallback, float lo, float hi) {
  // The fallback is returned as it is, without the range check.
  if (!o.contains(key)) return fallback;
  return core::FloatFromJson(o[key], at + "." + key, lo, hi);
}
int Whole(const json& o, const std::string& at, const char* key, int fallback, int lo, int hi) {
  if (!o.contains(key)) return fallback;
  const json& v = o[key];
  // The JSON library stores non-negative literals as unsigned. They are compared as uint64_t,
  // since a value above the int64_t range would turn negative if read as signed.
  if (!v.is_number_integer() || (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(hi)
                                                         : v.get<int64_t>() < lo || v.get<int64_t>() > hi))
    throw core::ContentError("field '" + at + "." + key + "': a whole number of " + std::to_string(lo) + " .. " +
                             std::to_string(hi) + " is expected");
  return v.get<int>();
}
// Unlike Num and Whole, this has no fallback: a missing pair stops the load. CurveOf is equally
// strict.
core::DuoFloat Pair(const json& o, const std::string& at, const char* key, float lo, float hi) {
  if (!o.contains(key)) throw core::ContentError("field '" + at + "." + key + "' is missing");
  return core::DuoFloatFromJson(o[key], at + "." + key, lo, hi);
}
core::Curve CurveOf(const json& o, const std::string& at, const char* key) {
  if (!o.contains(key)) throw core::ContentError("field '" + at + "." + key + "' is missing");
  return core::CurveFromJson(o[key], at + "." + key);
}
}  // namespace

BubbleSettings BubbleSettings::Load(const std::string& relativePath) {
  // Stays alive for the whole function, because c, p, a, b and g below are references into it. It
  // is loaded outside the try, so the path is not added here to an error from LoadJson.
  json j = core::Content::LoadJson(relativePath);
  try {
    BubbleSettings s;
    const json& c = Obj(j, "controls");
    s.controls.controlsPower = Num(c, "controls", "controlsPower", 3, 0, 100);
    s.controls.controlsCurve = CurveOf(c, "controls", "controlsCurve");
    const json& p = Obj(j, "physics");
    s.physics.bubbleDragRange = Pair(p, "physics", "bubbleDragRange", 0, 50);
    s.physics.minDragDuration = Num(p, "physics", "minDragDuration", 0.5f, 0, 10);
    s.physics.dragTransitionDuration = Num(p, "physics", "dragTransitionDuration", 1, 0, 10);
    s.physics.force = Pair(p, "physics", "force", 0, 1000);
    // Pair accepts 0 as either bound, so a force of 0 to 0 would pass its range check; it is
    // refused here.
    if (s.physics.ForceMax() <= 0) throw core::ContentError("field 'physics.force': the upper bound must be above 0");
    s.physics.bubbleDragCurve = CurveOf(p, "physics", "bubbleDragCurve");
    const json& a = Obj(p, "attractionSettings");
    // Checked first because value() throws the JSON library's own exception on a wrong type, which
    // the catch for ContentError below would let through without the file's name.
    if (a.contains("AttractionEnabled") && !a["AttractionEnabled"].is_boolean())
      throw core::ContentError("field 'physics.attractionSettings.AttractionEnabled': true or false is expected");
    s.physics.attractionSettings.AttractionEnabled = a.value("AttractionEnabled", true);
    s.physics.attractionSettings.MaxAtrDistance = Num(a, "physics.attractionSettings", "MaxAtrDistance", 1.3f, 0, 20);
    // This pair is optional: when it is absent the default in the settings struct stays, whereas
    // Pair alone would throw. Its bounds may be negative, unlike those of the drag and force
    // pairs.
    if (a.contains("MinMaxAttractionForce"))
      s.physics.attractionSettings.MinMaxAttractionForce =
          Pair(a, "physics.attractionSettings", "MinMaxAttractionForce", -100, 100);
    const json& b = Obj(j, "bubble");
    s.bubbleSize = Num(b, "bubble", "bubbleSize", 0.8f, 0.05f, 5);
    s.forceMult = Num(b, "bubble", "forceMult", 1, 0, 100);
    s.meshSegments = Whole(b, "bubble", "meshSegments", 48, 12, 256);
    s.meshRings = Whole(b, "bubble", "meshRings", 6, 1, 32);
    const json& g = Obj(j, "graphics");
    s.maxDist = Num(g, "graphics", "maxDist", 1, 0, 10);
    s.maxForce = Num(g, "graphics", "maxForce", 0.12f, 0, 10);
    s.squishCurve = CurveOf(g, "graphics", "squishCurve");
    s.distanceCurve = CurveOf(g, "graphics", "distanceCurve");
    s.mergeCurve = CurveOf(g, "graphics", "mergeCurve");
    s.mergeScaleCurve = CurveOf(g, "graphics", "mergeScaleCurve");
    return s;
  } catch (const core::ContentError& e) {
    throw core::ContentError(core::Content::Path(relativePath) + ": " + e.what());
  }
}

ObjectTemplateRef BubbleSettings::BubbleTemplate() const {
  // The builder keeps its own copy, so the template stays valid after this BubbleSettings is gone,
  // and later changes to the settings do not reach it.
  BubbleSettings s = *this;
  // Built once and shared by the objects this template makes. The lower limits also hold for
  // settings filled in by code rather than by Load.
  auto mesh = engine::Mesh::Disc(0.5f, std::max(12, meshSegments), std::max(1, meshRings));
  return {"Bubble", [s, mesh](engine::GameObject* parent) {
            auto* root = engine::GameObject::Create("Bubble", parent);
            root->SetActive(false);  // wired up before its components wake
            root->SetTag(PhysicsHelper::TAG_BUBBLE);
            root->SetLayer(PhysicsHelper::LAYER_BUBBLE);
            auto* rb = root->Add<engine::Body>();
            rb->SetGravityScale(0);
            rb->SetFreezeRotation(true);
            // Damping starts at the upper end of the drag range.
            rb->SetLinearDamping(s.physics.BubbleDragMax());
            auto* body = root->Add<engine::CircleCollider>();
            // Same radius as the disc mesh above, so the drawn outline and the collider coincide;
            // change both together.
            body->SetRadius(0.5f);
            body->SetMaterial({0.1f, 0.55f});
            auto* view = root->Add<engine::MeshRenderer>();
            // Must be set before the object is activated: BubbleGraphicsBehavior::Awake copies
            // this mesh for its own use, and without one it has no vertices to bend.
            view->mesh = mesh;
            view->mainTexture = GameArt::BubbleBody();
            view->sortingOrder = 10;
            auto* g = root->Add<BubbleGraphicsBehavior>();
            g->squishCurve = s.squishCurve;
            g->distanceCurve = s.distanceCurve;
            g->mergeCurve = s.mergeCurve;
            g->mergeScaleCurve = s.mergeScaleCurve;
            g->maxDist = s.maxDist;
            g->maxForce = s.maxForce;
            auto* magnet = engine::GameObject::Create("Magnet", root);
            magnet->SetLayer(PhysicsHelper::LAYER_MAGNET);
            auto* trigger = magnet->Add<engine::CircleCollider>();
            trigger->SetTrigger(true);
            // The trigger's radius is twice the attraction distance, while its stay reach is the
            // distance itself: 1.3 gives 2.6 and 1.3.
            trigger->SetRadius(s.physics.attractionSettings.MaxAtrDistance * 2);
            trigger->SetStayReach(s.physics.attractionSettings.MaxAtrDistance);
            auto* b = root->Add<BubbleBehavior>();
            b->bubbleSize = s.bubbleSize;
            b->forceMult = s.forceMult;
            // Plain pointers to components on this root and its Magnet child; they are good for as
            // long as that hierarchy exists.
            b->colliderRef = body;
            b->attractionTrigger = trigger;
            b->graphics = g;
            // Returned still inactive; whoever takes the object has to switch it on.
            return root;
          }};
}

}  // namespace game
