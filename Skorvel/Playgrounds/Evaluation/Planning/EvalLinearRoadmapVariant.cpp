/*
 * Draws the evaluator roadmap: a top bar, a strip of three quarters, a card with one row per
 * evaluation set, a dependency list and a footer. The body walks the preview sets in table order,
 * and roadmapRow turns each into a left cell, a timeline lane and a right cell. Strip and rows
 * share the same two side-column widths, which is what puts the lanes under the quarter headings.
 * The zoom level is the only state: a pill's click passes through the choose callback to the state
 * handle, and the next build highlights the new pill.
 */
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearRoadmapVariant.h"

#include <array>
#include <cstdio>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalPlanningModel.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;
using namespace evalplanning;
using Zoom = EvalLinearRoadmapVariant::Zoom;

namespace {

// One heading of the quarter strip. It holds plain pointers to string literals, so the table can
// be constexpr and nothing needs freeing.
struct Quarter {
  const char* id;
  const char* label;
  std::array<const char*, 3> months;
};
constexpr std::array<Quarter, 3> kQuarters{{{"q1", "Q1", {"Jan", "Feb", "Mar"}},
                                            {"q2", "Q2", {"Apr", "May", "Jun"}},
                                            {"q3", "Q3", {"Jul", "Aug", "Sep"}}}};
// The side widths used by both quarterStrip and roadmapRow. Keep using these constants in the two
// places, or the lanes' grid lines drift away from the quarter headings.
constexpr double kLeftColumn = 220;
constexpr double kRightColumn = 90;

// The switch has no default, so a compiler can warn when a new zoom level lacks a label. The last
// return only serves a value outside the enum.
const char* zoomLabel(Zoom zoom) {
  switch (zoom) {
    case Zoom::quarter: return "Quarter";
    case Zoom::month: return "Month";
    case Zoom::week: return "Week";
  }
  return "Month";
}

// Two frames are used because the width is to stretch while the height stays at exactly one point.
ui::View hairlineRule() { return ui::Fill(LP::hairline).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1); }

ui::View cardSurface(ui::View content) {
  auto shape = ui::RoundedRectangle(12);
  return content.background(shape.fill(ui::Color::white(1, 0.025))).overlay(shape.strokeBorder(LP::hairlineMd, 1));
}

// Builds one button per zoom level and keeps no selection itself: the highlight comes from
// current, and a click only reports the level through choose.
ui::View zoomPills(Zoom current, const std::function<void(Zoom)>& choose) {
  ui::Views pills;
  for (Zoom zoom : {Zoom::quarter, Zoom::month, Zoom::week}) {
    const bool selected = zoom == current;
    auto shape = ui::RoundedRectangle(6);
    // The click handler outlives this call, so it copies both the callback, which came in by
    // reference, and the loop's zoom value.
    pills.push_back(ui::Button(ui::Text(zoomLabel(zoom))
                                   .font(LT::metaEm)
                                   .foreground(selected ? LP::text : LP::textMuted)
                                   .padding(10, 5)
                                   .background(shape.fill(selected ? LP::accent.opacity(0.18) : ui::Color::clear()))
                                   .overlay(shape.strokeBorder(selected ? LP::accent.opacity(0.55) : ui::Color::clear(), 1)),
                               [choose, zoom] { choose(zoom); })
                        .buttonStyle(ui::PlainButtonStyle{}));
  }
  return ui::HStack(ui::VAlign::center, 0, std::move(pills)).padding(2).overlay(ui::RoundedRectangle(8).strokeBorder(LP::hairlineMd, 1));
}

// Passes the zoom level and callback straight on to zoomPills. The spacer pushes the pills and the
// milestone button to the trailing edge.
ui::View topBar(Zoom zoom, const std::function<void(Zoom)>& choose) {
  auto newMilestone = ui::Button(ui::HStack(ui::VAlign::center, 6, {
                                                ui::Image("plus").font(ui::Font::system(10, ui::FontWeight::semibold)),
                                                ui::Text("New milestone").font(LT::metaEm),
                                            })
                                     .foreground(LP::text)
                                     .padding(10, 6)
                                     .overlay(ui::RoundedRectangle(6).strokeBorder(LP::hairlineHi, 1)),
                                 [] {})
                          .buttonStyle(ui::PlainButtonStyle{});
  return ui::HStack(ui::VAlign::firstTextBaseline, 16, {
                        ui::VStack(ui::HAlign::leading, 4, {
                                       ui::HStack(ui::VAlign::center, 6, {
                                                      ui::Text("Evals").font(LT::meta).foreground(LP::textFaint),
                                                      ui::Image("chevron.right").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(LP::textGhost),
                                                      ui::Text("Roadmap").font(LT::meta).foreground(LP::textMuted),
                                                  }),
                                       ui::Text("Evaluator roadmap").font(LT::titleLg).tracking(-0.3).foreground(LP::text),
                                   }),
                        ui::Spacer(),
                        zoomPills(zoom, choose),
                        newMilestone,
                    })
      .frame(ui::FrameBounds{.minHeight = 56});
}

// Each column asks for unlimited width, so the three share equally whatever the side columns
// leave. That matches the thirds that timelineLane draws.
ui::View quarterColumn(const Quarter& quarter, bool isCurrent) {
  ui::Views head{ui::Text(quarter.label).font(LT::bodyEm).foreground(isCurrent ? LP::text : LP::textMuted)};
  if (isCurrent) head.push_back(ui::Text("current").font(LT::monoMicro).foreground(LP::accent));
  head.push_back(ui::Spacer());
  // The first month is made a std::string because two C strings cannot be joined with +. The
  // second quarter reads "Apr · May · Jun".
  const std::string months = std::string(quarter.months[0]) + " \u00b7 " + quarter.months[1] + " \u00b7 " + quarter.months[2];
  // The two-point underline is present in every column and merely clear when the quarter is not
  // current, so all columns have the same height and their texts stay level.
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::HStack(ui::VAlign::center, 6, std::move(head)),
                        ui::Text(months).font(LT::monoSm).foreground(LP::textFaint),
                        ui::Fill(isCurrent ? LP::accent : ui::Color::clear()).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 2),
                    })
      .padding(ui::Edges::horizontal(), 8)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

// Clear blocks stand in for the rows' side cells, both in the heading row and around the rule
// below it, so headings and rule cover only the timeline's width.
ui::View quarterStrip() {
  ui::Views columns{ui::Color_(ui::Color::clear()).frame(kLeftColumn, 1)};
  // The current quarter is the fixed label "Q2", not the date. The string_view makes this a
  // comparison of text; two const char pointers would compare addresses.
  for (const auto& q : kQuarters) columns.push_back(quarterColumn(q, std::string_view(q.label) == "Q2"));
  columns.push_back(ui::Color_(ui::Color::clear()).frame(kRightColumn, 1));
  return ui::VStack(ui::HAlign::leading, 8, {
                        ui::HStack(ui::VAlign::center, 0, std::move(columns)),
                        ui::HStack(ui::VAlign::center, 0, {
                                       ui::Color_(ui::Color::clear()).frame(kLeftColumn, 1),
                                       hairlineRule(),
                                       ui::Color_(ui::Color::clear()).frame(kRightColumn, 1),
                                   }),
                    });
}

// Used for the bar's label and for the right cell, so one score is never shown with two different
// roundings.
std::string percentText(double fraction) { return std::to_string(wholePercent(fraction)) + "%"; }

// Positions are fractions of the lane, so the drawing waits for the real size from the geometry
// reader. Layers are added back to front: grid, today line, then the bar.
ui::View timelineLane(RoadmapPlacement place, ui::Color tint, double progress) {
  return ui::GeometryReader([place, tint, progress](ui::Size size) {
    const double W = size.width, H = size.height;
    ui::Views layers;
    // Four lines mark the edges of three quarters. Half a point is taken off to centre each
    // one-point line on its edge: in 900 points they start at -0.5, 299.5, 599.5 and 899.5.
    for (int i = 0; i <= 3; ++i)
      layers.push_back(ui::Fill(LP::hairline).frame(1, H).offset(i * W / 3 - 0.5, 0));
    // Added before the bar, so where they cross, the line shows only through the bar's translucent
    // fill.
    layers.push_back(ui::Fill(LP::accent.opacity(0.85)).frame(1, H).offset(W * EvalLinearRoadmapVariant::todayFraction - 0.5, 0));
    // The bar's width is worked out once and used again for the progress fill, which therefore
    // scales with the bar and not with the lane.
    const double w = roadmapBarWidth(place, W);
    auto capsule = ui::Capsule();
    // Leading alignment makes the progress fill grow from the left end. The fill is 18 high with 2
    // points of padding on each side, which adds up to the bar's 22. In a lane 64 high the offset
    // puts the bar 21 points from the top.
    auto bar = ui::ZStack(ui::Alignment::leading(), {
                              ui::ZStack({
                                  capsule.fill(ui::LinearGradient{ui::Gradient({{tint.opacity(0.18), 0}, {tint.opacity(0.55), 1}}),
                                                                  ui::UnitPoint::leading(), ui::UnitPoint::trailing()}),
                                  capsule.strokeBorder(tint.opacity(0.6), 0.8),
                              }),
                              capsule.fill(tint.opacity(0.45)).frame(roadmapProgressWidth(progress, w), 18).padding(2),
                              ui::HStack({ui::Text(percentText(progress)).font(LT::monoMicro).foreground(LP::text).padding(ui::Edge::leading, 8), ui::Spacer()}),
                          })
                   .frame(w, 22)
                   .offset(W * place.start, (H - 22) / 2);
    layers.push_back(bar);
    // Every offset above is measured from the top left corner, so both the stack and its frame
    // must keep that alignment; centring would shift all the layers.
    return ui::ZStack(ui::Alignment::topLeading(), std::move(layers)).frame(W, H, ui::Alignment::topLeading());
  });
}

ui::View chip(std::string text) {
  return ui::Text(std::move(text))
      .font(LT::monoMicro)
      .foreground(LP::textMuted)
      .padding(5, 2)
      .overlay(ui::RoundedRectangle(3).strokeBorder(LP::hairlineMd, 1));
}

// One score drives four things here: the progress in the bar, its label, the percentage on the
// right and the delta under it. The status colour is shared by the dot and the bar.
ui::View roadmapRow(const EvaluationSetPreview& set) {
  const ui::Color tint = statusColor(set.status);
  // The distance from a fixed baseline of 0.85, in percentage points: a score of 0.91 gives 6.0
  // and one of 0.80 gives -5.0. The good flag below tests the same 0.85, so both must change
  // together; a score exactly on it counts as good.
  const double delta = (set.score - 0.85) * 100;
  auto left = ui::HStack(ui::VAlign::top, 8, {
                             ui::Circle().fill(tint).frame(7, 7).padding(ui::Edge::top, 5),
                             ui::VStack(ui::HAlign::leading, 4, {
                                            ui::Text(set.name).font(LT::bodyEm).foreground(LP::text).lineLimit(1),
                                            ui::Text(set.detail).font(LT::meta).foreground(LP::textFaint).lineLimit(1),
                                            ui::HStack(ui::VAlign::center, 4, {
                                                           chip(std::to_string(set.runs) + " runs"),
                                                           chip(std::to_string(set.drift) + " drift"),
                                                       }),
                                        }),
                             ui::Spacer(),
                         })
                  .padding(ui::Edges::horizontal(), 12)
                  .frame(ui::FrameBounds{.minWidth = kLeftColumn, .maxWidth = kLeftColumn, .alignment = ui::Alignment::leading()});
  // Equal minimum and maximum widths pin the cell to its column, so a longer number cannot squeeze
  // the lane and break the alignment between rows.
  auto right = ui::VStack(ui::HAlign::trailing, 4, {
                              ui::Text(percentText(set.score)).font(LT::mono).foreground(LP::text),
                              ui::View(LinearDelta{.value = delta, .good = set.score >= 0.85, .format = "%.1f%%"}),
                          })
                   .padding(ui::Edges::horizontal(), 12)
                   .frame(ui::FrameBounds{.minWidth = kRightColumn, .maxWidth = kRightColumn, .alignment = ui::Alignment::trailing()});
  // The lane's place is looked up by the set's id, not by its position in the list. Only the lane
  // is free in width, so it takes what the two fixed cells leave.
  return ui::HStack(ui::VAlign::center, 0, {
                        left,
                        timelineLane(placement(set.id), tint, set.score).frame(std::nullopt, 64),
                        right,
                    })
      .padding(ui::Edges::vertical(), 8);
}

// The pairs are fixed names, not links to the evaluation sets, so renaming a set does not change
// them. The arrow points from the first name of a pair to the second.
ui::View dependenciesPanel() {
  const std::pair<const char*, const char*> dependencies[] = {
      {"Release Gate", "Safety Regression"}, {"Latency Budget", "Release Gate"}, {"Tool Use Accuracy", "Grounding"}};
  ui::Views rows;
  for (const auto& [left, right] : dependencies)
    rows.push_back(ui::HStack(ui::VAlign::center, 8, {
                                  ui::Circle().fill(LP::textFaint).frame(5, 5),
                                  ui::Text(left).font(LT::meta).foreground(LP::text),
                                  ui::Fill(LP::hairlineMd).frame(18, 1),
                                  ui::Image("arrow.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(LP::textFaint),
                                  ui::Fill(LP::hairlineMd).frame(18, 1),
                                  ui::Text(right).font(LT::meta).foreground(LP::text),
                                  ui::Spacer(),
                              }));
  return cardSurface(ui::VStack(ui::HAlign::leading, 8, {
                                    ui::View(LinearEyebrow{.text = "Dependencies", .color = LP::textFaint}),
                                    ui::VStack(ui::HAlign::leading, 6, std::move(rows)),
                                })
                         .padding(16)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
}

ui::View footerDot(ui::Color color, std::string text) {
  return ui::HStack(ui::VAlign::center, 6, {
                        ui::Circle().fill(color).frame(6, 6),
                        ui::Text(std::move(text)).font(LT::meta).foreground(LP::textMuted),
                    });
}

}  // namespace

// Rebuilds the whole page from the state passed in; the sets are read afresh from the preview
// table each time.
ui::View EvalLinearRoadmapVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  // Captures the state handle by value because the pills call this long after body has returned.
  auto choose = [st](Zoom zoom) { st.update([zoom](State& v) { v.zoom = zoom; }); };
  ui::Views rows;
  const auto& sets = EvaluationPreviewData::evalSets();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    // The set's own id identifies the row, so its identity does not depend on its place in the
    // table.
    rows.push_back(roadmapRow(sets[i]).id(sets[i].id));
    // Dividers follow the first four rows, which for five sets means one between each pair and
    // none under the last. The bound is a constant and does not follow sets.size().
    if (i <= 3) rows.push_back(ui::View(LinearDivider{.color = LP::hairline}));
  }
  // The footer's cycle and milestone figures are fixed text and are not counted from the rows
  // above.
  auto content = ui::VStack(ui::HAlign::leading, 20, {
                                topBar(s.zoom, choose),
                                ui::View(LinearDivider{.color = LP::hairline}),
                                quarterStrip(),
                                cardSurface(ui::VStack(ui::HAlign::center, 0, std::move(rows))),
                                ui::View(LinearDivider{.color = LP::hairline}),
                                dependenciesPanel(),
                                ui::HStack(ui::VAlign::center, 12, {
                                               footerDot(LP::info, "Linked to cycle 42"),
                                               footerDot(LP::success, "4 of 5 milestones on track"),
                                               footerDot(LP::warning, "1 at risk"),
                                               ui::Spacer(),
                                           })
                                    .padding(ui::Edges::horizontal(), 2),
                            })
                     .padding(ui::EdgeInsets{.top = 64, .leading = 32, .bottom = 32, .trailing = 32});
  return ui::ZStack({
      ui::View(LinearCanvas{}),
      ui::ScrollView(content, ui::ScrollAxes::vertical, true),
  });
}

}  // namespace skorvel
