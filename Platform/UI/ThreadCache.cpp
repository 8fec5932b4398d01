#include "Platform/UI/ThreadCache.h"

#include <algorithm>
#include <vector>

#include "Platform/Concurrency/ApplicationEnd.h"

namespace platform::ui {
namespace {

struct Registry;
// Trivially destructible, so it can be read at any point of the thread's end.
thread_local Registry* liveRegistry = nullptr;

struct Registry {
  std::vector<detail::ThreadCacheBase*> caches;
  Registry() { liveRegistry = this; }
  ~Registry() { liveRegistry = nullptr; }
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
};

// Made by the thread's first cache before that cache is complete, so it ends after every cache.
Registry& registry() {
  thread_local Registry r;
  return r;
}

}  // namespace

namespace detail {

ThreadCacheBase::ThreadCacheBase() {
  registry().caches.push_back(this);
  platform::concurrency::atApplicationEnd(&releaseThreadCaches);
}

ThreadCacheBase::~ThreadCacheBase() {
  if (liveRegistry) std::erase(liveRegistry->caches, this);
}

}  // namespace detail

void releaseThreadCaches() {
  if (!liveRegistry) return;
  for (auto* cache : liveRegistry->caches) cache->release();
}

}  // namespace platform::ui
