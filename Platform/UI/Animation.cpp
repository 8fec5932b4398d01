/*
 * Computes how far an animation has run at a given time and what a transition looks like at a
 * given amount. Timing starts from passDuration, which progress uses to split elapsed time into
 * passes before applying the curve. The current animation is kept in globals that TransactionScope
 * sets and restores, so withAnimation calls can nest.
 */
#include "Platform/UI/Animation.h"

#include <cmath>

namespace platform::ui {

namespace {
std::optional<Animation> gTransaction;
bool gTransactionActive = false;

// Curve from (0, 0) to (1, 1) with two control points. The bisection relies on x rising with s,
// which holds while both control x values lie within 0 to 1.
double bezier(double t, double p1x, double p1y, double p2x, double p2y) {
  // Solve x(s) = t for s with Newton steps, then return y(s).
  auto bx = [&](double s) { return 3 * (1 - s) * (1 - s) * s * p1x + 3 * (1 - s) * s * s * p2x + s * s * s; };
  auto by = [&](double s) { return 3 * (1 - s) * (1 - s) * s * p1y + 3 * (1 - s) * s * s * p2y + s * s * s; };
  auto dx = [&](double s) {
    return 3 * (1 - s) * (1 - s) * p1x + 6 * (1 - s) * s * (p2x - p1x) + 3 * s * s * (1 - p2x);
  };
  double s = t;
  for (int i = 0; i < 8; ++i) {
    double d = dx(s);
    // A nearly flat slope would make the Newton step divide by almost zero; bisection takes over
    // if the error is still too large.
    if (std::abs(d) < 1e-6) break;
    s -= (bx(s) - t) / d;
    s = std::clamp(s, 0.0, 1.0);
  }
  // Bisection fallback for flat spots.
  if (std::abs(bx(s) - t) > 1e-4) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
      s = (lo + hi) / 2;
      (bx(s) < t ? lo : hi) = s;
    }
  }
  return by(s);
}
}  // namespace

Animation Animation::spring(double response, double damping) {
  Animation a;
  a.curve = Curve::spring;
  // The floor keeps the later 2π / response finite.
  a.response = std::max(response, 0.01);
  a.dampingFraction = damping;
  a.duration = 0;
  return a;
}

double Animation::passDuration() const {
  if (curve != Curve::spring) return duration / speedFactor;
  // Time for the envelope to fall under 0.1%.
  double omega = 2 * M_PI / response;
  // The clamp keeps the divisor above zero for an undamped spring. With response 0.5 and damping
  // 1, omega is about 12.57 and the pass lasts about 0.55 s; the 10 s cap applies before the speed
  // factor.
  double zeta = std::clamp(dampingFraction, 0.05, 10.0);
  double settle = std::log(1000.0) / (zeta * omega);
  return std::min(settle, 10.0) / speedFactor;
}

double Animation::totalDuration() const {
  if (repeatCount < 0) return infinity;
  return delaySeconds + passDuration() * std::max(repeatCount, 1);
}

double Animation::progress(double elapsed) const {
  double t = elapsed - delaySeconds;
  if (t <= 0) return 0;
  double pass = passDuration();
  if (pass <= 0) return 1;
  double passes = t / pass;
  // An even number of autoreversing passes ends back at the start. With 1 s passes and a count of
  // 2, elapsed 1.25 gives f = 0.25, turned to 0.75 on the way back, and from 2 s on the result is
  // 0.
  if (repeatCount >= 0 && passes >= repeatCount) return (autoreverses && repeatCount % 2 == 0) ? 0 : 1;
  double whole = std::floor(passes);
  double f = passes - whole;
  if (autoreverses && (long long)whole % 2 == 1) f = 1 - f;
  switch (curve) {
    case Curve::linear: return f;
    case Curve::easeIn: return bezier(f, 0.42, 0, 1, 1);
    case Curve::easeOut: return bezier(f, 0, 0, 0.58, 1);
    case Curve::easeInOut: return bezier(f, 0.42, 0, 0.58, 1);
    case Curve::spring: {
      // passDuration was divided by the speed, so multiplying by it returns to the spring's own
      // seconds.
      double time = f * pass * speedFactor;
      double omega = 2 * M_PI / response;
      double zeta = dampingFraction;
      // Below 1 the spring oscillates, so progress can exceed 1 before settling. From 1 up the
      // critically damped form is used, as `wd` would be zero or undefined.
      if (zeta < 1) {
        double wd = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * omega * time) * (std::cos(wd * time) + zeta * omega / wd * std::sin(wd * time));
      }
      return 1 - std::exp(-omega * time) * (1 + omega * time);
    }
  }
  return f;
}

void withAnimation(std::optional<Animation> animation, const std::function<void()>& body) {
  // The scope's destructor restores the previous transaction even if `body` throws.
  detail::TransactionScope scope(animation);
  body();
}
void withAnimation(const std::function<void()>& body) { withAnimation(Animation::defaultAnimation(), body); }

std::optional<Animation> currentTransactionAnimation() {
  return gTransactionActive ? gTransaction : std::nullopt;
}

detail::TransactionScope::TransactionScope(std::optional<Animation> a)
    : saved(gTransaction), savedActive(gTransactionActive) {
  gTransaction = a;
  gTransactionActive = true;
}
detail::TransactionScope::~TransactionScope() {
  gTransaction = saved;
  gTransactionActive = savedActive;
}

// `amount` runs from 0, in place, to 1, fully transitioned away.
TransitionEffect transitionEffect(const Transition& t, bool insertion, double amount, Size size) {
  TransitionEffect e;
  switch (t.kind) {
    case Transition::Kind::identity: break;
    case Transition::Kind::opacity: e.opacity = 1 - amount; break;
    case Transition::Kind::scale:
      e.scale = lerp(1.0, t.scale, amount);
      e.anchor = t.anchor;
      break;
    case Transition::Kind::offset:
      e.dx = t.dx * amount;
      e.dy = t.dy * amount;
      break;
    case Transition::Kind::slide:
      // Enters from the left and leaves to the right: at width 200 and amount 0.25, dx is -50 on
      // insertion and 50 on removal.
      if (insertion) e.dx = -size.width * amount; else e.dx = size.width * amount;
      break;
    case Transition::Kind::move:
      switch (t.edge) {
        case Edge::top: e.dy = -size.height * amount; break;
        case Edge::bottom: e.dy = size.height * amount; break;
        case Edge::leading: e.dx = -size.width * amount; break;
        case Edge::trailing: e.dx = size.width * amount; break;
      }
      break;
    case Transition::Kind::asymmetric:
      // The first part serves insertion and the second removal; any other number of parts leaves
      // the view unchanged.
      if (t.parts.size() == 2) return transitionEffect(t.parts[insertion ? 0 : 1], insertion, amount, size);
      break;
    case Transition::Kind::combined:
      for (auto& p : t.parts) {
        auto x = transitionEffect(p, insertion, amount, size);
        // Opacities and scales multiply while offsets add, so two opacity parts at amount 0.5 give
        // 0.25. The last part that scales sets the anchor.
        e.opacity *= x.opacity; e.dx += x.dx; e.dy += x.dy;
        if (x.scale != 1) { e.scale *= x.scale; e.anchor = x.anchor; }
      }
      break;
  }
  return e;
}

}  // namespace platform::ui
