#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Opens a web page in the user's browser. Only well-formed http and https addresses without a
// user part pass; the opener gets the address as one argument, never through a shell, and is
// waited for aside, so the frame loop never blocks on it.
class Links {
 public:
  static bool IsSafeWebLink(const std::string& url);
  static bool Open(const std::string& url);
  // Tests replace the launcher to see what would be started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  static void SetLauncher(Launcher launcher);
};

}  // namespace engine
