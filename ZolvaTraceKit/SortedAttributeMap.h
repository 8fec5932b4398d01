#pragma once

// The container behind TelemetryAttributes: a map from text keys to values held in one contiguous
// block sorted by key, so that walking a span's attributes reads memory in order instead of
// chasing tree nodes. It offers the std::map operations the code base uses with the same meaning:
// byte-wise key order, heterogeneous lookup by std::string_view, an existing key wins on insert and
// emplace, and equality element by element.
//
// Loaded traces hold millions of entries, so an entry is kept small: its key is an AttributeKey
// (one shared copy per distinct text) beside the value. Iterators therefore yield a pair of
// references, `std::pair<const std::string&, Value&>`, rather than a reference to a stored pair: a
// const iterator by value, a mutable one as an lvalue it keeps in itself (valid until the iterator
// moves or goes away).
//
// The block is shared between copies and copied on the first change (or first non-const access)
// of a shared map: spans of one resource hold one block of resource attributes between them. The
// map itself is one pointer; an empty map allocates nothing.
//
// Keys that arrive in order are appended. An out-of-order key that would move many elements of a
// large map goes into a second sorted run at the end of the block instead; that run is merged into
// the main one once it outgrows the square root of the size. A map built from shuffled input thus
// costs O(n·√n) element moves instead of O(n²). Iterators walk both runs in key order.
//
// Unlike std::map, every insertion or erase invalidates iterators, pointers and references.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ZolvaTraceKit/AttributeKey.h"
#include "ZolvaTraceKit/SlotIterator.h"

namespace zolva::tracekit {

template <typename Value>
class SortedAttributeMap {
  struct Element {
    AttributeKey key;
    Value value;
  };

 public:
  using key_type = std::string;
  using mapped_type = Value;
  using value_type = std::pair<std::string, Value>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using key_compare = std::less<>;
  using reference = std::pair<const std::string&, Value&>;
  // A type of its own rather than a plain pair, so that it converts to value_type but not back:
  // with both directions open the two would have no common reference, which iterators need.
  struct const_reference : std::pair<const std::string&, const Value&> {
    const_reference(const std::string& key, const Value& value)
        : std::pair<const std::string&, const Value&>(key, value) {}
  };

  // What operator-> hands out: the pair of references, kept alive for the expression.
  template <typename Ref>
  struct ArrowProxy {
    Ref ref;
    const Ref* operator->() const { return &ref; }
  };

  template <bool Const>
  class Iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using iterator_concept = std::bidirectional_iterator_tag;
    using value_type = SortedAttributeMap::value_type;
    using difference_type = std::ptrdiff_t;
    // A mutable iterator keeps the pair of references it points at in itself and hands out an
    // lvalue of it, so that `for (auto& [key, value] : map)` binds; a const iterator hands out the
    // pair by value.
    using reference =
        std::conditional_t<Const, SortedAttributeMap::const_reference, SortedAttributeMap::reference&>;
    using pointer = std::conditional_t<Const, ArrowProxy<SortedAttributeMap::const_reference>,
                                       SortedAttributeMap::reference*>;

    Iterator() = default;
    Iterator(const Iterator& other)
        : begin_(other.begin_), mid_(other.mid_), end_(other.end_), main_(other.main_), tail_(other.tail_),
          inTail_(other.inTail_) {}
    Iterator& operator=(const Iterator& other) {
      begin_ = other.begin_;
      mid_ = other.mid_;
      end_ = other.end_;
      main_ = other.main_;
      tail_ = other.tail_;
      inTail_ = other.inTail_;
      stash_.reset();
      return *this;
    }
    // iterator -> const_iterator
    template <bool OtherConst>
      requires(Const && !OtherConst)
    Iterator(const Iterator<OtherConst>& other)
        : begin_(other.begin_), mid_(other.mid_), end_(other.end_), main_(other.main_), tail_(other.tail_),
          inTail_(other.inTail_) {}

    reference operator*() const {
      Element* e = inTail_ ? tail_ : main_;
      if constexpr (Const) {
        return reference(e->key.text(), e->value);
      } else {
        stash_.emplace(e->key.text(), e->value);
        return *stash_;
      }
    }
    pointer operator->() const {
      if constexpr (Const) {
        return pointer{**this};
      } else {
        return &**this;
      }
    }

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
      if (tailHasPrevious && (!mainHasPrevious || keyLess((main_ - 1)->key, (tail_ - 1)->key))) {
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

    Iterator(Element* begin, Element* mid, Element* end, Element* main, Element* tail)
        : begin_(begin), mid_(mid), end_(end), main_(main), tail_(tail) {
      settle();
    }

    // The current element is the smaller of the two runs' heads.
    void settle() { inTail_ = tail_ != end_ && (main_ == mid_ || keyLess(tail_->key, main_->key)); }

    Element* begin_ = nullptr;  // main run: [begin_, mid_)
    Element* mid_ = nullptr;    // second run: [mid_, end_)
    Element* end_ = nullptr;
    Element* main_ = nullptr;
    Element* tail_ = nullptr;
    bool inTail_ = false;
    mutable std::optional<SortedAttributeMap::reference> stash_;  // mutable iterators only
  };

  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;
  // Reverse walks read only: std::reverse_iterator hands out what a temporary copy points at.
  using reverse_iterator = std::reverse_iterator<const_iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  /// The elements in storage order, each as a const_reference; random access.
  class StorageView {
   public:
    struct ElementAccess {
      using value_type = SortedAttributeMap::value_type;
      using reference = const_reference;
      using pointer = ArrowProxy<const_reference>;
      static reference get(const Element* p) { return reference(p->key.text(), p->value); }
      static pointer arrow(const Element* p) { return pointer{get(p)}; }
    };
    using iterator = SlotIterator<Element, ElementAccess>;

    StorageView() = default;
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_reference operator[](std::size_t i) const { return const_reference(items_[i].key.text(), items_[i].value); }
    const_reference front() const { return (*this)[0]; }
    const_reference back() const { return (*this)[size_ - 1]; }
    iterator begin() const { return iterator(items_); }
    iterator end() const { return iterator(items_ + size_); }
    // The elements' memory, for prefetching.
    const Element* data() const { return items_; }
    // The key of element i as stored: interned keys compare by identity.
    const AttributeKey& key(std::size_t i) const { return items_[i].key; }
    const Value& value(std::size_t i) const { return items_[i].value; }

   private:
    friend class SortedAttributeMap;
    StorageView(const Element* items, std::size_t size) : items_(items), size_(size) {}
    const Element* items_ = nullptr;
    std::size_t size_ = 0;
  };

  SortedAttributeMap() = default;
  SortedAttributeMap(std::initializer_list<std::pair<const std::string, Value>> items) { insert(items); }
  template <std::input_iterator InputIt>
  SortedAttributeMap(InputIt first, InputIt last) {
    insert(first, last);
  }
  SortedAttributeMap(const SortedAttributeMap& other) noexcept : block_(other.block_) {
    if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  SortedAttributeMap(SortedAttributeMap&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  SortedAttributeMap& operator=(const SortedAttributeMap& other) noexcept {
    SortedAttributeMap copy(other);
    swap(copy);
    return *this;
  }
  SortedAttributeMap& operator=(SortedAttributeMap&& other) noexcept {
    SortedAttributeMap moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~SortedAttributeMap() { release(block_); }

  SortedAttributeMap& operator=(std::initializer_list<std::pair<const std::string, Value>> items) {
    clear();
    insert(items);
    return *this;
  }

  // --- Iteration ---------------------------------------------------------------------------------
  iterator begin() {
    unshare();
    return iteratorAt(0, sorted());
  }
  iterator end() {
    unshare();
    return iteratorAt(sorted(), size());
  }
  const_iterator begin() const { return iteratorAt(0, sorted()); }
  const_iterator end() const { return iteratorAt(sorted(), size()); }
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
  StorageView storage() const { return StorageView(elements(), size()); }

  /// Whether both maps use the same block (copies of one another, neither changed since).
  bool sharesStorageWith(const SortedAttributeMap& other) const { return block_ && block_ == other.block_; }

  // --- Capacity ----------------------------------------------------------------------------------
  bool empty() const { return size() == 0; }
  size_type size() const { return block_ ? block_->size : 0; }
  size_type max_size() const { return std::numeric_limits<std::uint32_t>::max(); }
  void reserve(size_type n) {
    if (n > capacity()) {
      reallocate(n);
    } else {
      unshare();
    }
  }
  size_type capacity() const { return block_ ? block_->capacity : 0; }
  /// Room for exactly `n` elements (at least size()), as a map reserved for `n` and filled would
  /// have: none at all for an empty map of none.
  void reserveExactly(size_type n) {
    if (n == 0 && empty()) {
      clear();
    } else if (n != capacity()) {
      reallocate(n);
    }
  }
  void clear() {
    release(block_);
    block_ = nullptr;
  }
  void swap(SortedAttributeMap& other) noexcept { std::swap(block_, other.block_); }
  friend void swap(SortedAttributeMap& a, SortedAttributeMap& b) noexcept { a.swap(b); }

  // --- Lookup ------------------------------------------------------------------------------------
  iterator find(std::string_view key) { return found(lower_bound(key), key, end()); }
  const_iterator find(std::string_view key) const { return found(lower_bound(key), key, end()); }
  bool contains(std::string_view key) const { return find(key) != end(); }
  size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }

  iterator lower_bound(std::string_view key) {
    unshare();
    const Bounds b = lowerBounds(key);
    return iteratorAt(b.main, b.tail);
  }
  const_iterator lower_bound(std::string_view key) const {
    const Bounds b = lowerBounds(key);
    return iteratorAt(b.main, b.tail);
  }
  iterator upper_bound(std::string_view key) {
    unshare();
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
    return tryEmplace(std::string_view(key), std::forward<Args>(args)...);
  }
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(std::string&& key, Args&&... args) {
    return tryEmplace(std::move(key), std::forward<Args>(args)...);
  }
  template <typename... Args>
  iterator try_emplace(const_iterator, const std::string& key, Args&&... args) {
    return tryEmplace(std::string_view(key), std::forward<Args>(args)...).first;
  }
  template <typename... Args>
  iterator try_emplace(const_iterator, std::string&& key, Args&&... args) {
    return tryEmplace(std::move(key), std::forward<Args>(args)...).first;
  }
  /// try_emplace from a view of the key text, with no std::string made on the way.
  template <typename... Args>
  std::pair<iterator, bool> emplaceKey(std::string_view key, Args&&... args) {
    return tryEmplace(key, std::forward<Args>(args)...);
  }
  /// Appends an entry whose key the caller knows to be greater than every key already there, with
  /// no comparison made. Only for a map that has taken keys in order so far (no second run).
  template <typename... Args>
  void appendInOrder(const AttributeKey& key, Args&&... args) {
    unshare();
    const std::size_t n = size();
    emplaceAt(n, key, std::forward<Args>(args)...);
    ++block_->sorted;
  }
  /// appendInOrder with the value made in its place by `make()`, which returns it: no value is
  /// built aside and moved in.
  template <typename Make>
  void appendMadeInOrder(const AttributeKey& key, Make&& make) {
    makeRoom();
    Element* data = elementsOf(block_);
    ::new (static_cast<void*>(data + block_->size)) Element{AttributeKey(key), std::forward<Make>(make)()};
    ++block_->size;
    ++block_->sorted;
  }
  /// try_emplace with a key already made: an interned key is stored without looking its text up.
  template <typename... Args>
  std::pair<iterator, bool> emplaceKey(const AttributeKey& key, Args&&... args) {
    return tryEmplace(key, std::forward<Args>(args)...);
  }

  template <typename M>
  std::pair<iterator, bool> insert_or_assign(const std::string& key, M&& value) {
    return insertOrAssign(std::string_view(key), std::forward<M>(value));
  }
  template <typename M>
  std::pair<iterator, bool> insert_or_assign(std::string&& key, M&& value) {
    return insertOrAssign(std::move(key), std::forward<M>(value));
  }
  template <typename M>
  iterator insert_or_assign(const_iterator, const std::string& key, M&& value) {
    return insertOrAssign(std::string_view(key), std::forward<M>(value)).first;
  }
  template <typename M>
  iterator insert_or_assign(const_iterator, std::string&& key, M&& value) {
    return insertOrAssign(std::move(key), std::forward<M>(value)).first;
  }

  // --- Removal -----------------------------------------------------------------------------------
  iterator erase(const_iterator position) {
    // Positions are taken as indices: making the block unique may move it.
    const std::size_t mainIndex = static_cast<std::size_t>(position.main_ - position.begin_);
    const std::size_t tailIndex = static_cast<std::size_t>(position.tail_ - position.begin_);
    const bool inTail = position.inTail_;
    unshare();
    if (inTail) {
      eraseAt(tailIndex);
      return iteratorAt(mainIndex, tailIndex);
    }
    eraseAt(mainIndex);
    --block_->sorted;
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
    const auto it = std::as_const(*this).find(key);
    if (it == cend()) return 0;
    erase(it);
    return 1;
  }

  friend bool operator==(const SortedAttributeMap& a, const SortedAttributeMap& b) {
    if (a.size() != b.size()) return false;
    if (a.sorted() == a.size() && b.sorted() == b.size()) {
      return std::equal(a.elements(), a.elements() + a.size(), b.elements(), sameElement);
    }
    return equalInKeyOrder(a, b);
  }

 private:
  struct Block {
    std::atomic<std::uint32_t> refs;
    std::uint32_t size;
    std::uint32_t capacity;
    std::uint32_t sorted;  // elements [0, sorted) are the main run; the rest the second run
  };

  static bool keyLess(std::string_view a, std::string_view b) { return a < b; }
  static std::string_view keyView(std::string_view key) { return key; }
  static std::string_view keyView(const AttributeKey& key) { return key.text(); }
  static bool sameElement(const Element& x, const Element& y) { return x.key == y.key && x.value == y.value; }
  static bool equalInKeyOrder(const SortedAttributeMap& a, const SortedAttributeMap& b) {
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (!sameElement(i.inTail_ ? *i.tail_ : *i.main_, j.inTail_ ? *j.tail_ : *j.main_)) return false;
    }
    return true;
  }
  static bool keyLess(const AttributeKey& a, const AttributeKey& b) { return a.text() < b.text(); }

  static Element* elementsOf(Block* block) {
    static_assert(alignof(Element) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ && sizeof(Block) % alignof(Element) == 0);
    return std::launder(reinterpret_cast<Element*>(block + 1));
  }
  Element* elements() const { return block_ ? elementsOf(block_) : nullptr; }
  std::size_t sorted() const { return block_ ? block_->sorted : 0; }

  static Block* allocate(std::size_t capacity) {
    void* raw = ::operator new(sizeof(Block) + capacity * sizeof(Element));
    Block* block = ::new (raw) Block{};
    block->refs.store(1, std::memory_order_relaxed);
    block->size = 0;
    block->capacity = static_cast<std::uint32_t>(capacity);
    block->sorted = 0;
    return block;
  }
  static void release(Block* block) noexcept {
    if (!block) return;
    if (block->refs.load(std::memory_order_acquire) != 1 &&
        block->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) {
      return;
    }
    std::destroy_n(elementsOf(block), block->size);
    block->~Block();
    ::operator delete(static_cast<void*>(block));
  }

  // A block of its own with room for `capacity` elements: moved when unshared, copied when shared.
  void reallocate(std::size_t capacity) {
    Block* fresh = allocate(std::max<std::size_t>(capacity, size()));
    Element* to = elementsOf(fresh);
    if (block_) {
      Element* from = elementsOf(block_);
      if (block_->refs.load(std::memory_order_acquire) == 1) {
        std::uninitialized_move_n(from, block_->size, to);
      } else {
        std::uninitialized_copy_n(from, block_->size, to);
      }
      fresh->size = block_->size;
      fresh->sorted = block_->sorted;
    }
    release(block_);
    block_ = fresh;
  }
  void unshare() {
    if (block_ && block_->refs.load(std::memory_order_acquire) != 1) reallocate(block_->capacity);
  }
  void makeRoom() {
    if (!block_) {
      block_ = allocate(4);
    } else if (block_->size == block_->capacity) {
      reallocate(std::max<std::size_t>(4, std::size_t{block_->capacity} * 2));
    } else {
      unshare();
    }
  }

  struct Bounds {
    std::size_t main;
    std::size_t tail;
  };

  Bounds lowerBounds(std::string_view key) const {
    const auto less = [](const Element& item, std::string_view k) { return keyLess(item.key.text(), k); };
    Element* items = elements();
    Element* mid = items + sorted();
    return {static_cast<std::size_t>(std::lower_bound(items, mid, key, less) - items),
            static_cast<std::size_t>(std::lower_bound(mid, items + size(), key, less) - items)};
  }
  Bounds upperBounds(std::string_view key) const {
    const auto less = [](std::string_view k, const Element& item) { return keyLess(k, item.key.text()); };
    Element* items = elements();
    Element* mid = items + sorted();
    return {static_cast<std::size_t>(std::upper_bound(items, mid, key, less) - items),
            static_cast<std::size_t>(std::upper_bound(mid, items + size(), key, less) - items)};
  }

  // Iterators at element indices: one into the main run, one into the second run.
  iterator iteratorAt(std::size_t mainIndex, std::size_t tailIndex) {
    Element* data = elements();
    return iterator(data, data + sorted(), data + size(), data + mainIndex, data + tailIndex);
  }
  const_iterator iteratorAt(std::size_t mainIndex, std::size_t tailIndex) const {
    Element* data = elements();
    return const_iterator(data, data + sorted(), data + size(), data + mainIndex, data + tailIndex);
  }
  iterator iteratorAt(const_iterator position) {
    const auto mainIndex = static_cast<std::size_t>(position.main_ - position.begin_);
    const auto tailIndex = static_cast<std::size_t>(position.tail_ - position.begin_);
    unshare();
    return iteratorAt(mainIndex, tailIndex);
  }

  template <typename It>
  static It found(It candidate, std::string_view key, It last) {
    return (candidate != last && candidate->first == key) ? candidate : last;
  }

  // Elements a single out-of-order insertion may move before the second run takes over.
  std::size_t moveLimit() const {
    return std::max<std::size_t>(64, static_cast<std::size_t>(std::sqrt(static_cast<double>(size()))));
  }

  template <typename K, typename... Args>
  std::pair<iterator, bool> tryEmplace(K&& key, Args&&... args) {
    const std::string_view k = keyView(key);
    unshare();
    const std::size_t n = size();
    // Fast path: appending past the last key of a map without a second run.
    if (sorted() == n && (n == 0 || keyLess(elements()[n - 1].key.text(), k))) {
      emplaceAt(n, std::forward<K>(key), std::forward<Args>(args)...);
      ++block_->sorted;
      return {iteratorAt(n, n + 1), true};
    }
    const Bounds b = lowerBounds(k);
    const Element* items = elements();
    if (b.main < sorted() && items[b.main].key.text() == k) return {iteratorAt(b.main, b.tail), false};
    if (b.tail < n && items[b.tail].key.text() == k) return {iteratorAt(b.main, b.tail), false};

    if (n - b.main <= moveLimit()) {
      emplaceAt(b.main, std::forward<K>(key), std::forward<Args>(args)...);
      ++block_->sorted;
      return {iteratorAt(b.main, b.tail + 1), true};
    }
    emplaceAt(b.tail, std::forward<K>(key), std::forward<Args>(args)...);
    if (size() - sorted() <= moveLimit()) return {iteratorAt(b.main, b.tail), true};
    // `k` may view the moved-from argument by now; the stored key names the new element.
    const AttributeKey inserted = elements()[b.tail].key;
    Element* data = elements();
    std::inplace_merge(data, data + sorted(), data + size(),
                       [](const Element& a, const Element& c) { return keyLess(a.key, c.key); });
    block_->sorted = block_->size;
    return {lower_bound(inserted.text()), true};
  }

  template <typename K, typename M>
  std::pair<iterator, bool> insertOrAssign(K&& key, M&& value) {
    auto [it, inserted] = tryEmplace(std::forward<K>(key), std::forward<M>(value));
    if (!inserted) it->second = std::forward<M>(value);
    return {it, inserted};
  }

  // Constructs an element at `index`, shifting the later ones up by one.
  template <typename K, typename... Args>
  void emplaceAt(std::size_t index, K&& key, Args&&... args) {
    makeRoom();
    Element* data = elementsOf(block_);
    const std::size_t n = block_->size;
    if (index == n) {
      ::new (static_cast<void*>(data + n)) Element{AttributeKey(std::forward<K>(key)), Value(std::forward<Args>(args)...)};
    } else {
      Element fresh{AttributeKey(std::forward<K>(key)), Value(std::forward<Args>(args)...)};
      ::new (static_cast<void*>(data + n)) Element(std::move(data[n - 1]));
      std::move_backward(data + index, data + n - 1, data + n);
      data[index] = std::move(fresh);
    }
    ++block_->size;
  }

  void eraseAt(std::size_t index) {
    Element* data = elementsOf(block_);
    const std::size_t n = block_->size;
    std::move(data + index + 1, data + n, data + index);
    std::destroy_at(data + n - 1);
    --block_->size;
  }

  Block* block_ = nullptr;
};

}  // namespace zolva::tracekit
