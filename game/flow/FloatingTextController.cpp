/*
 * Builds one pool for each valid text case and finds cases by the hash of their name. Init must
 * run before Find, which otherwise has an empty index to search.
 */
#include "game/flow/FloatingTextController.h"

#include "core/util/Hash.h"
#include "engine/platform/Log.h"

namespace game {

void FloatingTextController::Init() {
  instance_ = this;
  floatingTextLink_.clear();
  for (size_t i = 0; i < floatingTextCases.size(); ++i) {
    FloatingTextCase& c = floatingTextCases[i];
    // A case without a name or template is logged and skipped, so it gets no pool and Find cannot
    // reach it.
    if (c.name.empty()) {
      engine::Log::Error("[Floating Text]: Floating Text initialization failed. A unique name (ID) must be provided. "
                         "Please ensure the 'name' field is not empty before proceeding.");
      continue;
    }
    if (!c.floatingTextBehavior) {
      engine::Log::Error("Floating Text (" + c.name +
                         ") initialization failed. No Floating Text Behavior linked. Please assign a valid Floating Text "
                         "Behavior before proceeding.");
      continue;
    }
    c.floatingTextPool = std::make_unique<core::Pool>(c.floatingTextBehavior, c.name);
    // Stores the position, not a pointer. With a repeated name the later case wins the lookup.
    floatingTextLink_[core::StringHash(c.name)] = i;
  }
}

const FloatingTextController::FloatingTextCase* FloatingTextController::Find(const std::string& name) const {
  auto it = floatingTextLink_.find(core::StringHash(name));
  return it == floatingTextLink_.end() ? nullptr : &floatingTextCases[it->second];
}

void FloatingTextController::OnDestroy() {
  for (auto& c : floatingTextCases)
    if (c.floatingTextPool) core::PoolManager::DestroyPool(c.floatingTextPool.get());
  // Leaves the pointer alone if another instance has since registered.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace game
