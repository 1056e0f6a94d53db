#pragma once
// Developer runs (a chosen level, a frame budget, the bot) keep their data away from the player's.
#include <string>

#include "app/CommandLine.h"

namespace app {

// A run that is a developer's, not a player's: it must not touch the player's save.
bool IsDeveloperRun(const Options& o, bool headless);

// A data directory made for one run and removed with everything in it when the run ends.
class TemporaryDataDir {
 public:
  TemporaryDataDir() = default;
  ~TemporaryDataDir();
  TemporaryDataDir(const TemporaryDataDir&) = delete;
  TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
  bool Make(std::string* error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Whether PATH can be written as a screenshot: its folder exists and it is not a folder itself.
bool CanWriteScreenshot(const std::string& path, std::string* error);

}  // namespace app
