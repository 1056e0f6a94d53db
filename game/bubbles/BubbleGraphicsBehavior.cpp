/*
 * Bends a bubble's disc by rewriting its vertices on the CPU. Awake keeps the resting outline in
 * verticesRef_; the aim bulge, wobble, merge and portal each compute vertices_ from that outline,
 * so deformations do not add up from frame to frame, and Upload copies the result to the mesh.
 * Wobble and portal run in LateUpdate, the merge as a tween sequence. They share vertices_, so the
 * last to write in a frame decides the shape. When a wobble or merge runs its course, or the
 * portal is cleared, RestoreReference makes the disc round again.
 */
#include "game/bubbles/BubbleGraphicsBehavior.h"

#include <algorithm>
#include <cmath>

#include "core/tween/Tween.h"
#include "engine/platform/Motion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/obstacles/TeleportBehavior.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
Vec2 Normalise(Vec2 v) { return v.Length() > 1e-5f ? v / v.Length() : Vec2{}; }
Vec2 XY(Vec3 v) { return {v.x, v.y}; }
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

void BubbleGraphicsBehavior::Awake() {
  meshView_ = gameObject().Get<engine::MeshRenderer>();
  if (meshView_ && meshView_->mesh) {
    // A copy of our own, so rewriting vertices never touches another bubble.
    meshView_->mesh = std::make_shared<engine::Mesh>(*meshView_->mesh);
    verticesRef_ = meshView_->mesh->vertices;
    vertices_ = verticesRef_;
    // The disc's texture coordinates span the square round its outline.
    float r = 0;
    for (const Vec3& v : verticesRef_) r = std::max({r, std::abs(v.x), std::abs(v.y)});
    // r is the largest absolute coordinate, so a disc of radius 0.5 gives a square from (-0.5,
    // -0.5) with sides of 1.
    restingSquare_ = {-r, -r, 2 * r, 2 * r};
    Upload();
  }
}

const std::vector<Vec3>& BubbleGraphicsBehavior::CurrentVertices() const {
  // The method returns a reference, so the case without a mesh needs an empty vector that outlives
  // the call.
  static const std::vector<Vec3> none;
  return meshView_ && meshView_->mesh ? meshView_->mesh->vertices : none;
}

void BubbleGraphicsBehavior::Upload() {
  if (!meshView_ || !meshView_->mesh) return;
  meshView_->mesh->vertices = vertices_;
  // Round, the disc is its pictures' square: drawn as one quad rather than its hundreds of triangles.
  if (vertices_ == verticesRef_) meshView_->asQuad = restingSquare_;
  else meshView_->asQuad.reset();
}

void BubbleGraphicsBehavior::RestoreReference() {
  vertices_ = verticesRef_;
  Upload();
}

float BubbleGraphicsBehavior::Weight(Vec2 v, Vec2 p) const {
  float arg = maxDist == 0 ? 0.f : Clamp01(((v - p).Length() - maxDist) / (0 - maxDist));
  return distanceCurve.Evaluate(arg);
}

void BubbleGraphicsBehavior::SetData(const BubbleData& data) {
  if (!meshView_) return;
  meshView_->properties.SetTexture("_Icon_Texture", data.icon ? data.icon->texture : nullptr);
  meshView_->properties.SetColor("_Color", data.color);
}

void BubbleGraphicsBehavior::SetTargetSquish(Vec2 direction, float force) {
  for (size_t i = 0; i < verticesRef_.size(); ++i) {
    Vec2 v = XY(verticesRef_[i]);
    // A positive amount pulls the vertex toward the aimed point. Normalise gives zero for a vertex
    // lying on that point, which therefore stays put.
    Vec2 w = v - Normalise(v - direction) * (maxForce * Weight(v, direction) * force * 5);
    vertices_[i] = {w.x, w.y, 0};
  }
  Upload();
}

void BubbleGraphicsBehavior::Squish(const engine::ContactPoint& contact) {
  // OnDisable has already cleared the wobble of an inactive bubble; starting one here would leave
  // it waiting for the next use from the pool.
  if (!gameObject().activeInHierarchy()) return;
  // A new impact replaces the wobble under way.
  squishFrom_ = XY(transform().position()) - contact.point;
  // Half the impulse, capped at 1: an impulse of 0.5 gives 0.25, and 2 or more gives full
  // strength. Reduced motion lowers the cap to kMaxWobble.
  squishStrength_ = std::min(Clamp01(contact.normalImpulse * 0.5f), engine::Motion::Reduced() ? engine::Motion::kMaxWobble : 1.f);
  squishElapsed_ = 0;
  squishing_ = true;
}

void BubbleGraphicsBehavior::StepSquish() {
  squishElapsed_ += engine::Time::deltaTime();
  if (squishElapsed_ >= 0.4f) {
    squishing_ = false;
    RestoreReference();  // the wobble's curve ends at rest: round again
    return;
  }
  float s = squishCurve.Evaluate(squishElapsed_ / 0.4f) * squishStrength_;
  Vec2 p = squishFrom_;
  for (size_t i = 0; i < verticesRef_.size(); ++i) {
    Vec2 v = XY(verticesRef_[i]);
    Vec2 w = v + Normalise(v - p) * (maxForce * Weight(v, p) * s);
    vertices_[i] = {w.x, w.y, 0};
  }
  Upload();
}

void BubbleGraphicsBehavior::DoMerge(engine::GameObject* partner, core::SimpleCallback onComplete) {
  // A wobble still running would overwrite the merge's vertices from LateUpdate.
  squishing_ = false;
  // Handles rather than pointers, as either bubble may go during the 0.2 s. Without this one the
  // sequence ends and onComplete is not called; without the partner the disc shrinks where it is.
  engine::Handle<BubbleGraphicsBehavior> self(this);
  engine::Handle<engine::GameObject> other(partner);
  float k = onComplete ? 0.f : 1.f;  // only the absorbed bubble slides onto its partner
  float elapsed = 0;
  mergeSequence_ = core::Tween::InvokeSequence([self, other, k, onComplete, elapsed]() mutable {
    BubbleGraphicsBehavior* g = self.Get();
    if (!g) return false;
    elapsed += engine::Time::deltaTime();
    if (elapsed >= 0.2f) {
      // The shape is restored and the handle cleared before the callback, which may pool this
      // bubble or start another merge. Nothing touches g after it.
      g->RestoreReference();
      g->mergeSequence_.reset();
      if (onComplete) onComplete();
      return false;
    }
    float t = elapsed / 0.2f;
    Vec2 o = other ? XY(g->transform().position()) - XY(other->transform().position()) : Vec2{};
    float a = o.Length();
    Vec2 n = Normalise(o);
    float s = Clamp01(1 - g->mergeScaleCurve.Evaluate(t));
    // n points from the partner to this bubble, so with k at 1 a mergeCurve value of -1 shifts the
    // mesh by the whole distance toward the partner.
    float slide = a * k * g->mergeCurve.Evaluate(t);
    for (size_t i = 0; i < g->verticesRef_.size(); ++i) {
      Vec2 w = XY(g->verticesRef_[i]) * s + n * slide;
      g->vertices_[i] = {w.x, w.y, 0};
    }
    g->Upload();
    return true;
  });
}

// Stops the merge without calling its onComplete, so the caller must settle whatever that callback
// would have done.
void BubbleGraphicsBehavior::AbortMerge() {
  if (!mergeSequence_) return;
  core::Tween::StopCustomSequence(mergeSequence_);
  mergeSequence_.reset();
  RestoreReference();
}

void BubbleGraphicsBehavior::SetTeleport(TeleportBehavior* t) {
  teleport_ = t;
  if (!t) RestoreReference();
}

void BubbleGraphicsBehavior::LateUpdate() {
  if (squishing_) StepSquish();
  // Runs after the wobble step and starts from the resting outline, so while a portal is set its
  // shape replaces the wobble's.
  TeleportBehavior* t = teleport_.Get();
  if (!t) return;
  Vec3 pos = transform().position();
  Vec3 tp = t->transform().position();
  Vec3 offset = pos - tp;
  engine::Quat rot = transform().rotation();
  Vec2 a = XY(offset);
  if (!t->IsPointInside(XY(pos))) a = XY(rot * offset);
  for (size_t i = 0; i < verticesRef_.size(); ++i) {
    Vec3 world = rot * verticesRef_[i] + pos;
    // Vertices inside the portal all collapse to the one point a; the rest keep their resting
    // place.
    vertices_[i] = t->IsPointInside(XY(world)) ? Vec3{a.x, a.y, 0} : Vec3{verticesRef_[i].x, verticesRef_[i].y, 0};
  }
  Upload();
}

void BubbleGraphicsBehavior::OnDisable() {
  squishing_ = false;
  core::Tween::StopCustomSequence(mergeSequence_);
  mergeSequence_.reset();
  RestoreReference();  // back to the pool: its next use starts round
}

}  // namespace game
