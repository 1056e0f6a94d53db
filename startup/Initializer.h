#pragma once
// The services that live for the whole process, started in three stages for the loading screen:
// registration, the modules of the project's list in order, then the consent-dependent services.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "startup/InitModule.h"

namespace startup {

class Initializer;
class LoadingTask;

class ProjectInitSettings {
 public:
  std::vector<std::shared_ptr<InitModule>> modules;  // run order; empty entries are skipped
  const std::vector<std::shared_ptr<InitModule>>& Modules() const { return modules; }
  void Init(Initializer* initializer);
  template <class T>
  T* GetModule() const {
    for (auto& m : modules)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }
};

// A module given by its name and what it starts.
class ActionInitModule : public InitModule {
 public:
  ActionInitModule(std::string name, bool core, int order, std::function<void()> create)
      : name_(std::move(name)), core_(core), order_(order), create_(std::move(create)) {}
  std::string ModuleName() const override { return name_; }
  void CreateComponent() override {
    if (create_) create_();
  }
  bool Core() const override { return core_; }
  int Order() const override { return order_; }

 private:
  std::string name_;
  bool core_;
  int order_;
  std::function<void()> create_;
};

enum class AllowedFrameRates : int32_t { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

class ScreenSettings : public InitModule {
 public:
  bool setFrameRateAutomatically = false;
  AllowedFrameRates defaultFrameRate = AllowedFrameRates::Rate60;
  AllowedFrameRates batterySaveFrameRate = AllowedFrameRates::Rate30;  // not applied at start-up
  int sleepTimeout = -1;                                               // never dims
  // The display's refresh rate as a ratio; the engine reports whole hertz over 1.
  static inline std::function<std::pair<int, int>()> refreshRateRatio;
  std::string ModuleName() const override { return "Screen Settings"; }
  void CreateComponent() override;
};

// The in-game connection watch; without a probe address there is no watch.
class NetworkCheckInitModule : public InitModule {
 public:
  std::string probeUrl;
  std::string ModuleName() const override { return "Network Check"; }
  void CreateComponent() override;
};

// Services that may start only after the user's consent.
class SDKBehavior {
 public:
  virtual ~SDKBehavior() = default;
  virtual void Init() {}
  virtual void OnUserConsentReceived() = 0;
};

// A consent step: a loading task the loading screen runs.
class ISDKTaskBehavior {
 public:
  virtual ~ISDKTaskBehavior() = default;
  virtual LoadingTask* Task() = 0;
  virtual void Init(class SDKInitializer* initializer) = 0;
};

class SDKInitializer : public engine::Component {
 public:
  std::vector<std::shared_ptr<SDKBehavior>> behaviors;
  std::vector<std::shared_ptr<ISDKTaskBehavior>> tasksBehaviors;
  void Init();
  bool IsCompleted() const { return isCompleted_; }

 protected:
  void Update() override;

 private:
  bool checking_ = false, isCompleted_ = false;
};

class SystemMessage;

class Initializer : public engine::Component {
 public:
  std::shared_ptr<ProjectInitSettings> initSettings;
  SDKInitializer* sdkInitializer = nullptr;
  SystemMessage* systemMessage = nullptr;
  core::MusicSource* globalMusicSource = nullptr;  // the music that plays across scenes, or none

  void Init();
  void InitModules();
  void InitSDKs();

  static Initializer* Registered() { return initializer_.Get(); }
  static engine::GameObject* HostObject() { return initializer_ ? &initializer_->gameObject() : nullptr; }
  static engine::Transform* HostPlacement();
  static ProjectInitSettings* InitSettings() { return initSettings_.get(); }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline engine::Handle<Initializer> initializer_;
  static inline std::shared_ptr<ProjectInitSettings> initSettings_;
};

}  // namespace startup
