#pragma once

// Change notification for the flow graph's state holders. Each tracked member notifies its
// subscribers when a new value differs from the stored one (or on every in-place mutation), so a
// view layer can bridge it to its own observation. Main thread only, like the holders themselves.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace skorvel {

class FlowGraphChangeSignal {
 public:
  using Token = std::uint64_t;

  // Subscribing does not change the observed value, so it works through const references too.
  Token subscribe(std::function<void()> onChange) const {
    subscribers_.push_back({++lastToken_, std::move(onChange)});
    return lastToken_;
  }
  void unsubscribe(Token token) const {
    std::erase_if(subscribers_, [token](const Entry& e) { return e.token == token; });
  }
  void notify() const {
    if (subscribers_.empty()) return;
    // A subscriber may unsubscribe while being told.
    auto copy = subscribers_;
    for (const auto& e : copy)
      if (e.onChange) e.onChange();
  }
  std::size_t subscriberCount() const { return subscribers_.size(); }

 private:
  struct Entry {
    Token token;
    std::function<void()> onChange;
  };
  mutable std::vector<Entry> subscribers_;
  mutable Token lastToken_ = 0;
};

template <class T>
class FlowGraphTracked {
 public:
  FlowGraphTracked() = default;
  FlowGraphTracked(T v) : value_(std::move(v)) {}
  FlowGraphTracked(const FlowGraphTracked&) = delete;
  FlowGraphTracked& operator=(const FlowGraphTracked&) = delete;

  const T& get() const { return value_; }
  operator const T&() const { return value_; }
  // Stores and notifies only when the value differs.
  void set(T v) {
    if constexpr (requires { v == value_; }) {
      if (v == value_) return;
    }
    value_ = std::move(v);
    signal_.notify();
  }
  FlowGraphTracked& operator=(T v) {
    set(std::move(v));
    return *this;
  }
  // Changes the value in place and notifies.
  template <class F>
  void mutate(F&& f) {
    f(value_);
    signal_.notify();
  }
  const FlowGraphChangeSignal& changes() const { return signal_; }

 private:
  T value_{};
  FlowGraphChangeSignal signal_;
};

// Where a change should animate. The view layer maps these to the theme's motion tokens: the
// entrance spring (response 0.5 s, damping 0.85) and the standard ease-in-out (0.2 s).
enum class FlowGraphAnimation { none, entrance, standard };

// Runs `body` as one transaction with the given animation. The default applies it at once.
using FlowGraphTransactionRunner = std::function<void(FlowGraphAnimation, const std::function<void()>& body)>;

struct FlowGraphPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const FlowGraphPoint&, const FlowGraphPoint&) = default;
};

struct FlowGraphSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const FlowGraphSize&, const FlowGraphSize&) = default;
};

}  // namespace skorvel
