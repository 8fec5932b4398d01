#pragma once

// A random-access iterator over a contiguous array of slots that hands out what `Access` makes of
// each slot: a span behind a pointer, an attribute as a (key, value) view. Lists that keep their
// elements in an array but show them as something else share it.
//
// `Access` gives value_type, reference and pointer, and the static functions get(const Slot*) and
// arrow(const Slot*).

#include <compare>
#include <cstddef>
#include <iterator>

namespace zolva::tracekit {

template <class Slot, class Access>
class SlotIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using iterator_concept = std::random_access_iterator_tag;
  using value_type = typename Access::value_type;
  using difference_type = std::ptrdiff_t;
  using reference = typename Access::reference;
  using pointer = typename Access::pointer;

  SlotIterator() = default;
  explicit SlotIterator(const Slot* p) : p_(p) {}

  reference operator*() const { return Access::get(p_); }
  pointer operator->() const { return Access::arrow(p_); }
  reference operator[](difference_type n) const { return Access::get(p_ + n); }
  SlotIterator& operator++() { ++p_; return *this; }
  SlotIterator operator++(int) { auto t = *this; ++p_; return t; }
  SlotIterator& operator--() { --p_; return *this; }
  SlotIterator operator--(int) { auto t = *this; --p_; return t; }
  SlotIterator& operator+=(difference_type n) { p_ += n; return *this; }
  SlotIterator& operator-=(difference_type n) { p_ -= n; return *this; }
  friend SlotIterator operator+(SlotIterator i, difference_type n) { return i += n; }
  friend SlotIterator operator+(difference_type n, SlotIterator i) { return i += n; }
  friend SlotIterator operator-(SlotIterator i, difference_type n) { return i -= n; }
  friend difference_type operator-(SlotIterator a, SlotIterator b) { return a.p_ - b.p_; }
  friend bool operator==(SlotIterator a, SlotIterator b) { return a.p_ == b.p_; }
  friend auto operator<=>(SlotIterator a, SlotIterator b) { return a.p_ <=> b.p_; }

 private:
  const Slot* p_ = nullptr;
};

}  // namespace zolva::tracekit
