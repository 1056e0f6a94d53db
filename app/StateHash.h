#pragma once
// The game's state in one number, for telling whether two runs ended the same way: every
// bubble's position, velocity, family and stage; turns, recipe progress, level, lives and coins.
#include <cstdint>
#include <string>

namespace app {

uint64_t StateHash();
std::string StateHashText();  // 16 hex digits

}  // namespace app
