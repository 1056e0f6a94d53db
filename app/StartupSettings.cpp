/*
 * Loads the startup settings from a JSON content file, checking the type of each known field
 * before copying it. Absent fields keep the struct's defaults and unknown ones are ignored. The
 * first bad field ends the load with a ContentError, so a caller gets a fully checked object or
 * none.
 */
#include "app/StartupSettings.h"

#include "core/util/Content.h"
#include "core/util/Curve.h"

namespace app {

bool StartupSettings::IsWebAddress(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, which makes this a
  // case-sensitive prefix test.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

StartupSettings StartupSettings::Load(const std::string& relativePath) {
  nlohmann::json j = core::Content::LoadJson(relativePath);
  std::string file = core::Content::Path(relativePath);
  auto fault = [&](const std::string& field, const std::string& what) {
    throw core::ContentError(file + ": field '" + field + "' " + what);
  };
  if (!j.is_object()) fault("(root)", "must be an object");
  StartupSettings s;
  auto url = [&](const char* name, std::string& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_string()) fault(name, "must be a string");
    out = it->get<std::string>();
    // An empty address passes, since it is a valid setting of its own.
    if (!out.empty() && !IsWebAddress(out)) fault(name, "must be an http or https address");
  };
  auto flag = [&](const char* name, bool& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_boolean()) fault(name, "must be true or false");
    out = it->get<bool>();
  };
  url("probeUrl", s.probeUrl);
  url("configUrl", s.configUrl);
  flag("checkNetworkConnection", s.checkNetworkConnection);
  flag("useManualControl", s.useManualControl);
  if (auto it = j.find("debugConfig"); it != j.end()) {
    if (!it->is_object()) fault("debugConfig", "must be an object");
    // Kept as compact JSON text, not in the file's own spacing.
    s.debugConfig = it->dump();
  }
  return s;
}

}  // namespace app
