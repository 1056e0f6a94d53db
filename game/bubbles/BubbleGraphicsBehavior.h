#pragma once
// Draws one bubble as a soft mesh: it bulges toward the aim, wobbles on impact, shrinks into its
// partner when merging and is swallowed by a portal vertex by vertex.
#include <vector>

#include "core/tween/TweenCase.h"
#include "core/util/Curve.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/levels/LevelData.h"

namespace game {

class TeleportBehavior;

class BubbleGraphicsBehavior : public engine::Component {
 public:
  core::Curve squishCurve, distanceCurve, mergeCurve, mergeScaleCurve;
  float maxDist = 1;
  float maxForce = 0.035f;

  engine::MeshRenderer* meshView() const { return meshView_; }
  const std::vector<engine::Vec3>& VerticesRef() const { return verticesRef_; }
  const std::vector<engine::Vec3>& CurrentVertices() const;

  void SetData(const BubbleData& data);
  void SetTargetSquish(engine::Vec2 direction, float force);
  void Squish(const engine::ContactPoint& contact);
  void DoMerge(engine::GameObject* partner, core::SimpleCallback onComplete);
  void AbortMerge();
  void SetTeleport(TeleportBehavior* teleport);
  bool IsSquishing() const { return squishing_; }
  bool IsMergingVisually() const { return core::TweenExtensions::ExistsAndActive(mergeSequence_); }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float Weight(engine::Vec2 v, engine::Vec2 p) const;
  void Upload();
  void RestoreReference();
  void StepSquish();

  engine::MeshRenderer* meshView_ = nullptr;
  std::vector<engine::Vec3> verticesRef_, vertices_;
  engine::Rect restingSquare_;
  core::TweenHandle mergeSequence_;
  // The latest wobble, stepped in LateUpdate: impacts come every few frames and cost no heap.
  bool squishing_ = false;
  engine::Vec2 squishFrom_;
  float squishStrength_ = 0, squishElapsed_ = 0;
  engine::Handle<TeleportBehavior> teleport_;
};

}  // namespace game
