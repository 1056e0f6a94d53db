/*
 * Holds the named text cases and the pools made from them, with an index by name hash and static
 * access to the current instance.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/Pool.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace game {

// Texts that float up over the field, by name.
class FloatingTextController : public engine::Component {
 public:
  struct FloatingTextCase {
    std::string name;
    core::ObjectTemplate floatingTextBehavior;  // the authored text object with its animation
    // Null until Init accepts the case.
    std::unique_ptr<core::Pool> floatingTextPool;
  };
  std::vector<FloatingTextCase> floatingTextCases;

  void Init();
  static FloatingTextController* Instance() { return instance_; }
  const FloatingTextCase* Find(const std::string& name) const;
  static void UnloadStatic() { instance_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void OnDestroy() override;

 private:
  // Name hash to position in floatingTextCases; reordering or removing cases after Init would make
  // these positions wrong.
  std::map<int32_t, size_t> floatingTextLink_;
  static inline FloatingTextController* instance_ = nullptr;
};

}  // namespace game
