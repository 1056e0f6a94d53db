#pragma once
#include <string>
#include <vector>

namespace app {

// Reads every content file the game needs; the faults, each with its file and field.
std::vector<std::string> CheckContent();

}  // namespace app
