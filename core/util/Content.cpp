#include "core/util/Content.h"

#include <cstdlib>
#include <filesystem>

#include "core/util/Curve.h"
#include "engine/platform/Files.h"

namespace core {

namespace fs = std::filesystem;

namespace {
std::string& dir() {
  static std::string d;
  return d;
}

std::string Find() {
  if (const char* env = std::getenv("BREWPOP_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; up < 5 && !p.empty(); ++up, p = p.parent_path())
    if (fs::is_directory(p / "content" / "settings", ec)) return (p / "content").string();
  return "content";  // relative to the working directory, as a last resort
}
}  // namespace

const std::string& Content::Directory() {
  if (dir().empty()) dir() = Find();
  return dir();
}

void Content::SetDirectory(const std::string& d) { dir() = d; }

nlohmann::json Content::LoadJson(const std::string& relative) {
  std::string path = Path(relative);
  auto text = engine::ReadFile(path);
  if (!text) throw ContentError(path + ": cannot be read");
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(path + ": " + e.what());
  }
}

}  // namespace core
