#pragma once
#include <cstdint>
#include <string>

namespace core {

// The fixed string hash of saved names and easing names: the same in every run and on every
// machine, over the name's UTF-16 code units.
int32_t StringHash(const std::string& name);

}  // namespace core
