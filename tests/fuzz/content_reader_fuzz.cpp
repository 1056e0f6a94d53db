// libFuzzer target: any text in the place of a content file comes back as faults or a database,
// never a crash, a leak, undefined behaviour or an allocation past the file's cap. The first byte
// picks the file the rest replaces, in a copy of the test levels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "game/levels/LevelContent.h"

namespace {
std::string g_dir;
const char* const kFiles[] = {"database.json", "a.json", "b.json", "c.json"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* source = std::getenv("BREWPOP_FUZZ_LEVELS");
  std::string from = source ? source : "tests/data/levels";
  char base[] = "/tmp/brewpop-content-fuzz-XXXXXX";
  if (!mkdtemp(base)) std::abort();
  g_dir = base;
  std::filesystem::copy(from, g_dir);
  if (!std::filesystem::exists(g_dir + "/database.json")) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string file = g_dir + "/" + kFiles[data[0] % 4];
  std::string original;
  {
    std::ifstream in(file, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                 static_cast<std::streamsize>(size - 1));
  std::vector<std::string> faults;
  auto db = game::LevelContent::Load(g_dir, faults);
  if ((db == nullptr) == faults.empty()) __builtin_trap();  // refused exactly when there is a fault
  // The text alone, as every other reader sees it first.
  try {
    core::Content::ParseJson(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } catch (const core::ContentError&) {
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
  return 0;
}
