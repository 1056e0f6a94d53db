/*
 * Runs pooled particle effects by name. RegisterParticle gives an effect its own pool under the
 * hash of its name; PlayParticle takes a copy from that pool and wraps it in a case, which goes to
 * the active list or waits in the delayed one. Update polls the active cases, stops those past
 * their time and disables those with nothing left alive. Deactivating the object is what frees it
 * for its pool, so a case has to pass through Disable before its object is reused.
 */
#include "core/particles/ParticlesController.h"

#include "core/tween/Tween.h"
#include "core/util/Hash.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"

namespace core {

using engine::Log;

ParticleCase* ParticleCase::SetPosition(engine::Vec3 p) {
  if (auto* s = ParticleEffect.Get()) s->transform().SetPosition(p);
  return this;
}
ParticleCase* ParticleCase::SetRotation(engine::Quat q) {
  if (auto* s = ParticleEffect.Get()) s->transform().SetRotation(q);
  return this;
}
ParticleCase* ParticleCase::SetScale(engine::Vec3 v) {
  if (auto* s = ParticleEffect.Get()) s->transform().SetLocalScale(v);
  return this;
}
// The deadline counts from this call, not from the effect's start: 2 s set at game time 10 gives
// 12, whatever delay is still pending.
ParticleCase* ParticleCase::SetDuration(float seconds) {
  disableTime = engine::Time::time() + seconds;
  return this;
}
ParticleCase* ParticleCase::SetTarget(engine::GameObject* target) {
  if (auto* s = ParticleEffect.Get()) s->followTarget = target;
  return this;
}

namespace {
// Whether any active particle system in `o`'s hierarchy is alive; asked every frame, so it
// walks the tree instead of collecting it.
bool AnyAlive(const engine::GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (auto& c : o.components())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(c.get()); p && !c->IsDestroyPending() && p->IsAlive())
      return true;
  for (auto& ch : o.children())
    if (AnyAlive(*ch)) return true;
  return false;
}
}  // namespace

bool ParticleCase::IsAlive() const {
  auto* s = ParticleEffect.Get();
  return s && AnyAlive(s->gameObject());
}

// Unlike Disable, this does not ask for the particles to be cleared, so Update keeps the case
// until IsAlive turns false.
void ParticleCase::Stop() {
  if (auto* s = ParticleEffect.Get()) {
    std::vector<engine::ParticleSystem*> all;
    s->gameObject().GetAllInTree(all);
    for (auto* p : all) p->Stop();
  }
}

// Takes parent, particles and follow target off the object before the pool can hand it out again.
// The callbacks come last and run even when the effect object no longer exists.
void ParticleCase::Disable() {
  auto* s = ParticleEffect.Get();
  if (s) {
    if (ResetParent && s->gameObject().parent()) s->transform().SetParent(nullptr);
    s->Stop(true);
    s->followTarget.Reset();
    s->gameObject().SetActive(false);  // back to its pool
  }
  if (auto* b = SpecialBehavior.Get()) b->OnParticleDisabled();
  if (Disabled) Disabled();
}

void ParticlesController::Init() {
  for (auto& p : particles) RegisterParticle(std::move(p));
  particles.clear();
}

int ParticlesController::RegisterParticle(Particle particle) {
  if (particle.particleName.empty()) {
    Log::Error("[Particle Controller]: Particle can't be initialized with empty name!");
    return -1;
  }
  if (!particle.effect) {
    Log::Error("[Particle Controller]: Particle can't be initialized without linked template! (" + particle.particleName + ")");
    return -1;
  }
  int32_t hash = StringHash(particle.particleName);
  if (registerParticles_.count(hash)) {
    Log::Error("[Particle Controller]: Particle with name " + particle.particleName + " already register!");
    return -1;
  }
  ObjectTemplate t = particle.effect;
  // The pool takes its name from the template, and a second pool of the same name is refused by
  // PoolManager.
  t.name = particle.particleName;
  particle.ParticlePool = std::make_unique<Pool>(t);
  registerParticles_[hash] = std::make_unique<Particle>(std::move(particle));
  return hash;
}

bool ParticlesController::HasParticle(const std::string& name) { return registerParticles_.count(StringHash(name)) > 0; }

ParticleCaseHandle ParticlesController::PlayParticle(const std::string& name, float delay) {
  if (!registerParticles_.count(StringHash(name))) {
    Log::Error("[Particles System]: Particle with type " + name + " is missing!");
    return nullptr;
  }
  return PlayParticle(StringHash(name), delay);
}

void ParticlesController::StopNow(const ParticleCaseHandle& c) {
  if (!c) return;
  std::erase(activeParticles_, c);
  std::erase(delayedParticles_, c);
  c->Disable();
}

ParticleCaseHandle ParticlesController::PlayParticle(int32_t hash, float delay) {
  auto it = registerParticles_.find(hash);
  if (it == registerParticles_.end()) {
    Log::Error("[Particles System]: Particle with hash " + std::to_string(hash) + " is missing!");
    return nullptr;
  }
  const std::string& name = it->second->particleName;
  GameObject* obj = it->second->ParticlePool->GetPooledObject();
  if (!obj) return nullptr;
  obj->SetActive(true);
  auto c = std::make_shared<ParticleCase>();
  c->ParticleEffect = obj->Get<engine::ParticleSystem>();
  c->SpecialBehavior = obj->Get<ParticleBehaviour>();
  if (!c->ParticleEffect) {
    Log::Error("[Particles System]: Particle " + name + " has no particle system");
    obj->SetActive(false);
    return nullptr;
  }
  if (delay <= 0) {
    c->ParticleEffect->Play();
    if (auto* b = c->SpecialBehavior.Get()) b->OnParticleActivated();
    activeParticles_.push_back(c);
  } else {
    // The object stays active while it waits, since an inactive one counts as free in the pool;
    // just its system is halted.
    c->ParticleEffect->Stop(true);
    delayedParticles_.push_back(c);
    std::weak_ptr<ParticleCase> weak = c;
    Tween::DelayedCall(delay, [weak] {
      auto pc = weak.lock();
      if (!pc) return;
      // Update looks at the active list alone, so a waiting case, which has no particles yet, is
      // not taken for a finished one.
      std::erase(delayedParticles_, pc);
      if (auto* s = pc->ParticleEffect.Get()) {
        s->Play();
        if (auto* b = pc->SpecialBehavior.Get()) b->OnParticleActivated();
        activeParticles_.push_back(pc);
      }
    });
  }
  return c;
}

void ParticlesController::Update() {
  float now = engine::Time::time();
  // Backwards, so erasing entry i shifts just the entries already visited.
  for (size_t i = activeParticles_.size(); i-- > 0;) {
    ParticleCaseHandle c = activeParticles_[i];
    if (c->IsForceStopped || (c->disableTime >= 0 && now > c->disableTime)) c->Stop();
    if (!c->IsAlive()) {
      // The case leaves the list before its callbacks run, as they may start other particles; the
      // local handle keeps it alive meanwhile.
      activeParticles_.erase(activeParticles_.begin() + static_cast<long>(i));
      c->Disable();
    }
  }
}

void ParticlesController::UnloadStatic() {
  // Cases are dropped without Disable, so their end callbacks do not run. Clearing the registry
  // destroys the pools, which take themselves out of PoolManager.
  activeParticles_.clear();
  delayedParticles_.clear();
  registerParticles_.clear();
}

}  // namespace core
