#pragma once
#include <memory>
#include <vector>

#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct ParticleSettings {
  float duration = 1;       // seconds of emission per cycle
  bool looping = false;
  bool playOnAwake = false;
  bool unscaledTime = false;
  FloatRange startLifetime{0.6f, 1.0f};
  FloatRange startSpeed{1.5f, 3.f};   // world units per second
  FloatRange startSize{0.12f, 0.25f};  // world units
  Color startColorA = Color::White(), startColorB = Color::White();  // each particle picks between
  Vec2 gravity{0, 0};
  float direction = 90;  // degrees, 0 along +x
  float spread = 360;    // degrees around the direction
  float shapeRadius = 0;
  float rateOverTime = 0;
  struct Burst {
    float time = 0;
    int count = 10;
  };
  std::vector<Burst> bursts;
  Gradient colorOverLifetime = Gradient::Fade(Color::White(), Color::White().WithAlpha(0));
  FloatRange sizeOverLifetime{1, 1};  // multiplier from birth to death
  float drag = 0;                     // fraction of speed lost per second
  int maxParticles = 500;
  bool worldSpace = true;
  std::shared_ptr<Texture> texture;  // a soft dot when none
};

class ParticleSystem : public Renderer {
 public:
  ParticleSettings settings;
  Handle<GameObject> followTarget;  // the system sits on the target every frame while it lives

  void Play();
  void Stop(bool clear = false);  // stops emitting; the living particles run out unless cleared
  void Clear();
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  void Simulate(float dt);  // advances by dt; Update calls it with the frame's time
  void Draw(const Camera& camera) override;
  static std::shared_ptr<Texture> SoftDot();
  // Particles born of bursts since the start, in every system: what reduced motion holds back.
  static uint64_t BurstParticles() { return burstParticles_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, size = 0.2f;
    Color color;
  };
  void Emit(int count);
  std::vector<Particle> particles_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  bool playing_ = false;
  float clock_ = 0, rateCarry_ = 0;
  size_t nextBurst_ = 0;
  static inline uint64_t burstParticles_ = 0;
};

}  // namespace engine
