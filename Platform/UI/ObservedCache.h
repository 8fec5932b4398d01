#pragma once
// A value made from tracked members and kept until one of the members its last build read
// changes: a page model built once per change of its inputs instead of at every render.
//
//   struct State { ObservedCache<Snapshot> snapshot; };
//   auto snap = s.snapshot.get([&] { return Snapshot::from(app); });   // in a body
//
// Reads inside `build` subscribe the cache, not the body rendering now; the body subscribes to
// the cache instead, so a change of any input still re-renders it, and a re-render for another
// reason (its own state, a parent) reuses the value. Copies share one cache. Main thread only.
#include <cstdint>
#include <memory>
#include <utility>

#include "Platform/UI/Observable.h"

namespace platform::ui {

template <class T>
class ObservedCache {
 public:
  ObservedCache() : core_(std::make_shared<Core>()) {
    core_->inputs->onChange = [weak = std::weak_ptr<Core>(core_)] {
      if (auto core = weak.lock()) core->invalidate();
    };
  }

  // The held value, built first when there is none or an input changed since the last build.
  template <class Build>
  std::shared_ptr<const T> get(Build&& build) {
    core_->readers.access();
    if (!core_->value) {
      core_->inputs->generation++;  // reads of earlier builds no longer count
      ObservationRegistrar::Scope scope(core_->inputs);
      core_->value = std::make_shared<const T>(std::forward<Build>(build)());
      ++core_->builds;
    }
    return core_->value;
  }
  // Drops the value: the next get builds it and readers re-render.
  void invalidate() { core_->invalidate(); }
  bool holdsValue() const { return core_->value != nullptr; }
  std::uint64_t buildCount() const { return core_->builds; }

 private:
  struct Core {
    std::shared_ptr<ObservationSubscriber> inputs = std::make_shared<ObservationSubscriber>();
    ObservationRegistrar readers;
    std::shared_ptr<const T> value;
    std::uint64_t builds = 0;
    void invalidate() {
      if (!value) return;
      value.reset();
      readers.changed();
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace platform::ui
