#include "Skorvel/Theme/LinearControls.h"

#include <QPainterPath>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/Theme/FilmGrainModifiers.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// True when `format` holds exactly one floating-point conversion (flags, a width and a precision
// of at most two digits each) and otherwise only literal text and "%%". Anything else could make
// the formatter read an argument that was never passed.
bool takesOneDouble(std::string_view format) {
  int conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i >= format.size()) return false;
    if (format[i] == '%') continue;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    auto digits = [&] {
      size_t n = 0;
      while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i, ++n;
      return n;
    };
    if (digits() > 2) return false;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (digits() > 2) return false;
    }
    if (i < format.size() && format[i] == 'l') ++i;  // %lf is a double too
    if (i >= format.size() || std::string_view("fFeEgGaA").find(format[i]) == std::string_view::npos) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::string printfDouble(const std::string& format, double v) {
  const int n = std::snprintf(nullptr, 0, format.c_str(), v);
  if (n < 0) return {};
  std::string out(size_t(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), v);
  out.resize(size_t(n));
  return out;
}

// An outline stroked inside the edge of a rounded rectangle, laid over a view.
ui::View hairlineOutline(ui::View v, double radius) {
  return v.overlay(ui::RoundedRectangle(radius).strokeBorder(LinearPalette::hairlineMd, 1));
}

}  // namespace

// ---- Texts ---------------------------------------------------------------------------------------

std::string LinearEyebrow::displayText(std::string_view text) {
  return platform::foundation::uppercased(text);
}

ui::View LinearEyebrow::body(ui::Context&) const {
  return ui::Text(displayText(text)).font(LinearType::eyebrow).tracking(1.2).foreground(color);
}

ui::View LinearSectionHeader::body(ui::Context&) const {
  ui::Views lines{ui::Text(title).font(LinearType::title).tracking(-0.2).foreground(LinearPalette::text)};
  if (subtitle) lines.push_back(ui::Text(*subtitle).font(LinearType::meta).foreground(LinearPalette::textFaint));
  return ui::HStack(ui::VAlign::firstTextBaseline,
                    {ui::VStack(ui::HAlign::leading, 2, std::move(lines)), ui::Spacer(16), trailing});
}

// ---- Pills, deltas and key caps ----------------------------------------------------------------

ui::Color LinearStatusPill::color(Tone t) {
  switch (t) {
    case Tone::nominal: return LinearPalette::success;
    case Tone::warning: return LinearPalette::warning;
    case Tone::danger: return LinearPalette::danger;
    case Tone::info: return LinearPalette::accent;  // the accent violet, not the info blue
    case Tone::neutral: return LinearPalette::textMuted;
  }
  return LinearPalette::textMuted;
}

namespace {
constexpr double kPillDot = 6, kPillGap = 6, kPillPadding = 8;
}  // namespace

double LinearStatusPill::idealWidth(const std::string& label) {
  return kPillDot + kPillGap + ui::oneLineTextWidth(label, LinearType::meta) + 2 * kPillPadding;
}

ui::View LinearStatusPill::body(ui::Context&) const {
  ui::View row = ui::HStack(ui::VAlign::center, kPillGap,
                            {ui::Circle().fill(color(tone)).frame(kPillDot, kPillDot),
                             ui::Text(label).font(LinearType::meta).foreground(LinearPalette::text)})
                     .padding(kPillPadding, 3);
  return hairlineOutline(row, 4);
}

std::string_view LinearDelta::symbolName(double value) { return value >= 0 ? "arrow.up.right" : "arrow.down.right"; }

ui::Color LinearDelta::color(bool good) { return good ? LinearPalette::success : LinearPalette::danger; }

std::string LinearDelta::text(double value, std::string_view format) {
  const std::string f = takesOneDouble(format) ? std::string(format) : std::string("%.1f");
  return printfDouble(f, std::fabs(value));
}

ui::View LinearDelta::body(ui::Context&) const {
  return ui::HStack(ui::VAlign::center, 3,
                    {ui::Image(std::string(symbolName(value))).font(ui::Font::system(9, ui::FontWeight::bold)),
                     ui::Text(text(value, format)).font(LinearType::monoSm).monospacedDigit()})
      .foreground(color(good));
}

ui::View LinearKeyCap::body(ui::Context&) const {
  // Keys identify themselves by their text; a repeated key counts its earlier copies so that
  // each cap keeps an identity of its own.
  auto ids = std::make_shared<std::vector<uint64_t>>();
  std::unordered_map<std::string, uint64_t> seen;
  for (const auto& k : keys) ids->push_back(std::hash<std::string>()(k) * 31 + seen[k]++);
  auto caps = std::make_shared<const std::vector<std::string>>(keys);
  return ui::HStack(ui::VAlign::center, 2,
                    {ui::ForEach(
                        caps->size(), [ids](size_t i) { return (*ids)[i]; },
                        [caps](size_t i) {
                          return hairlineOutline(ui::Text((*caps)[i])
                                                     .font(LinearType::monoMicro)
                                                     .foreground(LinearPalette::textMuted)
                                                     .padding(4, 1),
                                                 3);
                        })});
}

// ---- Icon button and divider --------------------------------------------------------------------

ui::Color LinearIconButton::glyphColor(bool isEnabled, bool hovered) {
  if (!isEnabled) return LinearPalette::textGhost;
  return hovered ? LinearPalette::text : LinearPalette::textMuted;
}

ui::View LinearIconButton::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const bool lit = isEnabled && s.hovered;
  ui::View label = ui::Image(systemName)
                       .font(ui::Font::system(size, ui::FontWeight::regular))
                       .foreground(glyphColor(isEnabled, s.hovered))
                       .frame(kSide, kSide)
                       .background(ui::RoundedRectangle(5).fill(lit ? ui::Color::white(1, 0.06) : ui::Color::clear()));
  return ui::Button(label, [a = action] { if (a) a(); })
      .buttonStyle(ui::PlainButtonStyle{})
      .disabled(!isEnabled)
      .opacity(isEnabled ? 1.0 : 0.45)
      .onHover([st](bool inside) {
        const State* cur = st.get();
        if (cur && cur->hovered == inside) return;
        st.update([inside](State& v) { v.hovered = inside; });
      });
}

ui::View LinearDivider::body(ui::Context&) const {
  ui::View line = ui::Rectangle().fill(color);
  if (axis == ui::Axis::horizontal) return line.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1});
  return line.frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity});
}

// ---- Sparkline ------------------------------------------------------------------------------------

std::vector<ui::Point> LinearSparkline::points(const std::vector<double>& values, ui::Size size) {
  std::vector<ui::Point> out;
  if (values.size() < 2) return out;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  double range = *hi - *lo;
  if (range <= 0.0001) range = 0.0001;
  const double steps = double(std::max<size_t>(values.size() - 1, 1));
  out.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    out.push_back({double(i) / steps * size.width, size.height - (values[i] - *lo) / range * size.height});
  return out;
}

ui::View LinearSparkline::body(ui::Context&) const {
  // Shapes rather than a canvas: the stroke and the end dot may reach past the edges (a flat line
  // lies on the bottom edge) and must not be cut there.
  auto line = ui::PathShape([values = values](const ui::Rect& r) {
    QPainterPath path;
    const auto pts = points(values, r.size());
    if (pts.empty()) return path;
    path.moveTo(r.x + pts.front().x, r.y + pts.front().y);
    for (size_t i = 1; i < pts.size(); ++i) path.lineTo(r.x + pts[i].x, r.y + pts[i].y);
    return path;
  });
  auto endDot = ui::PathShape([values = values](const ui::Rect& r) {
    QPainterPath path;
    const auto pts = points(values, r.size());
    if (!pts.empty()) path.addEllipse(QPointF(r.x + pts.back().x, r.y + pts.back().y), 1.75, 1.75);
    return path;
  });
  return ui::ZStack({line.stroke(color.opacity(0.85), ui::StrokeStyle{.lineWidth = lineWidth,
                                                                      .lineCap = ui::LineCap::round,
                                                                      .lineJoin = ui::LineJoin::round,
                                                                      .miterLimit = 10}),
                     endDot.fill(color)});
}

// ---- Page background ----------------------------------------------------------------------------

ui::View LinearCanvas::body(ui::Context&) const {
  ui::RadialGradient glow{ui::Gradient({{LinearPalette::accent.opacity(0.035), 0}, {ui::Color::clear(), 1}}),
                          ui::UnitPoint{0.5, -0.05}, 0, 900};
  // The grain goes on the flat canvas colour, whose grained picture is cached, and the faint glow
  // is added over it: grain adds a near-constant shift at this darkness, so the pixels match the
  // grain laid over both within a hundredth of a level, without grain made anew every frame.
  // The toolkit has no safe areas: the background already reaches every edge it is given.
  return ui::ZStack({linearGrain(ui::Color_(LinearPalette::canvas), kGrainIntensity),
                     ui::Fill(glow).blendMode(ui::BlendMode::plusLighter).allowsHitTesting(false)});
}

}  // namespace skorvel
