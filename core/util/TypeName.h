#pragma once
#include <string>
#include <typeinfo>

namespace core {

// A class's readable name without namespaces ("UIGame"), for messages that name a kind.
std::string TypeName(const char* mangledName);
inline std::string TypeName(const std::type_info& type) { return TypeName(type.name()); }

}  // namespace core
