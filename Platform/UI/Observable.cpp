/*
 * Ties reads of tracked members to the subscriber held in gOwner: a Scope installs one and puts
 * the previous back, access() records it with its generation, and changed() calls back those whose
 * recorded generation is still current.
 */
#include "Platform/UI/Observable.h"

namespace platform::ui {

namespace {
std::shared_ptr<ObservationSubscriber> gOwner;
}  // namespace

ObservationSubscriber* ObservationRegistrar::current() { return gOwner.get(); }

ObservationRegistrar::Scope::Scope(std::shared_ptr<ObservationSubscriber> s) : saved(std::move(gOwner)) {
  gOwner = std::move(s);
}
ObservationRegistrar::Scope::~Scope() { gOwner = std::move(saved); }

void ObservationRegistrar::access() const {
  ObservationSubscriber* cur = gOwner.get();
  if (!cur) return;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->subscriber.lock().get() == cur) {
      it->generation = cur->generation;
      return;
    }
  }
  // Drop dead entries while we are here, so long-lived members do not grow.
  std::erase_if(entries_, [](const Entry& e) { return e.subscriber.expired(); });
  entries_.push_back({gOwner, cur->generation});
}

void ObservationRegistrar::changed() const {
  // Strong references are gathered before any callback runs, since a callback may read this member
  // and grow entries_ under the loop.
  std::vector<std::shared_ptr<ObservationSubscriber>> live;
  for (auto& e : entries_) {
    auto s = e.subscriber.lock();
    // An entry noted at generation 4 is skipped once its subscriber reaches 5 without reading
    // again.
    if (s && s->generation == e.generation) live.push_back(std::move(s));
  }
  for (auto& s : live)
    if (s->onChange) s->onChange();
}

}  // namespace platform::ui
