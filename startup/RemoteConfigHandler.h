#pragma once
// Sources of the remote configuration text. The loading screen waits for one at most TIMEOUT
// seconds of real time.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Http.h"

namespace startup {

// Whether a fetched text can be a configuration: one JSON object.
bool IsConfigurationText(const std::string& text);

class RemoteConfigHandler {
 public:
  static constexpr double TIMEOUT = 20.0;
  virtual ~RemoteConfigHandler() { *alive_ = false; }
  virtual void Init() = 0;
  virtual void OnConfigLoaded() = 0;
  virtual void OnTimeout() = 0;
  virtual bool IsLoaded() = 0;
  // Playing offline: no request from here on; a source that has an authored text gives it at once.
  virtual void Offline() {}
  // Tests now and then once a frame; answers once, on the main loop.
  void LoadConfig(std::function<void(bool loaded)> configLoaded);

 protected:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The authored text, after half a second.
class RemoteConfigDebugHandler : public RemoteConfigHandler {
 public:
  static constexpr double DELAY = 0.5;
  explicit RemoteConfigDebugHandler(std::string text) : debugConfig(std::move(text)) {}
  void Init() override;
  void OnConfigLoaded() override;
  void OnTimeout() override {}
  bool IsLoaded() override { return isLoaded; }
  std::string debugConfig;
  bool isLoaded = false;
};

// The text fetched with a GET (given up before the loading limit); when that fails, the authored
// text, so the game still starts.
class RemoteConfigHttpHandler : public RemoteConfigHandler {
 public:
  RemoteConfigHttpHandler(std::string url, std::string fallback) : url_(std::move(url)), fallback_(std::move(fallback)) {}
  void Init() override;
  void OnConfigLoaded() override;
  void OnTimeout() override;
  bool IsLoaded() override { return isLoaded_; }
  void Offline() override;
  const std::string& Text() const { return text_; }

 private:
  std::string url_, fallback_, text_;
  bool isLoaded_ = false, offline_ = false;
  engine::HttpCall call_;  // released with the handler
};

}  // namespace startup
