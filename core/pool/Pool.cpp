/*
 * Keeps the registry of pools, as a list for bulk operations and a map for lookup by name. Both
 * hold borrowed pointers, and a pool removes itself through Forget when destroyed; only pools
 * passed to Adopt are owned here.
 */
#include "core/pool/Pool.h"

#include <algorithm>

namespace core {

IPool::~IPool() = default;

bool PoolManager::AddPool(IPool* pool) {
  if (!pool) {
    engine::Log::Error("[Pool]: Attempted to add a null pool reference. Please ensure a valid IPool instance is provided.");
    return false;
  }
  if (poolsDictionary_.count(pool->Name())) {
    engine::Log::Error("[Pool] Adding a new pool failed. Name \"" + pool->Name() + "\" already exists.");
    return false;
  }
  poolsList_.push_back(pool);
  poolsDictionary_[pool->Name()] = pool;
  return true;
}

bool PoolManager::HasPool(const std::string& name) { return poolsDictionary_.count(name) > 0; }

IPool* PoolManager::GetPoolByName(const std::string& name) {
  auto it = poolsDictionary_.find(name);
  if (it == poolsDictionary_.end()) {
    engine::Log::Error("[Pool] Not found pool with name: '" + name + "'");
    return nullptr;
  }
  return it->second;
}

bool PoolManager::DestroyPool(IPool* pool) {
  if (!pool) {
    engine::Log::Error("[Pool]: Attempted to destroy a null pool reference. Please ensure a valid IPool instance is provided.");
    return false;
  }
  // Destroys the pool's copies and unlists it, but does not delete the pool object, which stays
  // with its owner.
  pool->Clear();
  bool was = std::find(poolsList_.begin(), poolsList_.end(), pool) != poolsList_.end();
  Forget(pool);
  return was;
}

void PoolManager::Forget(IPool* pool) {
  std::erase(poolsList_, pool);
  for (auto it = poolsDictionary_.begin(); it != poolsDictionary_.end();)
    it = it->second == pool ? poolsDictionary_.erase(it) : std::next(it);
}

void PoolManager::ReturnToPool() {
  // Iterates over a copy, so a pool added or removed while objects are being deactivated cannot
  // invalidate the loop.
  auto pools = poolsList_;
  for (IPool* p : pools) p->ReturnToPoolEverything(true);
}

IPool* PoolManager::Adopt(std::unique_ptr<IPool> pool) {
  owned_.push_back(std::move(pool));
  return owned_.back().get();
}

void PoolManager::UnloadStatic() {
  poolsList_.clear();
  poolsDictionary_.clear();
  // Moved out first, since each pool's destructor calls back into Forget; by then the shared
  // containers are already empty.
  auto owned = std::move(owned_);
  owned_.clear();
  owned.clear();
}

IPool* PoolExtensions::GetPool(const ObjectTemplate& t) {
  // Matching is by name alone: a different template with the same name receives the existing pool.
  if (PoolManager::HasPool(t.name)) return PoolManager::GetPoolByName(t.name);
  return PoolManager::Adopt(std::make_unique<Pool>(t));
}

}  // namespace core
