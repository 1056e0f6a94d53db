#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Opens a web page in the user's browser. Only plain http and https addresses pass; the
// browser is started with an argument vector, never through a shell.
class Links {
 public:
  static bool IsSafeWebLink(const std::string& url);
  static bool Open(const std::string& url);
  // Tests replace the launcher to see what would be started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  static void SetLauncher(Launcher launcher);
};

}  // namespace engine
