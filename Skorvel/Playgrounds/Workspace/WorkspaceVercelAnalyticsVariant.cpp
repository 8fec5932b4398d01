/*
 * Draws the analytics dashboard and computes the figures behind it. The body builds the header, a
 * tile for each workspace and the band of totals, then stacks them in one scroll view. A tile gets
 * its curve from analyticsSeries, which bends a shared base series by the workspace id, and chart
 * turns those values into points once the layout gives it a size. The state holds the chosen
 * timeframe and the hovered id; both change through closures that update the state handle, and
 * neither alters a figure.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceVercelAnalyticsVariant.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"
#include "Skorvel/Pages/Workspace/VercelTriangle.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceDesignKit.h"

namespace skorvel {

namespace ui = platform::ui;
namespace V = WorkspaceVercelPalette;
using namespace workspace_design;

// Adds up the scalars of the id and takes the sum modulo 7 to pick one of seven phases, so the
// same id gives the same curve on each draw. For "ab" the sum is 97 + 98 = 195, the remainder 6
// and the phase 3.6. Ids with equal remainders share a curve, and an empty id gets phase 0.
std::vector<double> analyticsSeries(std::string_view id) {
  std::uint64_t seed = 0;
  std::size_t pos = 0;
  while (pos < id.size()) {
    // A byte that starts no scalar counts as U+FFFD, so bad text still gives a curve.
    const std::size_t before = pos;
    const auto scalar = platform::foundation::decodeUtf8(id, pos);
    // When decoding leaves pos where it was, this steps over one byte; without it the loop would
    // never end.
    if (pos == before) ++pos;
    seed += scalar.value_or(0xFFFD);
  }
  const double phase = double(seed % 7) * 0.6;
  const auto& base = WorkspacePreviewData::traceVolumeSeries();
  std::vector<double> out;
  // The factor swings between 0.1 and 1.1, so a positive base value stays positive. At most 30
  // points are taken, fewer when the base series is shorter.
  for (std::size_t i = 0; i < base.size() && i < 30; ++i) out.push_back(base[i] * (0.6 + 0.5 * std::sin(phase + 0.4 * double(i))));
  return out;
}

// Scales the values against their maximum and flips them, since y grows downward. With {2, 4} in a
// 100 × 92 area the points are (0, 46) and (100, 4). A value of 0 would lie at 88, so 4 units stay
// free at the top and the bottom, more than the 2.5 radius of the dot that chart puts on the last
// point.
std::vector<ui::Point> analyticsChartPoints(const std::vector<double>& values, ui::Size size) {
  // For an empty vector max_element returns end(), which must not be dereferenced, so an empty
  // series uses 1 here and yields no points.
  const double m = values.empty() ? 1 : *std::max_element(values.begin(), values.end());
  const double n = double(values.size());
  std::vector<ui::Point> points;
  // The divisor is at least 1, so a single value lands at x = 0 instead of dividing zero by zero.
  for (std::size_t i = 0; i < values.size(); ++i)
    points.push_back({double(i) / std::max(n - 1, 1.0) * size.width, size.height - (values[i] / m) * (size.height - 8) - 4});
  return points;
}

// The chart and the tile read entries 0 and 1 of the result, so each case has to return two
// colours. Position 6 gets blue and cyan again, like position 0.
std::vector<ui::Color> analyticsGradient(std::size_t position) {
  switch (position % 6) {
    case 0: return {V::blue, V::cyan};
    case 1: return {V::magenta, V::pink};
    case 2: return {V::green, V::cyan};
    case 3: return {V::amber, V::pink};
    case 4: return {V::violet, V::magenta};
    default: return {V::green, V::amber};
  }
}

// Sums in 64 bits over all the workspaces. The workspace and member counts are written out in
// full, the traces and MAUs in compact form.
AnalyticsBand analyticsBand() {
  const auto& all = WorkspacePreviewData::workspaces();
  std::int64_t members = 0, traces = 0, maus = 0;
  for (const auto& w : all) {
    members += w.memberCount;
    traces += w.monthTraces;
    maus += w.mauUsed;
  }
  return {std::to_string(all.size()), std::to_string(members), WorkspaceNumberFormat::compact(traces), WorkspaceNumberFormat::compact(maus)};
}

namespace {

using State = WorkspaceVercelAnalyticsVariant::State;

ui::View glowDot(ui::Color color, double side) { return ui::Circle().fill(color).frame(side, side).shadow(color.opacity(0.8), 4); }

// The points are the chart's own; the shape's rectangle places them.
QPainterPath polyline(const std::vector<ui::Point>& points, const ui::Rect& r) {
  // The path is left open, so that chart can stroke it as the trend line or extend and close it
  // into an area.
  QPainterPath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) path.moveTo(r.x + points[i].x, r.y + points[i].y);
    else path.lineTo(r.x + points[i].x, r.y + points[i].y);
  }
  return path;
}

// The layers are listed from back to front: the fading area, the line over it, and the dot on the
// last point. The points are computed inside the reader because they depend on the size the layout
// grants, and the shape closures hold copies so that they don't refer to a local vector. The
// gradient must hold two colours.
ui::View chart(std::vector<double> values, std::vector<ui::Color> gradient) {
  return ui::GeometryReader([values = std::move(values), gradient = std::move(gradient)](ui::Size size) {
    const auto points = analyticsChartPoints(values, size);
    ui::Views layers;
    // An empty series gives an empty stack; front(), back() and the dot all need at least one
    // point.
    if (!points.empty()) {
      auto area = ui::PathShape([points, h = size.height](const ui::Rect& r) {
        QPainterPath path = polyline(points, r);
        // From the last point the outline drops to the bottom edge, runs back beneath the first
        // point and closes, which turns the trend line into an area that can be filled.
        path.lineTo(r.x + points.back().x, r.y + h);
        path.lineTo(r.x + points.front().x, r.y + h);
        path.closeSubpath();
        return path;
      });
      layers.push_back(area.fill(ui::LinearGradient{ui::Gradient({{gradient[0].opacity(0.32), 0}, {gradient[1].opacity(0), 1}}),
                                                    ui::UnitPoint::top(), ui::UnitPoint::bottom()}));
      layers.push_back(ui::PathShape([points](const ui::Rect& r) { return polyline(points, r); })
                           .stroke(ui::LinearGradient{ui::Gradient::colors(gradient), ui::UnitPoint::leading(), ui::UnitPoint::trailing()},
                                   ui::StrokeStyle{.lineWidth = 1.6, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round}));
      layers.push_back(glowDot(gradient[0], 5).position(points.back().x, points.back().y));
    }
    return ui::ZStack(ui::Alignment::topLeading(), std::move(layers)).frame(size.width, size.height);
  });
}

ui::View miniMetric(const std::string& value, const std::string& label, ui::Color color) {
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Circle().fill(color).frame(4, 4),
                     ui::VStack(ui::HAlign::leading, 0,
                                {ui::Text(value).font(ui::Font::system(12, ui::FontWeight::medium, ui::FontDesign::monospaced)).monospacedDigit().foreground(V::text),
                                 ui::Text(label).font(ui::Font::system(9)).foreground(V::textFaint)})});
}

// One workspace card: identity and badge on top, the chart in the middle, the figures and link
// below. The caller settles isCurrent and isHovered each time it builds the tile, so the tile
// keeps no state of its own. The gradient must hold two colours, as both are read here and in
// chart.
struct AnalyticsTile {
  WorkspacePreview workspace;
  bool isCurrent = false;
  bool isHovered = false;
  std::vector<ui::Color> gradient;

  ui::View body(ui::Context&) const {
    const ui::Color g0 = gradient[0];
    auto mark = ui::Text(workspace.initial)
                    .font(ui::Font::system(11, ui::FontWeight::bold, ui::FontDesign::rounded))
                    .foreground(ui::Color::white())
                    .frame(22, 22)
                    .background(ui::RoundedRectangle(5).fill(wsHex(WorkspaceMemberPreview::hex(workspace.avatarTint))));
    auto identity = ui::VStack(ui::HAlign::leading, 6,
                               {ui::HStack(ui::VAlign::center, 8,
                                           {mark, ui::VStack(ui::HAlign::leading, 1,
                                                             {ui::Text(workspace.name).font(ui::Font::system(13, ui::FontWeight::medium)).foreground(V::text),
                                                              ui::Text(workspace.slug).font(ui::Font::system(10, ui::FontWeight::regular, ui::FontDesign::monospaced)).foreground(V::textMuted)})}),
                                ui::HStack(ui::VAlign::firstTextBaseline, 8,
                                           {ui::Text(WorkspaceNumberFormat::compact(workspace.monthTraces)).font(ui::Font::system(44, ui::FontWeight::thin)).monospacedDigit().foreground(V::text),
                                            ui::Text("traces").font(ui::Font::system(11, ui::FontWeight::regular, ui::FontDesign::monospaced)).foreground(V::textFaint)})});
    const auto badgeFont = ui::Font::system(9, ui::FontWeight::bold, ui::FontDesign::monospaced);
    // The current workspace shows the green mark in place of its tier; the other tiles show the
    // tier in capitals inside a thin frame.
    ui::View badge = isCurrent
                         ? ui::HStack(ui::VAlign::center, 4, {glowDot(V::green, 5), ui::Text("CURRENT").font(badgeFont).tracking(0.8).foreground(V::green)})
                         : ui::Text(platform::foundation::uppercased(std::string(rawValue(workspace.tier))))
                               .font(badgeFont)
                               .tracking(0.8)
                               .foreground(V::textMuted)
                               .padding(5, 1)
                               .overlay(ui::RoundedRectangle(3).strokeBorder(V::hairlineHi, 1));
    // Hover tints both the label and the arrow with the first gradient colour; at rest the label
    // has the text colour and the arrow the muted one. No action is attached to the link.
    const ui::Color linkColor = isHovered ? g0 : V::text;
    auto link = ui::HStack(ui::VAlign::center, 4,
                           {ui::Text(isCurrent ? "Active" : "Open").font(ui::Font::system(11, ui::FontWeight::medium, ui::FontDesign::monospaced)).foreground(linkColor),
                            ui::Image("arrow.up.right").font(ui::Font::system(9, ui::FontWeight::bold)).foreground(isHovered ? g0 : V::textMuted)});
    // The dividing line is an overlay, one unit high and aligned to the top, so it adds nothing to
    // the footer's height.
    auto footer = ui::HStack(ui::VAlign::center,
                             {miniMetric(std::to_string(workspace.memberCount), "members", g0), ui::Spacer(),
                              miniMetric(std::to_string(workspace.projectCount), "projects", gradient[1]), ui::Spacer(),
                              miniMetric(WorkspaceNumberFormat::compact(workspace.mauUsed), "MAUs", g0), ui::Spacer(), link})
                      .padding(20, 14)
                      .overlay(ui::Fill(V::hairline).frame(std::nullopt, 1), ui::Alignment::top());
    auto shape = ui::RoundedRectangle(12);
    // Current wins over hovered: the current tile keeps its tinted border under the pointer, while
    // the others change from hairline to hairlineHi.
    const ui::Color border = isCurrent ? g0.opacity(0.55) : isHovered ? V::hairlineHi : V::hairline;
    // The series is computed again from the id on each build and comes out the same. The chart's
    // height is fixed at 92, while its width follows the tile less 20 on each side.
    return ui::VStack(ui::HAlign::leading, 0,
                      {ui::HStack(ui::VAlign::top, {identity, ui::Spacer(), badge}).padding(ui::EdgeInsets{18, 20, 12, 20}),
                       chart(analyticsSeries(workspace.id), gradient).padding(ui::Edges::horizontal(), 20).frame(std::nullopt, 92), footer})
        .background(shape.fill(V::surface))
        .overlay(shape.strokeBorder(border, 1));
  }
};

// The unlimited maxWidth lets the statistics in the band stretch and share its width. The delta is
// text handed in by the caller, not worked out from the totals.
ui::View bandStat(const std::string& label, const std::string& value, const std::string& delta) {
  return ui::VStack(ui::HAlign::leading, 6,
                    {ui::Text(label).font(ui::Font::system(10, ui::FontWeight::semibold)).tracking(1.2).foreground(V::textFaint),
                     ui::HStack(ui::VAlign::firstTextBaseline, 8,
                                {ui::Text(value).font(ui::Font::system(32, ui::FontWeight::light)).monospacedDigit().foreground(V::text),
                                 ui::Text(delta).font(ui::Font::system(11, ui::FontWeight::medium, ui::FontDesign::monospaced)).foreground(V::green)})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(24, 18);
}

}  // namespace

ui::View WorkspaceVercelAnalyticsVariant::body(State& s, ui::Context& ctx) const {
  // The state s is read while the view is being built; the closures keep this handle instead,
  // because they run later, on a click or a hover.
  auto st = ctx.state(s);
  ui::Views pills;
  for (const char* option : {"1h", "24h", "7d", "30d"}) {
    // This compares text, not pointers, as timeframe is a std::string. A timeframe that matches
    // none of the four options leaves every pill unlit.
    const bool selected = s.timeframe == option;
    // An unselected pill keeps its background and border in a clear colour, so selecting one
    // changes colours and not sizes.
    auto label = ui::Text(option)
                     .font(ui::Font::system(11, ui::FontWeight::medium, ui::FontDesign::monospaced))
                     .foreground(selected ? V::text : V::textMuted)
                     .padding(10, 6)
                     .background(ui::RoundedRectangle(5).fill(selected ? V::surface : ui::Color::clear()))
                     .overlay(ui::RoundedRectangle(5).strokeBorder(selected ? V::hairlineHi : ui::Color::clear(), 1));
    const std::string value = option;
    pills.push_back(ui::Button(label, [st, value] { st.update([value](State& v) { v.timeframe = value; }); })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .id(value));
  }
  auto timeframePills = ui::HStack(ui::VAlign::center, 4, std::move(pills))
                            .padding(3)
                            .background(ui::RoundedRectangle(8).fill(V::surface))
                            .overlay(ui::RoundedRectangle(8).strokeBorder(V::hairline, 1));
  auto header = ui::HStack(ui::VAlign::center, 16,
                           {ui::HStack(ui::VAlign::center, 12,
                                       {VercelTriangle().fill(V::text).frame(18, 16),
                                        ui::VStack(ui::HAlign::leading, 2,
                                                   {ui::Text("ZOLVA \u00B7 WORKSPACES").font(ui::Font::system(10, ui::FontWeight::semibold)).tracking(1.4).foreground(V::textFaint),
                                                    ui::Text("Workspace Analytics").font(ui::Font::system(22, ui::FontWeight::regular)).foreground(V::text)})}),
                            ui::Spacer(), timeframePills,
                            ui::HStack(ui::VAlign::center, 6,
                                       {glowDot(V::green, 6), ui::Text("All systems normal").font(ui::Font::system(11, ui::FontWeight::medium)).foreground(V::text)})
                                .padding(12, 7)
                                .background(ui::RoundedRectangle(6).fill(V::surface))
                                .overlay(ui::RoundedRectangle(6).strokeBorder(V::hairline, 1))});

  const auto& all = WorkspacePreviewData::workspaces();
  ui::Views tiles;
  for (std::size_t p = 0; p < all.size(); ++p) {
    const auto& w = all[p];
    const std::string id = w.id;
    // The gradient follows the tile's place and the curve follows its id, so reordering the
    // workspaces changes the colours but not the curves. An unset hoveredID equals no id, which
    // leaves every tile unlit.
    tiles.push_back(ui::View(AnalyticsTile{w, w.id == homeWorkspaceID, s.hoveredID == w.id, analyticsGradient(p)})
                        .contentShape(ui::RoundedRectangle(12))
                        .onHover([st, id](bool inside) {
                          // The new value is worked out from the state at the time of the event,
                          // not from the s seen while building, so that enter and leave events of
                          // neighbouring tiles build on each other.
                          st.update([id, inside](State& v) { v.hoveredID = hoverChange(v.hoveredID, id, inside); });
                        })
                        .id(w.id));
  }
  // The same flexible column used three times gives three equal columns. As the gradients repeat
  // every six tiles, the colours start again after two rows.
  auto column = ui::GridItem::flexible(10, ui::infinity, 16);
  auto grid = ui::LazyVGrid({column, column, column}, 16, std::move(tiles));

  const AnalyticsBand totals = analyticsBand();
  // Each rule lies over the leading edge of the statistic after it, so it spans the band's height.
  auto ruled = [](ui::View stat) {
    return stat.overlay(ui::Fill(V::hairline).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}),
                        ui::Alignment::leading());
  };
  // The first statistic has no rule because the band's own border already stands at its left. The
  // rules ask for unlimited height, so fixedSize holds the band to the height of its content and
  // keeps them from stretching it.
  auto band = ui::HStack(ui::VAlign::center, 0,
                         {bandStat("WORKSPACES", totals.workspaces, "+1"), ruled(bandStat("TOTAL MEMBERS", totals.members, "+12")),
                          ruled(bandStat("TRACES \u00B7 30D", totals.traces, "+18.4%")), ruled(bandStat("MAUs \u00B7 30D", totals.maus, "+6.1%"))})
                  .fixedSize(false, true)
                  .background(ui::RoundedRectangle(12).fill(V::surface))
                  .overlay(ui::RoundedRectangle(12).strokeBorder(V::hairline, 1));
  auto main = ui::VStack(ui::HAlign::leading, 32, {header, grid, band}).padding(ui::EdgeInsets{28, 40, 40, 40});
  // The background colour lies outside the scroll view and stays put while the header, grid and
  // band scroll together.
  return designFrame(ui::ZStack(ui::Alignment::center(), {ui::Color_(V::bg), ui::ScrollView(main, ui::ScrollAxes::vertical, false)}));
}

}  // namespace skorvel
