/*
 * Emits, moves and draws particles on the CPU. Play resets the clock, the fractional emission and
 * the burst index; Update then places the system and hands the frame's time to Simulate, which
 * emits first and then ages, moves and removes particles. Draw turns the survivors into one batch
 * of quads. What a particle's position is measured from depends on settings.worldSpace, so Emit
 * and Draw must agree on it.
 */
#include "engine/render/Particles.h"

#include "engine/platform/Motion.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Time.h"

namespace engine {

std::shared_ptr<Texture> ParticleSystem::SoftDot() {
  static std::shared_ptr<Texture> dot = [] {
    const int n = 32;
    std::vector<uint32_t> px(n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Sampling at pixel centres keeps the dot symmetric: x = 0 gives -0.96875 and x = 31 gives
        // +0.96875.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.f - d, 0.f, 1.f);
        // A smoothstep falloff, flat at the centre and at the rim: halfway out a is 0.5 and the
        // alpha 0.25 * 2 = 0.5.
        px[y * n + x] = Texture::Pack(Color(1, 1, 1, a * a * (3 - 2 * a)));
      }
    return Texture::FromPixels(n, n, std::move(px), "soft-dot");
  }();
  return dot;
}

void ParticleSystem::Awake() {
  if (settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  clock_ = 0;
  rateCarry_ = 0;
  nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Update() {
  // Follow before simulating, so particles born this frame start at the target's present position.
  if (GameObject* t = followTarget.Get()) transform().SetPosition(t->transform().position());
  Simulate(settings.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Emit(int count) {
  // In local space particles are stored around zero and Draw adds the system's position, so living
  // ones move along with it.
  Vec3 origin = settings.worldSpace ? transform().position() : Vec3{};
  Vec3 scale = transform().worldScale();
  // At the cap the rest of the request is dropped, not kept for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
    float angle = (settings.direction + Random::Range(-0.5f, 0.5f) * settings.spread) * kDeg2Rad;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Particle p;
    p.pos = origin.xy() + dir * (settings.shapeRadius * Random::Value() * scale.x);
    p.vel = dir * settings.startSpeed.Lerp(Random::Value()) * scale.x;
    // The floor keeps Draw's age / life from dividing by zero.
    p.life = std::max(0.01f, settings.startLifetime.Lerp(Random::Value()));
    p.size = settings.startSize.Lerp(Random::Value()) * scale.x;
    p.color = Color::Lerp(settings.startColorA, settings.startColorB, Random::Value());
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (playing_) {
    clock_ += dt;
    // One long step may pass several bursts. They fire in list order, so the list must be sorted
    // by time: with 0, 0.5, 0.2 the last waits until 0.5.
    while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= clock_) {
      size_t before = particles_.size();
      Emit(settings.bursts[nextBurst_].count);
      // Born spent, yet from the same random numbers, so reduced motion changes no play.
      if (Motion::Reduced()) particles_.resize(before);
      burstParticles_ += Motion::Reduced() ? 0 : particles_.size() - before;
      ++nextBurst_;
    }
    if (settings.rateOverTime > 0) {
      // The fraction carries over: at rate 10 and dt 0.016 each step adds 0.16, so the seventh
      // reaches 1.12, emits one and keeps 0.12.
      rateCarry_ += settings.rateOverTime * dt;
      int n = static_cast<int>(rateCarry_);
      rateCarry_ -= n;
      Emit(n);
    }
    if (clock_ >= settings.duration) {
      if (settings.looping) {
        clock_ = 0;
        nextBurst_ = 0;
      } else {
        playing_ = false;
      }
    }
  }
  // Clamped because a long step would otherwise reverse the motion: drag 2 with dt 0.6 gives -0.2.
  float damp = std::max(0.f, 1.f - settings.drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.vel = (p.vel + settings.gravity * dt) * damp;
    p.pos += p.vel * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Draw(const Camera& cam) {
  if (particles_.empty()) return;
  Texture* tex = settings.texture ? settings.texture.get() : SoftDot().get();
  Vec3 offset = settings.worldSpace ? Vec3{} : transform().position();
  verts_.clear();
  idx_.clear();
  for (auto& p : particles_) {
    float t = p.age / p.life;
    // Half the size, since the corners are set out from the centre.
    float s = p.size * settings.sizeOverLifetime.Lerp(t) * 0.5f;
    Color c = p.color * settings.colorOverLifetime.Evaluate(t);
    Vec2 centre = cam.WorldToDevice(Vec3{p.pos, 0} + offset);
    float k = s * cam.UnitsToPixels();
    int base = static_cast<int>(verts_.size());
    verts_.push_back(MakeVertex({centre.x - k, centre.y - k}, c, {0, 0}));
    verts_.push_back(MakeVertex({centre.x + k, centre.y - k}, c, {1, 0}));
    verts_.push_back(MakeVertex({centre.x + k, centre.y + k}, c, {1, 1}));
    verts_.push_back(MakeVertex({centre.x - k, centre.y + k}, c, {0, 1}));
    idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  Graphics::DrawGeometry(tex->Device(), verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                         static_cast<int>(idx_.size()));
}

}  // namespace engine
