// The refined design's middle column: the tab bar with its sliding underline, the metric strip
// and the run table grouped into today and earlier.
#include <array>
#include <span>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationFonts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedGeometry.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedParts.h"

namespace skorvel::refined {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using evalfonts::font;
using evalfonts::mono;
using ui::HAlign;
using ui::VAlign;

namespace {

// Only the height is fixed; the width follows whatever the line is placed in or laid over.
ui::View hairline() { return ui::Fill(style::border).frame(std::nullopt, 1); }

// The muted colour is set on the whole stack, and the badge sets its own white. The badge's number
// is fixed text. The fixed size keeps the icon, the word and the badge whole when the tab bar gets
// narrow.
ui::View filterButton() {
  auto badge = ui::Text("2")
                   .font(mono(9, ui::FontWeight::semibold))
                   .foreground(ui::Color::white())
                   .padding(4, 1)
                   .background(ui::Capsule().fill(style::blue));
  return stroked(ui::HStack(VAlign::center, 6, {
                                ui::Image("line.3.horizontal.decrease").font(font(10, ui::FontWeight::semibold)),
                                ui::Text("Filter").font(font(11, ui::FontWeight::medium)),
                                badge,
                            })
                     .foreground(style::textMuted)
                     .fixedSize()
                     .padding(9, 5)
                     .background(ui::RoundedRectangle(7).fill(style::surface1)),
                 7, style::border);
}

// Draws a filled area, a line over it and a dot on the last value. The values are copied into the
// closure because the span may point into a short-lived array: `metricStrip` passes cards that are
// gone once it returns, while the canvas may draw later.
ui::View refinedSparkline(std::span<const double> values, ui::Color tint) {
  std::vector<double> series(values.begin(), values.end());
  return ui::Canvas([series = std::move(series), tint](ui::GraphicsContext& g, ui::Size size) {
    const auto points = sparklinePoints(series, size.width, size.height);
    // Everything below relies on a first and a last point, so an empty series draws nothing.
    if (points.empty()) return;
    // The area starts in the bottom left corner, follows the points and drops to the bottom right
    // corner. The line is a separate path, so its stroke leaves out those edges.
    QPainterPath area;
    area.moveTo(0, size.height);
    for (const auto& p : points) area.lineTo(p);
    area.lineTo(size.width, size.height);
    area.closeSubpath();
    g.fill(area, ui::LinearGradient{ui::Gradient::colors({tint.opacity(0.32), ui::Color::clear()}), ui::UnitPoint::top(),
                                    ui::UnitPoint::bottom()});
    QPainterPath line;
    line.moveTo(points.front());
    // The loop starts at 1 because the path already begins at point 0. A series of one point gets
    // no segment here, just its area and the dot.
    for (std::size_t i = 1; i < points.size(); ++i) line.lineTo(points[i]);
    g.stroke(line, tint, ui::StrokeStyle{.lineWidth = 1.5, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
    QPainterPath dot;
    dot.addEllipse(QRectF(points.back().x() - 2, points.back().y() - 2, 4, 4));
    g.fill(dot, tint);
  });
}

// What one card of the metric strip shows. The `const char*` fields point at text the card does
// not own and are filled from literals; `value` and `detail` are strings because the quality card
// takes them from the selected set.
struct MetricCard {
  const char* eyebrow;
  std::string value;
  std::string detail;
  // Exactly eight samples at most; a shorter list in a card would be padded with zeros and pull
  // the end of its sparkline down.
  std::array<double, 8> spark;
  ui::Color tint;
  const char* delta;
  // Says whether the change is welcome, not which sign it has: the latency card has "+18%" with
  // false and reads "warn". It also picks the colour and the arrow of the delta pill.
  bool deltaUp;
};

// Lays a card out in three lines: heading and state, value and sparkline, change and detail.
// Heading, value and both pills keep their full size, so in a narrow card the spacers close up
// first and the detail text is the part that wraps.
ui::View metricCard(const MetricCard& c) {
  const ui::Color deltaColor = c.deltaUp ? style::green : style::amber;
  // The word follows `deltaUp` but the colour is the card's `tint`, so the two have to be chosen
  // to agree when a card is added.
  auto statePill = ui::HStack(VAlign::center, 5, {
                                  ui::Circle().fill(c.tint).frame(5, 5),
                                  ui::Text(c.deltaUp ? "ok" : "warn").font(font(9, ui::FontWeight::semibold)).tracking(0.6).foreground(c.tint),
                              })
                       .fixedSize()
                       .padding(6, 2)
                       .background(ui::Capsule().fill(c.tint.opacity(0.12)));
  // One arrow image serves both directions, turned by 180 degrees when `deltaUp` is false. Unlike
  // the state pill, this one is coloured by `deltaUp`, not by `tint`.
  auto deltaPill = ui::HStack(VAlign::center, 3, {
                                  ui::Image("arrow.up").font(font(9, ui::FontWeight::bold)).rotationEffect(c.deltaUp ? 0 : 180),
                                  ui::Text(c.delta).font(mono(10, ui::FontWeight::semibold)).lineLimit(1),
                              })
                       .fixedSize()
                       .foreground(deltaColor)
                       .padding(5, 2)
                       .background(ui::Capsule().fill(deltaColor.opacity(0.12)));
  auto card = ui::VStack(HAlign::leading, 10, {
                             ui::HStack(VAlign::top, {
                                            ui::Text(c.eyebrow)
                                                .font(font(10, ui::FontWeight::semibold))
                                                .tracking(1.2)
                                                .foreground(style::textFaint)
                                                .lineLimit(1)
                                                .fixedSize(),
                                            ui::Spacer(0),
                                            statePill,
                                        }),
                             ui::HStack(VAlign::lastTextBaseline, {
                                            ui::Text(c.value)
                                                .font(font(30, ui::FontWeight::semibold, ui::FontDesign::rounded))
                                                .monospacedDigit()
                                                .lineLimit(1)
                                                .tracking(-0.4)
                                                .fixedSize(),
                                            ui::Spacer(0),
                                            refinedSparkline(c.spark, c.tint).frame(56, 22),
                                        }),
                             ui::HStack(VAlign::center, 6, {
                                            deltaPill,
                                            // A narrow card wraps its detail rather than cut it.
                                            ui::Text(c.detail).font(font(11)).foreground(style::textMuted).lineLimit(2).help(c.detail),
                                            ui::Spacer(),
                                        }),
                         })
                  .padding(13)
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                  .background(sheenedSurface(10, style::surface0, 0.04));
  return stroked(std::move(card), 10, style::border);
}

// One column of the run table. Title and cells have separate widths because a row is built
// differently from the header: it starts with a 2-point selection strip and has its own insets.
struct Column {
  const char* title;
  double header;
  double cell;
  bool trailing = false;
};

// The order is a contract with `runRow`, which picks its widths by index from 0 to 6. The header
// and `tableWidth` walk the array and follow a change by themselves, but moving or adding a column
// means editing the row's cells too.
constexpr Column kColumns[] = {{"EVALUATOR", 160, 158}, {"SUITE", 130, 130},   {"STATUS", 104, 104},
                               {"SCORE", 130, 130},     {"LATENCY", 86, 86},   {"RUNTIME", 110, 110},
                               {"STARTED", 96, 96, true}};

// The header row's width: its columns and its 14-point insets.
constexpr double tableWidth() {
  // Starts with both insets, 28 points. The seven header widths add 816, which gives 844, the
  // width of the table when it scrolls sideways.
  double width = 2 * 14;
  for (const auto& c : kColumns) width += c.header;
  return width;
}

// Used for titles and cells alike, so both keep to the same edge of their column. STARTED is the
// one column set to trailing.
ui::Alignment alignmentOf(const Column& c) { return c.trailing ? ui::Alignment::trailing() : ui::Alignment::leading(); }

// The columns stand without gaps, so their widths alone place the titles. The line is laid over
// the bottom edge and adds no height.
ui::View tableHeaderRow() {
  ui::Views headers;
  for (const auto& c : kColumns)
    headers.push_back(ui::Text(c.title)
                          .font(font(10, ui::FontWeight::semibold))
                          .tracking(1.2)
                          .foreground(style::textFaint)
                          .frame(c.header, std::nullopt, alignmentOf(c)));
  // Takes up any width beyond the columns, so the titles stay at the leading edge.
  headers.push_back(ui::Spacer(0));
  return ui::HStack(VAlign::center, 0, std::move(headers)).padding(14, 10).overlay(hairline(), ui::Alignment::bottom());
}

// Draws its line along the top edge, because `addGroup` puts none after the last row of a group.
// That line is what parts the EARLIER heading from the last row of today.
ui::View groupHeader(const std::string& title, std::size_t count) {
  return ui::HStack(VAlign::center, 8, {
                        ui::Text(title).font(font(9, ui::FontWeight::semibold)).tracking(1.2).foreground(style::textFaint),
                        ui::Text(std::to_string(count))
                            .font(mono(9, ui::FontWeight::semibold))
                            .foreground(style::textMuted)
                            .padding(4, 1)
                            .background(ui::Capsule().fill(style::surface2)),
                        ui::Spacer(),
                    })
      .padding(14, 7)
      .background(ui::Color_(style::surface1.opacity(0.5)))
      .overlay(hairline(), ui::Alignment::top());
}

// Shows the score as a bar with a knob and as text. The track is 90 points wide, but
// `scoreBarGeometry` is given the score alone, so a new track width has to be matched there. In
// the 130-point SCORE cell, the track and the 8-point gap leave 32 points for the number.
ui::View rowScoreBar(double score, EvaluationRunStatus status) {
  const ui::Color color = statusColor(status);
  const ScoreBarGeometry bar = scoreBarGeometry(score);
  auto track = ui::ZStack(ui::Alignment::leading(), {
                              ui::Capsule().fill(style::surface2).frame(90, 6),
                              ui::Capsule()
                                  .fill(ui::LinearGradient{ui::Gradient::colors({color.opacity(0.85), color}), ui::UnitPoint::leading(),
                                                           ui::UnitPoint::trailing()})
                                  .frame(bar.fill, 6),
                              ui::Circle().fill(color).frame(6, 6).offset(bar.knob, 0),
                          });
  return ui::HStack(VAlign::center, 8, {
                        track,
                        ui::Text(scoreText(score)).font(mono(11, ui::FontWeight::semibold)).foreground(style::text),
                    });
}

// The colour tells the run's status, not how slow it was: a long latency on a run that is neither
// queued nor failed stays muted.
ui::Color latencyColor(EvaluationRunStatus status) {
  if (status == EvaluationRunStatus::queued) return style::amber;
  if (status == EvaluationRunStatus::failed) return style::red;
  return style::textMuted;
}

}  // namespace

// Defined outside the unnamed namespace because the shared header declares it for the design's
// other source files. Text, fill and border are shades of one status colour, so a new status needs
// nothing here beyond its colour and name.
ui::View statusPillCell(EvaluationRunStatus status) {
  const ui::Color color = statusColor(status);
  return ui::HStack(VAlign::center, 6, {
                        statusDot(status),
                        ui::Text(std::string(rawValue(status))).font(font(11, ui::FontWeight::semibold)).foreground(color),
                    })
      .padding(8, 3)
      .background(ui::Capsule().fill(color.opacity(0.1)))
      .overlay(ui::Capsule().stroke(color.opacity(0.18), 1));
}

// Stacks the tab bar, a line and the scrolling content. The first two are outside the scroll view,
// so they stay in place while the blocks below move.
ui::View Parts::runtimeWorkspace() const {
  // Each block takes the column's width; what cannot shrink further runs past the trailing edge,
  // where the scroll view clips it.
  auto block = [](ui::View v) {
    // The minimum of 0 lets a block's frame become narrower than its content. Without it a wide
    // block could force the whole column wider.
    return v.frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});
  };
  auto content = ui::VStack(HAlign::center, 14, {block(metricStrip()), block(runTable()), block(gatesAndTrendSplit())}).padding(16);
  return ui::VStack(HAlign::center, 0, {workspaceTabBar(), hairline(), ui::ScrollView(content)})
      .background(ui::Color_(style::bg));
}

// The spacer between the pills and the filter button sends the button to the far edge. The tab's
// name serves as the pill's id, which keeps its identity steady while the selection changes.
ui::View Parts::workspaceTabBar() const {
  ui::Views pills;
  for (auto tab : kEvaluationPreviewTabs) pills.push_back(tabPill(tab).id(rawValue(tab)));
  pills.push_back(ui::Spacer());
  pills.push_back(filterButton());
  return ui::HStack(VAlign::center, 4, std::move(pills)).padding(16, 10);
}

ui::View Parts::tabPill(EvaluationPreviewTab tab) const {
  const bool selected = s.selectedTab == tab;
  // The slot keeps 2 points under the label; the underline lies over it at the pill's width less
  // 10 a side. One pill at a time draws it under the same id, so a change slides it across.
  ui::View label = ui::VStack(HAlign::center, 6, {
                                  ui::Text(std::string(rawValue(tab)))
                                      .font(font(12, selected ? ui::FontWeight::semibold : ui::FontWeight::medium))
                                      .foreground(selected ? style::text : style::textMuted)
                                      .fixedSize()
                                      .padding(12, 5),
                                  ui::Fill(ui::Color::clear()).frame(0, 2),
                              });
  // The effect is applied to the 2-point bar before the 10-point side padding, so the shape that
  // slides is the inset bar and not the full pill. Being an overlay, it leaves the pill's size
  // alone. All pills must use the namespace held in the state, or the bar would have no partner to
  // slide from.
  if (selected)
    label = label.overlay(ui::RoundedRectangle(1.5)
                              .fill(style::blue)
                              .frame(std::nullopt, 2)
                              .matchedGeometryEffect("tab-underline", s.tabNamespace)
                              .padding(ui::Edges::horizontal(), 10),
                          ui::Alignment::bottom());
  // Makes the full rectangle take clicks, including the padding and the clear slot under the text.
  label = label.contentShape(ui::Rectangle());
  // The closure holds copies of the state handle and the tab, not `this`, because a click can come
  // after this `Parts` and the state it refers to are gone. The update runs inside the animation,
  // which is what makes the underline slide rather than jump.
  return ui::Button(std::move(label), [st = st, tab] {
           ui::withAnimation(ui::Animation::spring(0.32, 0.85), [&] { st.update([tab](State& v) { v.selectedTab = tab; }); });
         })
      .buttonStyle(ui::PlainButtonStyle{});
}

// The quality card takes its value, detail and tint from the selected set. Its sparkline and
// change, and everything on the other three cards, are fixed text and numbers.
ui::View Parts::metricStrip() const {
  const auto& set = EvalRefinedClassicVariant::selectedSet(s);
  const MetricCard cards[] = {
      {"RUNTIME", "ON", "auto-trigger on push", {0.55, 0.62, 0.58, 0.71, 0.74, 0.82, 0.86, 0.88}, style::green, "stable", true},
      {"QUALITY", scorePercentText(set.score), set.name, {0.62, 0.64, 0.68, 0.71, 0.78, 0.82, 0.79, 0.82},
       statusColor(set.status), "+4.2%", true},
      {"REPLAY RUNS", "12", "2 queued \u00B7 1 running", {0.2, 0.3, 0.45, 0.32, 0.55, 0.6, 0.72, 0.68}, style::violet, "+3 today", true},
      {"P95 LATENCY", "1.42s", "+220ms vs budget", {0.4, 0.42, 0.5, 0.48, 0.62, 0.71, 0.74, 0.86}, style::amber, "+18%", false},
  };
  // Cards need 200 points each with gaps of 12, so four across take 4 * 200 + 3 * 12 = 836 points,
  // and two take 412.
  ui::Views views;
  for (const auto& card : cards) views.push_back(metricCard(card));
  // As many across as hold a card whole (four in a wide column, two in a narrow one).
  return ui::LazyVGrid({ui::GridItem::adaptive(200, ui::infinity, 12)}, 12, std::move(views));
}

// Gathers the header, the group headings, the rows and the lines between them into one flat list,
// then offers it as a plain table or a scrolling one, whichever fits.
ui::View Parts::runTable() const {
  // Rows keep their widths at the leading edge.
  auto fixed = [](ui::View row) {
    // Fixes the row to its natural width but leaves its height free. The frame around it may still
    // shrink or grow, so a narrow table cuts the row at the trailing edge and a wide one leaves
    // space there.
    return row.fixedSize(true, false).frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  };
  const auto& runs = EvaluationPreviewData::runs();
  const auto today = todayRuns(runs);
  const auto earlier = earlierRuns(runs);
  // The TODAY heading is added even when there are no runs today, and then shows 0. The EARLIER
  // heading appears only with runs to show.
  ui::Views rows{fixed(tableHeaderRow()), groupHeader("TODAY", today.size())};
  // An empty group adds nothing, and `group.back()` is not reached since the loop does not run.
  auto addGroup = [&](const std::vector<EvaluationRunPreview>& group) {
    for (const auto& run : group) {
      rows.push_back(fixed(runRow(run)).id(run.id));
      // Puts a line after each row but the last, so three runs get two lines. The last row is
      // recognised by its id, so ids must be unique: an earlier run sharing the last one's id
      // would lose its line.
      if (run.id != group.back().id) rows.push_back(hairline());
    }
  };
  addGroup(today);
  if (!earlier.empty()) {
    rows.push_back(groupHeader("EARLIER", earlier.size()));
    addGroup(earlier);
  }
  // Called once for each of the two candidates below, so it copies `rows`. Moving the list would
  // leave the second table empty. The order also matters: the background is clipped to the rounded
  // shape before the border is stroked over it with the same radius.
  auto table = [&] {
    return stroked(ui::VStack(HAlign::center, 0, rows).background(ui::Color_(style::surface0)).clipShape(ui::RoundedRectangle(10)), 10,
                   style::border);
  };
  // A column too narrow for every column of the table scrolls it sideways.
  return ui::ViewThatFits({table(), ui::ScrollView(table().frame(tableWidth(), std::nullopt), ui::ScrollAxes::horizontal, false)},
                          ui::ScrollAxes::horizontal);
}

// Builds one run's row as a button. Selection and hover are read from the state and written back
// through the handle, so a row keeps nothing of its own between builds.
ui::View Parts::runRow(const EvaluationRunPreview& run) const {
  const bool selected = run.id == s.selectedRunID;
  // The hovered id is optional; while it is empty this comparison is false for every run.
  const bool hovered = s.hoveredRunID == run.id;
  // Gives a cell its column's fixed width, so long text limited to one line is shortened inside
  // its column and does not push the next one along.
  auto cell = [](ui::View v, const Column& c) { return v.frame(c.cell, std::nullopt, alignmentOf(c)); };
  // The cells follow the order of `kColumns`. The chevron is always laid out and hidden through
  // its opacity, so the row keeps its width when the pointer enters or leaves.
  auto cells = ui::HStack(VAlign::center, 0, {
                              cell(ui::Text(run.evaluator).font(font(12, ui::FontWeight::semibold)).tracking(-0.1).lineLimit(1), kColumns[0]),
                              cell(ui::Text(run.suite).font(font(12)).foreground(style::textMuted).lineLimit(1), kColumns[1]),
                              cell(statusPillCell(run.status), kColumns[2]),
                              cell(rowScoreBar(run.score, run.status), kColumns[3]),
                              cell(ui::Text(run.latency).font(mono(12)).foreground(latencyColor(run.status)).lineLimit(1), kColumns[4]),
                              cell(ui::Text(run.runtime).font(font(12)).foreground(style::textMuted).lineLimit(1), kColumns[5]),
                              cell(ui::HStack(VAlign::center, 5, {
                                                  ui::Image("clock").font(font(9)).foreground(style::textFaint),
                                                  ui::Text(run.started).font(mono(11)).foreground(style::textFaint),
                                              }),
                                   kColumns[6]),
                              ui::Spacer(0),
                              ui::Image("chevron.right")
                                  .font(font(9, ui::FontWeight::semibold))
                                  .foreground(style::textFaint)
                                  .opacity(hovered || selected ? 1 : 0)
                                  .padding(ui::Edge::trailing, 6),
                          })
                   .padding(ui::EdgeInsets{0, 12, 0, 6});
  // Selection is tested first, so a selected row keeps its blue tint while the pointer is over it.
  const ui::Color background = selected  ? style::blue.opacity(0.06)
                               : hovered ? ui::Color::white().opacity(0.035)
                                         : ui::Color::clear();
  // The strip is present in every row and clear when not selected, so selecting a row does not
  // shift its cells. In the 56-point row, its padding of 10 above and below leaves a strip 36
  // high. The content shape lets the empty parts of the row take clicks too.
  auto label = ui::HStack(VAlign::center, 0, {
                              ui::RoundedRectangle(1.5)
                                  .fill(selected ? style::blue : ui::Color::clear())
                                  .frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity})
                                  .padding(ui::Edges::vertical(), 10),
                              cells,
                          })
                   .frame(std::nullopt, 56)
                   .background(ui::Color_(background))
                   .contentShape(ui::Rectangle());
  // A leaving row clears the hover only if it is still the one recorded. When the pointer goes
  // from A to B and B's entry comes first, A's exit finds B's id and leaves it, so B stays lit.
  // The id is copied because `run` is a reference that may not last until the event.
  auto hover = [st = st, id = run.id](bool inside) {
    ui::withAnimation(ui::Animation::easeOut(0.15), [&] {
      st.update([&](State& v) {
        if (inside) v.hoveredRunID = id;
        else if (v.hoveredRunID == id) v.hoveredRunID = std::nullopt;
      });
    });
  };
  // The selection is set without an animation of its own, unlike the hover. Clicking the selected
  // row again stores the same id, so a click does not deselect.
  return ui::Button(std::move(label), [st = st, id = run.id] { st.update([&](State& v) { v.selectedRunID = id; }); })
      .buttonStyle(ui::PlainButtonStyle{})
      .onHover(hover);
}

}  // namespace skorvel::refined
