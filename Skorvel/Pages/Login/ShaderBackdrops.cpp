/*
 * Maps each orbit style to its key, effect name, caption and stage label, and builds the two
 * animated backdrops from them. On every animation tick a backdrop subtracts its start from the
 * clock and redraws the effect for that elapsed time. The hero panel uses the same elapsed time
 * for its caption, so picture and label stay in step.
 */
#include "Skorvel/Pages/Login/ShaderBackdrops.h"

#include <algorithm>

#include <QPainterPath>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TimelineView.h"
#include "Skorvel/Pages/Login/LinearTokens.h"

namespace skorvel::onboarding {

namespace ui = platform::ui;
namespace P = Linear::Palette;
using ui::FontDesign;
using ui::FontWeight;

// Keys for orbitStyle(), which finds a style by comparing against this function; the two
// round-trip for all five styles.
std::string_view rawValue(OrbitStyle s) {
  switch (s) {
    case OrbitStyle::orbit: return "orbit";
    case OrbitStyle::constellation: return "constellation";
    case OrbitStyle::lattice: return "lattice";
    case OrbitStyle::depthField: return "depthField";
    case OrbitStyle::circuitBoard: return "circuitBoard";
  }
  return "";
}

std::optional<OrbitStyle> orbitStyle(std::string_view raw) {
  for (OrbitStyle s : allOrbitStyles)
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}

// These names are passed to colorEffect() as they are, so each must match the name under which its
// effect is known.
std::string_view shaderName(OrbitStyle s) {
  switch (s) {
    case OrbitStyle::orbit: return "onboardingOrbit";
    case OrbitStyle::constellation: return "onboardingConstellation";
    case OrbitStyle::lattice: return "onboardingLattice";
    case OrbitStyle::depthField: return "onboardingDepthField";
    case OrbitStyle::circuitBoard: return "onboardingCircuitBoard";
  }
  return "";
}

std::string_view captionWord(OrbitStyle s) {
  switch (s) {
    case OrbitStyle::orbit: return "agent graph";
    case OrbitStyle::constellation: return "trace propagation";
    case OrbitStyle::lattice: return "forward pass";
    case OrbitStyle::depthField: return "signal in noise";
    case OrbitStyle::circuitBoard: return "agent PCB";
  }
  return "";
}

std::string stageLabel(OrbitStyle s, double t, const std::vector<std::string>& stages) {
  // Conversions truncate toward zero and remainders keep the dividend's sign, so a time just
  // before the start reads like the start.
  switch (s) {
    case OrbitStyle::orbit:
    case OrbitStyle::constellation: {
      // Without this check the remainder below would divide by zero.
      if (stages.empty()) return "";
      const long long n = static_cast<long long>(stages.size());
      // Each stage lasts 2.4 s and the list repeats. With three stages, t = 5 gives 5 / 2.4 =
      // 2.08, index 2, and t = 7.5 gives 3.1, then 3 % 3 = 0, the first again. The max keeps a
      // negative time from becoming a huge index after the cast to size_t.
      const long long i = std::max(0LL, static_cast<long long>(t / 2.4) % n);
      return stages[static_cast<size_t>(i)];
    }
    // Eleven layers pass in 4.5 s, numbered from 1: t = 2 gives 4.89, cut to 4, so "layer.5"; t =
    // 4.5 gives 11 % 11 = 0, so "layer.1" again.
    case OrbitStyle::lattice: return "layer." + std::to_string(static_cast<long long>(t / 4.5 * 11) % 11 + 1);
    // Counts from 0 to 6, with 1.2 s for each: t = 3 gives 2.5, so "track.2".
    case OrbitStyle::depthField: return "track." + std::to_string(static_cast<long long>(t / 1.2) % 7);
    case OrbitStyle::circuitBoard: return "pad." + std::to_string(static_cast<long long>(t / 1.4) % 9);
  }
  return "";
}

ui::View backdropPicture(std::string_view shader, ui::Size size, double t) {
  return ui::Color_(P::backdrop).colorEffect(std::string(shader), {size, t});
}

namespace {

// The effect needs the view's size, which is known only at layout, so the picture is built inside
// the geometry reader.
ui::View filledWithEffect(std::string shader, double t) {
  return ui::GeometryReader([shader, t](ui::Size size) { return backdropPicture(shader, size, t); });
}

// The stage text is also the id of its view, so a new stage counts as a new view and not as an
// edit of the old one.
ui::View caption(OrbitStyle style, double t, const std::vector<std::string>& stages) {
  const std::string stage = stageLabel(style, t, stages);
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::Circle().fill(P::accent).frame(6, 6).shadow(P::accentGlow, 6),
                     ui::Text(std::string(captionWord(style)) + " \u00b7")
                         .font(ui::Font::system(11, FontWeight::regular, FontDesign::monospaced))
                         .foreground(P::textTertiary),
                     ui::Text(stage)
                         .font(ui::Font::system(11, FontWeight::semibold, FontDesign::monospaced))
                         .foreground(P::textPrimary)
                         .id(std::string_view(stage))})
      .padding(ui::EdgeInsets{.top = 6, .leading = 12, .bottom = 6, .trailing = 12})
      .background(ui::Capsule().fill(P::surface.opacity(0.72)))
      .overlay(ui::Capsule().strokeBorder(P::border, 0.5));
}

// What lies outside a rounded rectangle within its frame: painted in the page colour over a
// panel's corners, it rounds them as a clip would (the same antialiased edge over that colour)
// while the picture under it stays a plain rectangle, which is cheaper to draw enlarged.
ui::View roundedCorners(double radius, ui::Color page) {
  const ui::Shape inner = ui::RoundedRectangle(radius);
  // Under the odd-even rule the area covered by both the rectangle and the rounded shape stays
  // unfilled, which leaves just the four corners. The shape is captured by value because the path
  // is computed later, for the rectangle given then.
  return ui::PathShape([inner](const ui::Rect& r) {
           QPainterPath outside;
           outside.addRect(QRectF(r.x, r.y, r.width, r.height));
           outside.addPath(inner.path(r));
           outside.setFillRule(Qt::OddEvenFill);
           return outside;
         })
      .fill(page)
      .allowsHitTesting(false);
}

}  // namespace

ui::View OnboardingBackdrop::body(ui::Context&) const {
  // Copied to a local so that the timeline closure, which runs again on later frames, does not
  // depend on this view object still existing.
  const double from = start;
  return ui::TimelineView(ui::TimelineSchedule::animation(),
                          [from](double time) { return filledWithEffect(fluxShaderName, time - from); })
      .accessibilityHidden();
}

ui::View OrbitPanel::body(ui::Context&) const {
  const double from = start;
  const OrbitStyle look = style;
  auto stages = agentStages;
  // The overlay order matters: the corners cover the picture, and the border comes after them so
  // that they do not paint over it. The corners and the border must share the radius 14, or the
  // line would leave the rounded edge.
  return ui::TimelineView(ui::TimelineSchedule::animation(),
                          [from, look, stages](double time) {
                            const double t = time - from;
                            return filledWithEffect(std::string(shaderName(look)), t)
                                .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                                .overlay(caption(look, t, stages).padding(24), ui::Alignment::bottomLeading())
                                .overlay(roundedCorners(14, P::backdrop))
                                .overlay(ui::RoundedRectangle(14).strokeBorder(P::borderStrong, 0.5));
                          })
      .accessibilityHidden();
}

}  // namespace skorvel::onboarding
