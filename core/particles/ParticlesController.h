#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/Pool.h"
#include "core/tween/TweenCase.h"
#include "engine/render/Particles.h"
#include "engine/scene/StaticState.h"

namespace core {

// Optional extension on an effect object, told when its case starts and ends.
class ParticleBehaviour : public engine::Component {
 public:
  virtual void OnParticleActivated() {}
  virtual void OnParticleDisabled() {}
};

struct Particle {
  std::string particleName;
  ObjectTemplate effect;  // the authored effect object, with a particle system on its root
  bool SpecialBehaviour = false;
  std::unique_ptr<Pool> ParticlePool;
};

// One running effect.
class ParticleCase {
 public:
  float disableTime = -1;  // game time at which to stop it; -1 for none
  engine::Handle<engine::ParticleSystem> ParticleEffect;
  engine::Handle<ParticleBehaviour> SpecialBehavior;
  bool ResetParent = true;
  SimpleCallback Disabled;
  bool IsForceStopped = false;

  ParticleCase* SetPosition(engine::Vec3 p);
  ParticleCase* SetRotation(engine::Quat q);
  ParticleCase* SetScale(engine::Vec3 s);
  ParticleCase* SetDuration(float seconds);
  ParticleCase* SetTarget(engine::GameObject* target);
  ParticleCase* SetDisabledCallback(SimpleCallback cb) {
    Disabled = std::move(cb);
    return this;
  }
  void ForceDisable() { IsForceStopped = true; }
  bool IsAlive() const;  // the system or any system below it still has particles or emits
  void Stop();
  void Disable();
};
using ParticleCaseHandle = std::shared_ptr<ParticleCase>;

class ParticlesController : public engine::Component {
 public:
  std::vector<Particle> particles;  // authored

  void Init();
  static int RegisterParticle(Particle particle);
  static bool HasParticle(const std::string& name);
  static ParticleCaseHandle PlayParticle(const std::string& name, float delay = 0);
  static ParticleCaseHandle PlayParticle(int32_t hash, float delay = 0);
  // Ends a case at once, its particles cleared; its object goes back to the pool untouched after.
  static void StopNow(const ParticleCaseHandle& particleCase);
  static size_t ActiveCount() { return activeParticles_.size(); }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Update() override;

 private:
  static inline std::map<int32_t, std::unique_ptr<Particle>> registerParticles_;
  static inline std::vector<ParticleCaseHandle> activeParticles_;
  static inline std::vector<ParticleCaseHandle> delayedParticles_;
};

}  // namespace core
