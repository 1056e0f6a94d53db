// libFuzzer target: any text as the preferences file ("prefs.json" in the data directory) gives
// each value the game asks for, or its fallback, never a crash or undefined behaviour.
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "tests/fuzz/FuzzDir.h"

namespace {
std::string g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  g_dir = fuzz::TempDirectory("prefs");
  if (!engine::DataDirectory::Set(g_dir)) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteAll(g_dir + "/prefs.json", data, size);
  engine::Preferences::Reload();
  // The keys the game reads, and every other kind of value.
  for (const char* key : {"window.width", "window.height", "window.fullscreen", "FIRST_LAUNCH", "a"}) {
    (void)engine::Preferences::HasKey(key);
    (void)engine::Preferences::GetInt(key, 7);
    (void)engine::Preferences::GetFloat(key, 7);
    (void)engine::Preferences::GetString(key, "x");
  }
  std::error_code ec;
  std::filesystem::remove(g_dir + "/prefs.json", ec);
  std::filesystem::remove(g_dir + "/prefs.json.unreadable", ec);
  return 0;
}
