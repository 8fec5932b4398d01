#pragma once
// A tracked member whose type has no equality (a Trace, a graph object): every assignment notifies.
#include <utility>

#include "Platform/UI/Observable.h"

namespace skorvel {

template <class T>
class EveryAssignment {
 public:
  EveryAssignment() = default;
  const T& get() const {
    registrar_.access();
    return value_;
  }
  const T& peek() const { return value_; }
  void set(T v) {
    value_ = std::move(v);
    registrar_.changed();
  }

 private:
  T value_{};
  platform::ui::ObservationRegistrar registrar_;
};

}  // namespace skorvel
