// libFuzzer target: any file is read as a replay or refused with a message, never a crash or
// undefined behaviour; what is read writes back to a file that reads as the same replay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ReplayFile.h"

namespace {
void Check(const std::string& text) {
  app::Replay r;
  std::string error;
  if (!app::ParseReplay(text, r, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return;
  }
  app::Replay again;
  if (!app::ParseReplay(app::FormatReplay(r), again, error) || again.events != r.events || again.files != r.files ||
      again.stateHash != r.stateHash || again.frames != r.frames || again.seed != r.seed)
    __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Check(text);
  // Sealed again, so the reader behind the checksum is reached too.
  const size_t check = text.rfind("\ncheck ");
  Check(app::SealReplay(check == std::string::npos ? text : text.substr(0, check + 1)));
  return 0;
}
