// libFuzzer target: any text in the place of a level file, or of the level database, comes back
// as faults or a database, never a crash, a leak, undefined behaviour or an allocation past the
// file's cap. Built twice: level_file_fuzz (the first byte picks which level file the rest
// replaces, in a copy of the small test levels) and level_database_fuzz (the input replaces the
// shipped database.json, beside the shipped level files).
#include <string>
#include <vector>

#include "core/util/Content.h"
#include "core/util/Curve.h"  // ContentError
#include "game/levels/LevelContent.h"
#include "tests/fuzz/FuzzDir.h"

namespace {
std::string g_dir;
#ifdef FUZZ_LEVEL_DATABASE
const char* const kFrom = "content/levels";
#else
const char* const kFrom = "tests/data/levels";
const char* const kFiles[] = {"a.json", "b.json", "c.json"};
#endif
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = fuzz::CopyToTemp(fuzz::Source(kFrom), "levels");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef FUZZ_LEVEL_DATABASE
  const std::string file = g_dir + "/database.json";
#else
  if (size == 0) return 0;
  const std::string file = g_dir + "/" + kFiles[data[0] % 3];
  ++data, --size;
#endif
  fuzz::Replaced replaced(file, data, size);
  std::vector<std::string> faults;
  auto db = game::LevelContent::Load(g_dir, faults);
  if ((db == nullptr) == faults.empty()) __builtin_trap();  // refused exactly when there is a fault
  // The text alone, as every other reader sees it first.
  try {
    core::Content::ParseJson(file, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const core::ContentError&) {
  }
  return 0;
}
