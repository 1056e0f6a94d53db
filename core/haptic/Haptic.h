/*
 * Declares the static front through which the game vibrates. Haptic owns one platform wrapper and
 * keeps an on/off flag, an event for its changes and a pointer to the save object that carries the
 * flag between sessions. No instance is needed: Init hands in the wrapper, and UnloadStatic is
 * registered to run at a static reset. A platform derives its own wrapper and overrides Play,
 * which takes seconds and a 0..1 intensity.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/save/SaveObject.h"
#include "core/util/Event.h"
#include "engine/scene/StaticState.h"

namespace core {

struct HapticData {
  float Duration = 0;   // seconds
  float Intensity = 0;  // 0..1
};

// The platform's vibrator behind one interface.
class BaseHapticWrapper {
 public:
  virtual ~BaseHapticWrapper() = default;
  virtual void Init() {}
  virtual void Play(float duration, float intensity) = 0;
  // The phone's one-shot request: whole milliseconds and an amplitude of 1..255.
  static int64_t Milliseconds(float duration) { return static_cast<int64_t>(duration * 1000); }
  static int Amplitude(float intensity);
};

// The desktop's vibrator: a game controller's rumble, with the phone's duration and amplitude.
class DesktopHapticWrapper : public BaseHapticWrapper {
 public:
  void Play(float duration, float intensity) override;
};

// Save object "haptic".
class HapticSave : public ISaveObject {
 public:
  bool IsActive = true;
  // The key must match the one in Read: SaveController writes a restored object once and compares
  // these keys with the stored members to spot a damaged name.
  void Write(OrderedJson& out) const override { out["IsActive"] = IsActive; }
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override {
    ReadMember(in, "IsActive", IsActive, faults);
  }
};

class Haptic {
 public:
  // The presets differ in strength alone; Milliseconds turns their 0.14 s into 140.
  static constexpr HapticData HAPTIC_LIGHT{0.14f, 0.4f};
  static constexpr HapticData HAPTIC_MEDIUM{0.14f, 0.6f};
  static constexpr HapticData HAPTIC_HARD{0.14f, 0.8f};

  static void Init(std::unique_ptr<BaseHapticWrapper> wrapper = std::make_unique<DesktopHapticWrapper>());
  static void Play(const HapticData& data) { Play(data.Duration, data.Intensity); }
  static void Play(float duration, float intensity);
  static bool IsActive() { return isActive_; }
  static void SetIsActive(bool active);
  static bool IsInitialized() { return isInitialized_; }
  static int OnStateChanged(std::function<void(bool)> handler);
  static void Unsubscribe(int id) { stateChanged_.Unsubscribe(id); }
  static void UnloadStatic();
  // The initializer is the point here: it registers the reset during static initialization.
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline bool isActive_ = true;
  static inline bool isInitialized_ = false;
  static inline std::unique_ptr<BaseHapticWrapper> wrapper_;
  static inline HapticSave* save_ = nullptr;
  static inline Event<bool> stateChanged_;
};

}  // namespace core
