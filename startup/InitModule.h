#pragma once
#include <string>

namespace startup {

// A start-up module: knows how to start one service. `Core` modules are always in the list;
// `Order` ranks a module among the others.
class InitModule {
 public:
  virtual ~InitModule() = default;
  virtual std::string ModuleName() const = 0;
  virtual void CreateComponent() = 0;
  virtual bool Core() const { return false; }
  virtual int Order() const { return 0; }
};

}  // namespace startup
