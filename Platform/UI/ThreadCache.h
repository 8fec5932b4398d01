#pragma once
// A cache kept per thread that holds Qt values (fonts, text layouts, images). Qt values must not
// be destroyed after the Qt application, and a main thread's thread_local ends only after main()
// returns: so every such cache registers with its thread, and releaseThreadCaches() empties the
// calling thread's caches. The main thread's are emptied as the application ends (a step run by
// platform::host::Application); a thread that ends first empties its own.
//
//   thread_local ThreadCache<std::unordered_map<Key, QFont>> cache;
//   cache->find(key) ...

#include <utility>

namespace platform::ui {

// Empties every cache of the calling thread. Safe at any time, also while or after the thread's
// caches are destroyed.
void releaseThreadCaches();

namespace detail {
class ThreadCacheBase {
 public:
  ThreadCacheBase();
  virtual ~ThreadCacheBase();
  ThreadCacheBase(const ThreadCacheBase&) = delete;
  ThreadCacheBase& operator=(const ThreadCacheBase&) = delete;
  virtual void release() = 0;
};
}  // namespace detail

template <class T>
class ThreadCache final : public detail::ThreadCacheBase {
 public:
  T& operator*() { return value_; }
  T* operator->() { return &value_; }
  // A fresh value, so that the memory goes too (a cleared map keeps its buckets).
  void release() override { value_ = T(); }

 private:
  T value_{};
};

}  // namespace platform::ui
