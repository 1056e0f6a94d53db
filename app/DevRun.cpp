/*
 * Decides which runs get a throwaway data directory, makes and removes that directory, and tests a
 * screenshot path before use. Failures come back as false with an optional message, so error may
 * be null.
 */
#include "app/DevRun.h"

#include <unistd.h>

#include <filesystem>

#include "engine/platform/Files.h"

namespace app {

namespace fs = std::filesystem;

bool IsDeveloperRun(const Options& o, bool headless) {
  // A headless run with no demo and no frame budget is left to the bot.
  bool botPlays = headless && o.demo.empty() && o.frames < 0;
  return o.level >= 0 || o.frames > 0 || o.autoplay || botPlays;
}

TemporaryDataDir::~TemporaryDataDir() {
  if (path_.empty()) return;
  // The error code keeps remove_all from throwing out of a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

bool TemporaryDataDir::Make(std::string* error) {
  path_ = engine::MakeTempDirectory("brewpop-run");
  if (path_.empty() && error) *error = "cannot make a temporary data directory";
  return !path_.empty();
}

bool CanWriteScreenshot(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::path p(path);
  // A bare file name has no parent, so the current folder is tested.
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (fs::is_directory(p, ec)) {
    if (error) *error = "--screenshot " + path + ": is a directory";
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = "--screenshot " + path + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  if (access(folder.c_str(), W_OK) != 0) {
    if (error) *error = "--screenshot " + path + ": the folder " + folder.string() + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace app
