#pragma once
// Observation: a body that reads a tracked member while it renders subscribes its component to
// that member; writing a different value marks those components for re-render on the next frame.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

// One component's subscription; the component owns it, members hold it weakly.
struct ObservationSubscriber {
  std::function<void()> onChange;
  unsigned generation = 0;  // bumped on each render; stale entries are ignored
};

class ObservationRegistrar {
 public:
  // Records a read by the body rendering now, if any.
  void access() const;
  // Notifies every component that read this member in its latest render.
  void changed() const;

  // The subscriber of the body rendering now (set by the host around a render).
  static ObservationSubscriber* current();
  // Makes `s` the subscriber of reads for its lifetime (nullptr: reads are not recorded).
  struct Scope {
    explicit Scope(std::shared_ptr<ObservationSubscriber> s);
    ~Scope();
    std::shared_ptr<ObservationSubscriber> saved;
  };

 private:
  struct Entry {
    std::weak_ptr<ObservationSubscriber> subscriber;
    unsigned generation;
  };
  mutable std::vector<Entry> entries_;
};

// A tracked member of an observable state holder.
template <class T>
class Tracked {
 public:
  Tracked() = default;
  Tracked(T v) : value_(std::move(v)) {}
  const T& get() const {
    registrar_.access();
    return value_;
  }
  operator const T&() const { return get(); }
  const T& operator()() const { return get(); }
  // Stores the value and notifies readers only when it differs.
  void set(T v) {
    if constexpr (requires { v == value_; }) {
      if (v == value_) return;
    }
    value_ = std::move(v);
    registrar_.changed();
  }
  Tracked& operator=(T v) {
    set(std::move(v));
    return *this;
  }
  // Changes the value in place and notifies.
  template <class F>
  void mutate(F&& f) {
    f(value_);
    registrar_.changed();
  }
  const T& peek() const { return value_; }  // reads without subscribing

 private:
  T value_{};
  ObservationRegistrar registrar_;
};

// Base of state holders; only a marker, members are Tracked<T>.
class Observable {
 public:
  virtual ~Observable() = default;
};

}  // namespace platform::ui
