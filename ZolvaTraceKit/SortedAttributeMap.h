#pragma once

// The container behind TelemetryAttributes: a map from text keys to values held in one contiguous
// array sorted by key, so that walking a span's attributes reads memory in order instead of
// chasing tree nodes. It offers the std::map operations the code base uses with the same meaning:
// byte-wise key order, heterogeneous lookup by std::string_view, an existing key wins on insert and
// emplace, and equality element by element.
//
// Keys that arrive in order are appended. An out-of-order key that would move many elements of a
// large map goes into a second sorted run at the end of the array instead; that run is merged into
// the main one once it outgrows the square root of the size. A map built from shuffled input thus
// costs O(n·√n) element moves instead of O(n²). Iterators walk both runs in key order.
//
// Unlike std::map, every insertion or erase invalidates iterators, pointers and references.

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zolva::tracekit {

template <typename Value>
class SortedAttributeMap {
public:
  using key_type = std::string;
  using mapped_type = Value;
  using value_type = std::pair<std::string, Value>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using key_compare = std::less<>;
  using reference = value_type&;
  using const_reference = const value_type&;

  template <bool Const>
  class Iterator {
  public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = SortedAttributeMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;

    Iterator() = default;
    // iterator -> const_iterator
    template <bool OtherConst>
      requires(Const && !OtherConst)
    Iterator(const Iterator<OtherConst>& other)
        : begin_(other.begin_), mid_(other.mid_), end_(other.end_), main_(other.main_), tail_(other.tail_),
          inTail_(other.inTail_) {}

    reference operator*() const { return inTail_ ? *tail_ : *main_; }
    pointer operator->() const { return inTail_ ? tail_ : main_; }

    Iterator& operator++() {
      if (inTail_) {
        ++tail_;
      } else {
        ++main_;
      }
      settle();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    // The predecessor is the larger of the two runs' previous elements.
    Iterator& operator--() {
      const bool mainHasPrevious = main_ != begin_;
      const bool tailHasPrevious = tail_ != mid_;
      if (tailHasPrevious && (!mainHasPrevious || keyLess((main_ - 1)->first, (tail_ - 1)->first))) {
        --tail_;
        inTail_ = true;
      } else {
        --main_;
        inTail_ = false;
      }
      return *this;
    }
    Iterator operator--(int) {
      Iterator before = *this;
      --*this;
      return before;
    }

    friend bool operator==(const Iterator& a, const Iterator& b) { return a.main_ == b.main_ && a.tail_ == b.tail_; }

  private:
    friend class SortedAttributeMap;
    template <bool>
    friend class Iterator;

    Iterator(pointer begin, pointer mid, pointer end, pointer main, pointer tail)
        : begin_(begin), mid_(mid), end_(end), main_(main), tail_(tail) {
      settle();
    }

    // The current element is the smaller of the two runs' heads.
    void settle() { inTail_ = tail_ != end_ && (main_ == mid_ || keyLess(tail_->first, main_->first)); }

    pointer begin_ = nullptr;  // main run: [begin_, mid_)
    pointer mid_ = nullptr;    // second run: [mid_, end_)
    pointer end_ = nullptr;
    pointer main_ = nullptr;
    pointer tail_ = nullptr;
    bool inTail_ = false;
  };

  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  SortedAttributeMap() = default;
  SortedAttributeMap(std::initializer_list<std::pair<const std::string, Value>> items) { insert(items); }
  template <std::input_iterator InputIt>
  SortedAttributeMap(InputIt first, InputIt last) {
    insert(first, last);
  }

  SortedAttributeMap& operator=(std::initializer_list<std::pair<const std::string, Value>> items) {
    clear();
    insert(items);
    return *this;
  }

  // --- Iteration ---------------------------------------------------------------------------------
  iterator begin() { return iteratorAt(0, sorted_); }
  iterator end() { return iteratorAt(sorted_, items_.size()); }
  const_iterator begin() const { return iteratorAt(0, sorted_); }
  const_iterator end() const { return iteratorAt(sorted_, items_.size()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }

  /// Every element once, in storage order rather than key order: for passes where order does not
  /// matter and a plain array walk is worth having.
  std::span<const value_type> storage() const { return items_; }

  // --- Capacity ----------------------------------------------------------------------------------
  bool empty() const { return items_.empty(); }
  size_type size() const { return items_.size(); }
  size_type max_size() const { return items_.max_size(); }
  void reserve(size_type n) { items_.reserve(n); }
  size_type capacity() const { return items_.capacity(); }
  void clear() {
    items_.clear();
    sorted_ = 0;
  }
  void swap(SortedAttributeMap& other) noexcept {
    items_.swap(other.items_);
    std::swap(sorted_, other.sorted_);
  }
  friend void swap(SortedAttributeMap& a, SortedAttributeMap& b) noexcept { a.swap(b); }

  // --- Lookup ------------------------------------------------------------------------------------
  iterator find(std::string_view key) { return found(lower_bound(key), key, end()); }
  const_iterator find(std::string_view key) const { return found(lower_bound(key), key, end()); }
  bool contains(std::string_view key) const { return find(key) != end(); }
  size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }

  iterator lower_bound(std::string_view key) {
    const Bounds b = lowerBounds(key);
    return iteratorAt(b.main, b.tail);
  }
  const_iterator lower_bound(std::string_view key) const {
    const Bounds b = lowerBounds(key);
    return iteratorAt(b.main, b.tail);
  }
  iterator upper_bound(std::string_view key) {
    const Bounds b = upperBounds(key);
    return iteratorAt(b.main, b.tail);
  }
  const_iterator upper_bound(std::string_view key) const {
    const Bounds b = upperBounds(key);
    return iteratorAt(b.main, b.tail);
  }
  std::pair<iterator, iterator> equal_range(std::string_view key) { return {lower_bound(key), upper_bound(key)}; }
  std::pair<const_iterator, const_iterator> equal_range(std::string_view key) const {
    return {lower_bound(key), upper_bound(key)};
  }

  Value& at(std::string_view key) {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("SortedAttributeMap::at");
    return it->second;
  }
  const Value& at(std::string_view key) const {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("SortedAttributeMap::at");
    return it->second;
  }

  Value& operator[](const std::string& key) { return try_emplace(key).first->second; }
  Value& operator[](std::string&& key) { return try_emplace(std::move(key)).first->second; }

  // --- Insertion ---------------------------------------------------------------------------------
  std::pair<iterator, bool> insert(const value_type& item) { return try_emplace(item.first, item.second); }
  std::pair<iterator, bool> insert(value_type&& item) { return try_emplace(std::move(item.first), std::move(item.second)); }
  template <typename P>
    requires(std::is_constructible_v<value_type, P &&> && !std::is_same_v<std::remove_cvref_t<P>, value_type>)
  std::pair<iterator, bool> insert(P&& item) {
    return emplace(std::forward<P>(item));
  }
  iterator insert(const_iterator, const value_type& item) { return insert(item).first; }
  iterator insert(const_iterator, value_type&& item) { return insert(std::move(item)).first; }
  template <std::input_iterator InputIt>
  void insert(InputIt first, InputIt last) {
    for (; first != last; ++first) emplace(*first);
  }
  void insert(std::initializer_list<std::pair<const std::string, Value>> items) { insert(items.begin(), items.end()); }

  template <typename... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    value_type item(std::forward<Args>(args)...);
    return try_emplace(std::move(item.first), std::move(item.second));
  }
  template <typename... Args>
  iterator emplace_hint(const_iterator, Args&&... args) {
    return emplace(std::forward<Args>(args)...).first;
  }

  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const std::string& key, Args&&... args) {
    return tryEmplace(key, std::forward<Args>(args)...);
  }
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(std::string&& key, Args&&... args) {
    return tryEmplace(std::move(key), std::forward<Args>(args)...);
  }
  template <typename... Args>
  iterator try_emplace(const_iterator, const std::string& key, Args&&... args) {
    return tryEmplace(key, std::forward<Args>(args)...).first;
  }
  template <typename... Args>
  iterator try_emplace(const_iterator, std::string&& key, Args&&... args) {
    return tryEmplace(std::move(key), std::forward<Args>(args)...).first;
  }

  template <typename M>
  std::pair<iterator, bool> insert_or_assign(const std::string& key, M&& value) {
    return insertOrAssign(key, std::forward<M>(value));
  }
  template <typename M>
  std::pair<iterator, bool> insert_or_assign(std::string&& key, M&& value) {
    return insertOrAssign(std::move(key), std::forward<M>(value));
  }
  template <typename M>
  iterator insert_or_assign(const_iterator, const std::string& key, M&& value) {
    return insertOrAssign(key, std::forward<M>(value)).first;
  }
  template <typename M>
  iterator insert_or_assign(const_iterator, std::string&& key, M&& value) {
    return insertOrAssign(std::move(key), std::forward<M>(value)).first;
  }

  // --- Removal -----------------------------------------------------------------------------------
  iterator erase(const_iterator position) {
    const std::size_t mainIndex = static_cast<std::size_t>(position.main_ - position.begin_);
    const std::size_t tailIndex = static_cast<std::size_t>(position.tail_ - position.begin_);
    if (position.inTail_) {
      items_.erase(items_.begin() + static_cast<difference_type>(tailIndex));
      return iteratorAt(mainIndex, tailIndex);
    }
    items_.erase(items_.begin() + static_cast<difference_type>(mainIndex));
    --sorted_;
    return iteratorAt(mainIndex, tailIndex - 1);
  }
  iterator erase(iterator position) { return erase(const_iterator(position)); }
  iterator erase(const_iterator first, const_iterator last) {
    // Erasing shifts elements, so walk by key: erase until the element that `last` named is reached.
    if (first == last) return iteratorAt(first);
    if (last == cend()) {
      while (first != cend()) first = erase(first);
      return end();
    }
    const std::string stop = last->first;
    iterator it = iteratorAt(first);
    while (it->first != stop) it = erase(it);
    return it;
  }
  size_type erase(std::string_view key) {
    const auto it = find(key);
    if (it == end()) return 0;
    erase(it);
    return 1;
  }

  friend bool operator==(const SortedAttributeMap& a, const SortedAttributeMap& b) {
    if (a.size() != b.size()) return false;
    if (a.sorted_ == a.items_.size() && b.sorted_ == b.items_.size()) return a.items_ == b.items_;
    return std::equal(a.begin(), a.end(), b.begin());
  }

private:
  static bool keyLess(std::string_view a, std::string_view b) { return a < b; }

  struct Bounds {
    std::size_t main;
    std::size_t tail;
  };

  Bounds lowerBounds(std::string_view key) const {
    const auto less = [](const value_type& item, std::string_view k) { return keyLess(item.first, k); };
    const auto mid = items_.begin() + static_cast<difference_type>(sorted_);
    return {static_cast<std::size_t>(std::lower_bound(items_.begin(), mid, key, less) - items_.begin()),
            static_cast<std::size_t>(std::lower_bound(mid, items_.end(), key, less) - items_.begin())};
  }
  Bounds upperBounds(std::string_view key) const {
    const auto less = [](std::string_view k, const value_type& item) { return keyLess(k, item.first); };
    const auto mid = items_.begin() + static_cast<difference_type>(sorted_);
    return {static_cast<std::size_t>(std::upper_bound(items_.begin(), mid, key, less) - items_.begin()),
            static_cast<std::size_t>(std::upper_bound(mid, items_.end(), key, less) - items_.begin())};
  }

  // Iterators at array indices: one into the main run, one into the second run.
  iterator iteratorAt(std::size_t mainIndex, std::size_t tailIndex) {
    value_type* data = items_.data();
    return iterator(data, data + sorted_, data + items_.size(), data + mainIndex, data + tailIndex);
  }
  const_iterator iteratorAt(std::size_t mainIndex, std::size_t tailIndex) const {
    const value_type* data = items_.data();
    return const_iterator(data, data + sorted_, data + items_.size(), data + mainIndex, data + tailIndex);
  }
  iterator iteratorAt(const_iterator position) {
    return iteratorAt(static_cast<std::size_t>(position.main_ - position.begin_),
              static_cast<std::size_t>(position.tail_ - position.begin_));
  }

  template <typename It>
  static It found(It candidate, std::string_view key, It last) {
    return (candidate != last && std::string_view(candidate->first) == key) ? candidate : last;
  }

  // Elements a single out-of-order insertion may move before the second run takes over.
  std::size_t moveLimit() const {
    return std::max<std::size_t>(64, static_cast<std::size_t>(std::sqrt(static_cast<double>(items_.size()))));
  }

  template <typename K, typename... Args>
  std::pair<iterator, bool> tryEmplace(K&& key, Args&&... args) {
    const std::string_view k(key);
    // Fast path: appending past the last key of a map without a second run.
    if (sorted_ == items_.size() && (items_.empty() || keyLess(items_.back().first, k))) {
      emplaceAt(items_.size(), std::forward<K>(key), std::forward<Args>(args)...);
      ++sorted_;
      return {iteratorAt(sorted_ - 1, sorted_), true};
    }
    const Bounds b = lowerBounds(k);
    if (b.main < sorted_ && std::string_view(items_[b.main].first) == k) return {iteratorAt(b.main, b.tail), false};
    if (b.tail < items_.size() && std::string_view(items_[b.tail].first) == k) return {iteratorAt(b.main, b.tail), false};

    if (items_.size() - b.main <= moveLimit()) {
      emplaceAt(b.main, std::forward<K>(key), std::forward<Args>(args)...);
      ++sorted_;
      return {iteratorAt(b.main, b.tail + 1), true};
    }
    emplaceAt(b.tail, std::forward<K>(key), std::forward<Args>(args)...);
    if (items_.size() - sorted_ <= moveLimit()) return {iteratorAt(b.main, b.tail), true};
    // `k` may view the moved-from argument by now; the stored key names the new element.
    const std::string inserted = items_[b.tail].first;
    const auto mid = items_.begin() + static_cast<difference_type>(sorted_);
    std::inplace_merge(items_.begin(), mid, items_.end(),
                       [](const value_type& a, const value_type& c) { return keyLess(a.first, c.first); });
    sorted_ = items_.size();
    return {lower_bound(inserted), true};
  }

  template <typename K, typename M>
  std::pair<iterator, bool> insertOrAssign(K&& key, M&& value) {
    auto [it, inserted] = tryEmplace(std::forward<K>(key), std::forward<M>(value));
    if (!inserted) it->second = std::forward<M>(value);
    return {it, inserted};
  }

  template <typename K, typename... Args>
  void emplaceAt(std::size_t index, K&& key, Args&&... args) {
    items_.emplace(items_.begin() + static_cast<difference_type>(index), std::piecewise_construct,
                   std::forward_as_tuple(std::forward<K>(key)), std::forward_as_tuple(std::forward<Args>(args)...));
  }

  std::vector<value_type> items_;
  std::size_t sorted_ = 0;  // items_[0, sorted_) is the main run; the rest the second run
};

}  // namespace zolva::tracekit
