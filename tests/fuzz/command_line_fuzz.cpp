// libFuzzer target: any command line (arguments split at zero bytes) is parsed into options or
// refused with a message, never a crash or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;  // without the program's name, as main() passes them
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options && error.empty()) __builtin_trap();  // a refusal always says why
  if (options && (options->level < -1 || options->level >= 100000 || options->width < 64 || options->height > 8192))
    __builtin_trap();  // what is accepted is within the bounds the game relies on
  return 0;
}
