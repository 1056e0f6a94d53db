#pragma once
// A level button on the map: closed, opened or current, and a tap that names its level.
#include <string>

#include "core/util/Event.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace ui {

// Three stars, the first `lit` of them filled.
std::string StarsLine(int lit);

class MapLevelAbstractBehavior : public engine::Component {
 public:
  engine::GameObject* button = nullptr;        // the tap target: inactive while the level is closed
  engine::TextRenderer* levelNumber = nullptr;
  engine::TextRenderer* bestStars = nullptr;  // under the button: the best win's stars, lit of three
  float tapRadius = 0.5f;                      // local units around the button's centre

  int LevelId() const { return levelId_; }
  virtual void Init(int id);
  virtual void OnButtonClicked();
  // The button takes a tap at this world point: the point lies on it (a closed level's too).
  bool Hits(engine::Vec2 world) const;

  // Raised with the tapped level's index.
  static core::Event<int>& OnLevelClicked() { return onLevelClicked_; }
  static void UnloadStatic() { onLevelClicked_.Clear(); }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  virtual void InitOpen() = 0;
  virtual void InitClose() = 0;
  virtual void InitCurrent() = 0;

 private:
  int levelId_ = -1;
  static inline core::Event<int> onLevelClicked_;
};

class MapLevelBehavior : public MapLevelAbstractBehavior {
 public:
  enum class State { Closed, Opened, Current };
  engine::SpriteRenderer* innerCircle = nullptr;
  engine::GameObject* currentMark = nullptr;  // the halo around the level to play next
  engine::GameObject* openedMark = nullptr;   // the star of a level already brewed
  engine::Color reachedText, reachedCircle, openedText, openedCircle, closedText, closedCircle;

  State state() const { return state_; }
  // A closed level refuses the tap: it shakes, and a note names the level to finish first.
  void OnButtonClicked() override;

 protected:
  void InitOpen() override;
  void InitClose() override;
  void InitCurrent() override;
  void Update() override;  // the current level's halo breathes, so the eye finds it on the path

 private:
  void Paint(State s, engine::Color text, engine::Color circle);
  State state_ = State::Closed;
  float haloScale_ = 0;  // the halo's own size, which the breathing swings about
  void Shake();
  float shakeLeft_ = 0;  // seconds of the refusal's shake still to run
  float restX_ = 0;      // where the shake leaves the level
};

}  // namespace ui
