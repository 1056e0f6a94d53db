#pragma once
#include <string>

namespace startup {

// A start-up module: knows how to start one service.
class InitModule {
 public:
  virtual ~InitModule() = default;
  virtual std::string ModuleName() const = 0;
  virtual void CreateComponent() = 0;
};

}  // namespace startup
