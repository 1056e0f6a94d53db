#pragma once
// Analytics modules listen on the event bus; events heard before a module is initialised are
// kept and handed over, in order and once, when it is.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/StaticState.h"
#include "startup/Analytics.h"

namespace startup {

class BaseAnalyticsModule {
 public:
  using Handler = std::function<void(const IAnalyticsEventData&)>;
  virtual ~BaseAnalyticsModule();
  void Init();
  bool IsInitialized() const { return isInitialized_; }
  virtual std::string TypeName() const = 0;

 protected:
  BaseAnalyticsModule() = default;
  // Called once by the owner right after construction: takes the handlers and subscribes.
  void Attach();
  virtual std::map<AnalyticsEventType, Handler> GetHandlers() = 0;
  virtual void OnInit() {}

 private:
  friend class AnalyticsModules;
  void OnEventFired(AnalyticsEventType type, const IAnalyticsEventData& data);
  std::map<AnalyticsEventType, Handler> handlers_;
  bool isInitialized_ = false;
  std::vector<std::function<void()>> eventsBeforeInitialization_;
  int subscription_ = 0;
};

class AnalyticsModules {
 public:
  // Makes a module and subscribes it to the bus.
  template <class T, class... Args>
  static T* Add(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = m.get();
    raw->Attach();
    analyticsModules_.push_back(std::move(m));
    return raw;
  }
  // Initialises every module of exactly type T.
  template <class T>
  static void OnModuleInitialized() {
    for (auto& m : analyticsModules_)
      if (auto* t = dynamic_cast<T*>(m.get()); t && typeid(*m) == typeid(T)) t->Init();
  }
  static void InitAll();
  static size_t Count() { return analyticsModules_.size(); }
  static void UnloadStatic() { analyticsModules_.clear(); }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline std::vector<std::unique_ptr<BaseAnalyticsModule>> analyticsModules_;
};

// Appends one JSON line per event to a file in the data directory, so a designer can read what
// players do. The file is moved aside to `<name>.1` once it passes `maxBytes`.
class EventLogModule : public BaseAnalyticsModule {
 public:
  static constexpr const char* FILE_NAME = "events.jsonl";
  static constexpr size_t DEFAULT_MAX_BYTES = 1024 * 1024;
  explicit EventLogModule(std::string path, size_t maxBytes = DEFAULT_MAX_BYTES)
      : path_(std::move(path)), maxBytes_(maxBytes) {}
  std::string TypeName() const override { return "EventLogModule"; }
  const std::string& Path() const { return path_; }

 protected:
  std::map<AnalyticsEventType, Handler> GetHandlers() override;

 private:
  void Append(const std::string& line);
  std::string path_;
  size_t maxBytes_;
};

}  // namespace startup
