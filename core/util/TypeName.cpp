/*
 * Demangles a type name, falling back to the mangled text, and keeps what follows the last "::".
 */
#include "core/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

std::string TypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, so std::free must release it.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : mangled;
  if (auto at = name.rfind("::"); at != std::string::npos) name = name.substr(at + 2);
  return name;
}

}  // namespace core
