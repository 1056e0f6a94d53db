// libFuzzer target: the save decoder must refuse or accept any bytes without a crash, a leak,
// undefined behaviour or an allocation past what the input could hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save/SaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::SaveFileData out;
  std::string error;
  if (core::DecodeSaveFile(data, size, out, error)) {
    // What decodes must encode and decode again to the same graph.
    auto again = core::EncodeSaveFile(out);
    core::SaveFileData back;
    if (!core::DecodeSaveFile(again.data(), again.size(), back, error)) __builtin_trap();
    if (back.entries.size() != out.entries.size() || back.array != out.array || back.list != out.list) __builtin_trap();
  }
  return 0;
}
