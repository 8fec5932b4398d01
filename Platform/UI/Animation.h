#pragma once
// Animation curves (ease, spring), repetition, and the transaction that carries an animation from
// a state change to the properties it moves. Animated values interpolate at paint time from the
// host's frame clock.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace platform::ui {

// How often an animation that repeats forever (a pulse, a breathing ring, a blinking cursor) is
// painted again at most: it runs for as long as it is on show, and the ones this program has are
// slow (1.2 s and more a swing), so a step moves a status dot's ring by a third of a pixel at most.
// The agent graph's marching dashes step on the same clock, so pulses and dashes share their frames.
inline constexpr double kEndlessAnimationFrameInterval = 1.0 / 20;

// The start of the step of that interval `now` falls in: an animation that repeats forever shows
// the value of its step's start all through the step, so what a frame paints again in part
// matches what it left, and a window painted whole then shows the same.
inline double endlessStepStart(double now) {
  return std::floor(now / kEndlessAnimationFrameInterval + 1e-6) * kEndlessAnimationFrameInterval;
}

struct Animation {
  enum class Curve { linear, easeIn, easeOut, easeInOut, spring };
  Curve curve = Curve::easeInOut;
  double duration = 0.35;
  double response = 0.55, dampingFraction = 0.825;  // springs
  double delaySeconds = 0;
  double speedFactor = 1;
  int repeatCount = 1;  // -1: forever
  bool autoreverses = false;

  static Animation linear(double d = 0.35) { return {Curve::linear, d}; }
  static Animation easeIn(double d = 0.35) { return {Curve::easeIn, d}; }
  static Animation easeOut(double d = 0.35) { return {Curve::easeOut, d}; }
  static Animation easeInOut(double d = 0.35) { return {Curve::easeInOut, d}; }
  static Animation defaultAnimation() { return easeInOut(0.35); }
  static Animation spring(double response = 0.55, double dampingFraction = 0.825);
  Animation delay(double s) const { Animation a = *this; a.delaySeconds = s; return a; }
  Animation speed(double f) const { Animation a = *this; a.speedFactor = f; return a; }
  Animation repeatForever(bool autoreverses = true) const {
    Animation a = *this; a.repeatCount = -1; a.autoreverses = autoreverses; return a;
  }
  Animation repeatCount_(int n, bool autoreverses = true) const {
    Animation a = *this; a.repeatCount = n; a.autoreverses = autoreverses; return a;
  }

  // Length of one pass in seconds (springs: until settled).
  double passDuration() const;
  // Total length including delay and repeats; infinity when repeating forever.
  double totalDuration() const;
  // Progress (0 to 1, springs may overshoot) `elapsed` seconds after the change.
  double progress(double elapsed) const;
  bool isFinished(double elapsed) const { return elapsed >= totalDuration(); }
  friend bool operator==(const Animation&, const Animation&) = default;
};

// Runs `body` with `animation` as the current transaction: state changes made inside animate.
void withAnimation(std::optional<Animation> animation, const std::function<void()>& body);
void withAnimation(const std::function<void()>& body);
// The animation of the transaction being applied, if any.
std::optional<Animation> currentTransactionAnimation();

namespace detail {
// Set while a host applies a transaction to the tree.
struct TransactionScope {
  explicit TransactionScope(std::optional<Animation> a);
  ~TransactionScope();
  std::optional<Animation> saved;
  bool savedActive;
};
}  // namespace detail

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline Color lerp(const Color& a, const Color& b, double t) { return Color::lerp(a, b, t); }
inline Point lerp(Point a, Point b, double t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
inline Size lerp(Size a, Size b, double t) { return {lerp(a.width, b.width, t), lerp(a.height, b.height, t)}; }
inline Rect lerp(const Rect& a, const Rect& b, double t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
}

// A property that moves from its old to its new value along an animation.
template <class T>
struct Animated {
  T from{}, to{};
  double start = 0;
  std::optional<Animation> animation;
  bool initialised = false;

  // Returns the end time of the animation it started (0 when it set the value at once).
  double set(const T& target, const std::optional<Animation>& a, double now) {
    if (!initialised) { from = to = target; initialised = true; return 0; }
    if (target == to) return 0;
    if (!a) { from = to = target; animation.reset(); return 0; }
    from = value(now);
    to = target;
    start = now;
    animation = a;
    return now + a->totalDuration();
  }
  T value(double now) const {
    if (!animation) return to;
    if (animation->repeatCount < 0) now = std::max(start, endlessStepStart(now));
    double e = now - start;
    if (animation->isFinished(e)) {
      // A finished reversing animation with an even pass count ends where it began.
      if (animation->autoreverses && animation->repeatCount > 0 && animation->repeatCount % 2 == 0) return from;
      return to;
    }
    return lerp(from, to, animation->progress(e));
  }
  bool isAnimating(double now) const { return animation && !animation->isFinished(now - start); }
};

// Insertion and removal effects.
struct Transition {
  enum class Kind { identity, opacity, move, scale, slide, offset, asymmetric, combined };
  Kind kind = Kind::opacity;
  Edge edge = Edge::bottom;
  double scale = 0;
  UnitPoint anchor = UnitPoint::center();  // scale: the point that stays put
  double dx = 0, dy = 0;                   // offset: where the view is while fully out
  std::vector<Transition> parts;  // asymmetric: {insertion, removal}; combined: all
  std::optional<Animation> animation;

  static Transition identity() { return {Kind::identity}; }
  static Transition opacity() { return {Kind::opacity}; }
  static Transition move(Edge e) { Transition t{Kind::move}; t.edge = e; return t; }
  static Transition scaleTo(double s = 0, UnitPoint anchor = UnitPoint::center()) {
    Transition t{Kind::scale}; t.scale = s; t.anchor = anchor; return t;
  }
  // Moves by a fixed distance (points), whatever the view's size.
  static Transition offset(double dx, double dy) { Transition t{Kind::offset}; t.dx = dx; t.dy = dy; return t; }
  static Transition slide() { return {Kind::slide}; }
  static Transition asymmetric(Transition insertion, Transition removal) {
    Transition t{Kind::asymmetric}; t.parts = {std::move(insertion), std::move(removal)}; return t;
  }
  Transition combined(Transition other) const {
    Transition t{Kind::combined}; t.parts = {*this, std::move(other)}; return t;
  }
  Transition withAnimation(Animation a) const { Transition t = *this; t.animation = a; return t; }
};

// What a transition does to a view at a given amount of "outness" (1 = fully out).
struct TransitionEffect {
  double opacity = 1, scale = 1, dx = 0, dy = 0;
  UnitPoint anchor = UnitPoint::center();  // of the scale
};
TransitionEffect transitionEffect(const Transition& t, bool insertion, double amount, Size size);

}  // namespace platform::ui
