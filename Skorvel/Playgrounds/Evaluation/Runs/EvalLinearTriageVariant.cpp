/*
 * Builds a three-column triage page from preview data, where the one stored choice is the id of
 * the selected evaluation set. A tap in the left rail writes that id through a binding. The next
 * pass of the page body resolves it to a set and hands a copy to the middle column, which looks up
 * a matching run by name. The right column takes a fixed trend and the preview activity list, so
 * it doesn't depend on the selection. Tiles and evidence rows keep their own hover flags, apart
 * from the page state. Both lookups return references into the preview lists and need those lists
 * to be non-empty.
 */
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearTriageVariant.h"

#include <cstdio>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

// Rounds to two decimals and keeps trailing zeros, so 0.9 becomes "0.90" and figures in a column
// have equal decimals. snprintf cuts the text at 47 characters plus the terminator, so a huge
// value is shortened and can't overrun the buffer.
std::string triageTwoDecimals(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

ui::View triageHairline(ui::Axis axis) { return ui::View(LinearDivider{.axis = axis, .color = LP::hairline}); }

// The border is an overlay, so it is drawn over the padded text and adds nothing to the badge's
// size. The monospaced digits keep the width steady between counts with the same number of digits.
ui::View triageCountBadge(const std::string& text) {
  return ui::Text(text)
      .font(LT::monoSm.monospacedDigit())
      .foreground(LP::textMuted)
      .padding(6, 1)
      .overlay(ui::RoundedRectangle(4).strokeBorder(LP::hairlineMd, 1));
}

// The switch has no default, which lets a compiler warn when a status is added without a colour
// here. The return after it catches a value outside the named statuses and draws it like a queued
// one.
ui::Color triageTileDot(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return LP::success;
    case EvaluationRunStatus::failed: return LP::danger;
    case EvaluationRunStatus::queued: return LP::warning;
    case EvaluationRunStatus::running: return LP::accent;
  }
  return LP::warning;
}

// Evidence differs from the queue tiles in one colour: running uses info here and accent there.
// Other tones go through triageTileDot, so a colour changed there changes in both places.
ui::Color triageEvidenceDot(EvaluationRunStatus tone) {
  return tone == EvaluationRunStatus::running ? LP::info : triageTileDot(tone);
}

// The label points at a string literal, which lives as long as the program. A label built at run
// time would need an owning string here.
struct TriageStatusWords {
  const char* label;
  LinearStatusPill::Tone tone;
};

// Keeps the wording and the pill tone of a status together so that they can't drift apart. An
// unknown value reads as "Queued", in line with the warning colour that triageTileDot falls back
// to.
TriageStatusWords triageStatusWords(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return {"Passed", LinearStatusPill::Tone::nominal};
    case EvaluationRunStatus::failed: return {"Failed", LinearStatusPill::Tone::danger};
    case EvaluationRunStatus::queued: return {"Queued", LinearStatusPill::Tone::warning};
    case EvaluationRunStatus::running: return {"Running", LinearStatusPill::Tone::info};
  }
  return {"Queued", LinearStatusPill::Tone::warning};
}

// Holds no selection of its own: it reads and writes the page's id through the binding, so the
// rail and the hero work from the same value.
struct TriageQueueRail {
  ui::Binding<std::string> selectedSetID;

  static ui::View countBadge(const std::string& text) { return triageCountBadge(text); }

  ui::View body(ui::Context&) const {
    const auto& sets = EvaluationPreviewData::evalSets();
    // The binding is tested before it is called, so a rail built without one still draws, and its
    // taps do nothing. The id is read once, before the loop, so the tiles are compared with the
    // same value.
    const std::string selected = selectedSetID ? selectedSetID() : std::string();
    ui::Views tiles;
    for (const auto& set : sets) {
      // The tap handler runs after this body has returned, so it captures copies of the binding
      // and the id and not the loop's reference or this.
      auto select = selectedSetID;
      const std::string id = set.id;
      // The rectangular content shape makes the empty parts of a tile clickable along with its
      // text. The set's id names the tile, which ties its hover flag to the set and not to its
      // place in the list.
      tiles.push_back(ui::View(QueueTile{.set = set, .isSelected = selected == set.id})
                          .contentShape(ui::Rectangle())
                          .onTapGesture([select, id] {
                            if (select) select.set(id);
                          })
                          .id(set.id));
    }
    // The title and its hairline sit outside the scroll view and stay in place while the tiles
    // scroll. The count comes from the same list as the tiles.
    return ui::VStack(ui::HAlign::leading, 0, {
                          ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                                         ui::Text("Triage queue").font(LT::title).tracking(-0.2).foreground(LP::text),
                                         ui::Spacer(),
                                         countBadge(std::to_string(sets.size())),
                                     })
                              .padding(ui::EdgeInsets{.top = 16, .leading = 16, .bottom = 12, .trailing = 16}),
                          triageHairline(ui::Axis::horizontal),
                          ui::ScrollView(ui::VStack(ui::HAlign::leading, 2, std::move(tiles)).padding(8, 8), ui::ScrollAxes::vertical, false),
                          ui::Spacer(0),
                      });
  }
};

// One piece of evidence in the hero card, with a hover flag of its own so that pointing at one row
// leaves its neighbours as they are.
struct EvidenceRow {
  EvaluationEvidencePreview item;
  struct State {
    bool hovered = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    // The hover handler outlives this call, so it captures the state handle and not the reference
    // s. Changes go through update on that handle.
    auto st = ctx.state(s);
    auto link = ui::Button(ui::HStack(ui::VAlign::center, 4, {
                                          ui::Text("Open trace").font(LT::metaEm).foreground(LP::accentHi),
                                          ui::Image("arrow.up.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(LP::accentHi),
                                      }),
                           [] {})
                    .buttonStyle(ui::PlainButtonStyle{});
    // The background is present in both hover states and just its opacity changes, from 0 to 0.02,
    // so the row keeps its size and structure under the pointer.
    return ui::HStack(ui::VAlign::top, 12, {
                          ui::Circle().fill(triageEvidenceDot(item.tone)).frame(6, 6).padding(ui::Edge::top, 6),
                          ui::VStack(ui::HAlign::leading, 4, {
                                         ui::Text(item.title).font(LT::bodyEm).foreground(LP::text),
                                         ui::Text(item.body).font(LT::meta).foreground(LP::textMuted).lineLimit(2).fixedSize(false, true),
                                         link.padding(ui::Edge::top, 2),
                                     }),
                          ui::Spacer(0),
                      })
        .padding(4, 8)
        .background(ui::RoundedRectangle(6).fill(ui::Color::white(1, s.hovered ? 0.02 : 0)))
        .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
  }
};

struct ActivityRow {
  EvaluationActivityPreview item;
  ui::View body(ui::Context&) const {
    // The 12-point disc in the canvas colour lies behind the 6-point dot and reaches 3 points past
    // it on each side. It hides the timeline's spine there, leaving a gap around the dot. The disc
    // is a background, so the marker still takes 6 points of width.
    auto marker = ui::Circle()
                      .fill(item.tint)
                      .frame(6, 6)
                      .background(ui::Circle().fill(LP::canvas).frame(12, 12))
                      .padding(ui::Edge::top, 5);
    return ui::HStack(ui::VAlign::top, 12, {
                          marker,
                          ui::VStack(ui::HAlign::leading, 2, {
                                         ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                                                        ui::Text(item.title).font(LT::bodyEm).foreground(LP::text).lineLimit(1),
                                                        ui::Spacer(6),
                                                        ui::Text(item.time).font(LT::monoSm.monospacedDigit()).foreground(LP::textFaint),
                                                    }),
                                         ui::Text(item.detail).font(LT::meta).foreground(LP::textMuted).lineLimit(2).fixedSize(false, true),
                                     }),
                      });
  }
};

// Draws one continuous line behind the rows rather than a segment per row, so the line also
// bridges the 16-point gaps between them.
struct ActivityTimeline {
  std::vector<EvaluationActivityPreview> items;
  ui::View body(ui::Context&) const {
    // The spine's numbers follow from the marker in ActivityRow. Across, 2.5 points of padding
    // plus half of its 1-point width gives 3, half of a 6-point dot. Down, the dot's 5-point top
    // padding plus its 3-point radius gives 8, so the 8-point inset starts the line at the first
    // dot's centre. Change the marker's size or padding and these must follow.
    ui::Views rows;
    for (const auto& item : items) rows.push_back(ui::View(ActivityRow{.item = item}).id(item.id));
    // The spine's centre runs through the centres of the 6-point dots, 3 points in.
    auto spine = ui::Rectangle()
                     .fill(LP::hairlineMd)
                     .frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity})
                     .padding(ui::Edges::vertical(), 8)
                     .padding(ui::Edge::leading, 2.5);
    // Behind the rows, so the spine is as tall as they are and no taller.
    return ui::VStack(ui::HAlign::leading, 16, std::move(rows)).background(spine, ui::Alignment::topLeading());
  }
};

// The mono flag picks the tile font for figures, while a wordy value such as the runtime gets the
// 22-point system font. The label passes through LinearEyebrow::displayText so that it reads like
// the eyebrows elsewhere on the page, though it is drawn as plain text.
ui::View heroKpi(const std::string& label, const std::string& value, ui::Color tint, bool mono) {
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::Text(LinearEyebrow::displayText(label)).font(LT::microLabel).tracking(1.2).foreground(LP::textFaint),
                        ui::Text(value).font(mono ? LT::tile : ui::Font::system(22, ui::FontWeight::semibold)).tracking(-0.2).foreground(tint),
                    });
}

// This is a drawing and not a button: no handler is attached, and the keys are just shown in the
// cap. The accent flag changes the text and border colours but not the size, so the pills line up.
ui::View heroActionPill(const std::string& label, std::vector<std::string> keys, bool accent) {
  return ui::HStack(ui::VAlign::center, 8, {
                        ui::Text(label).font(LT::metaEm).foreground(accent ? LP::accentHi : LP::text),
                        ui::View(LinearKeyCap{.keys = std::move(keys)}),
                    })
      .padding(12, 7)
      .overlay(ui::RoundedRectangle(6).strokeBorder(accent ? LP::accent.opacity(0.55) : LP::hairlineMd, 1));
}

}  // namespace

// An unknown id falls back to the first set, so the hero has something to show. front() on an
// empty list is undefined, hence at least one set must exist. The result refers into the list,
// which has to outlive the caller's use of it.
const EvaluationSetPreview& EvalLinearTriageVariant::selectedSet(std::string_view setID) {
  const auto& sets = EvaluationPreviewData::evalSets();
  for (const auto& set : sets)
    if (set.id == setID) return set;
  return sets.front();
}

// The order matters: the values run from oldest to newest, and qualityText takes the last one, so
// the column shows "0.90" beside the line.
std::vector<double> EvalLinearTriageVariant::trend() {
  return {0.62, 0.66, 0.71, 0.69, 0.74, 0.78, 0.81, 0.84, 0.83, 0.86, 0.88, 0.90};
}

// The inset drops from 10 to 8 on selection, which moves the tile's content 2 points towards the
// bar. Being a pure function of two flags, the look can be checked without building a view.
QueueTile::Look QueueTile::look(bool isSelected, bool hovered) {
  if (isSelected) return {.fillOpacity = 0.045, .showsBar = true, .showsBorder = true, .leadingInset = 8};
  return {.fillOpacity = hovered ? 0.025 : 0, .showsBar = false, .showsBorder = false, .leadingInset = 10};
}

ui::View QueueTile::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto l = look(isSelected, s.hovered);
  auto content = ui::HStack(ui::VAlign::top, 10, {
                                ui::Circle().fill(triageTileDot(set.status)).frame(6, 6).padding(ui::Edge::top, 6),
                                ui::VStack(ui::HAlign::leading, 3, {
                                               ui::Text(set.name).font(LT::bodyEm).foreground(LP::text).lineLimit(1),
                                               ui::Text(std::to_string(set.runs) + " runs").font(LT::meta).foreground(LP::textFaint),
                                           }),
                                ui::Spacer(4),
                                ui::Text(triageTwoDecimals(set.score)).font(LT::monoSm.monospacedDigit()).foreground(LP::textMuted),
                            })
                     .padding(12, 10)
                     .padding(ui::Edge::leading, l.leadingInset);
  // Later layers are drawn on top, so the bar goes in first and lies under the content. In a
  // ZStack it takes no room beside the text, and its open maximum height lets it stretch along the
  // tile.
  ui::Views layers;
  if (l.showsBar) layers.push_back(ui::Rectangle().fill(LP::accent).frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}));
  layers.push_back(content);
  // An unselected tile keeps its border in a clear colour rather than dropping it, so both looks
  // have the same outer structure. One shape serves fill and border, which keeps their corners
  // equal.
  auto shape = ui::RoundedRectangle(6);
  return ui::ZStack(ui::Alignment::leading(), std::move(layers))
      .background(shape.fill(ui::Color::white(1, l.fillOpacity)))
      .overlay(shape.strokeBorder(l.showsBorder ? LP::hairlineHi : ui::Color::clear(), 1))
      .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
}

// The link is by name: a run's suite is compared with the set's name, not its id, so renaming one
// without the other leads to the fallback. When several runs share a suite, their order in the
// list decides. The run list must not be empty.
const EvaluationRunPreview& TriageHero::primaryRun(const EvaluationSetPreview& set) {
  const auto& runs = EvaluationPreviewData::runs();
  for (const auto& run : runs)
    if (run.suite == set.name) return run;
  return runs.front();
}

ui::View TriageHero::body(ui::Context&) const {
  const auto& run = primaryRun(set);
  const auto words = triageStatusWords(run.status);
  auto heroHeader = ui::VStack(ui::HAlign::leading, 12, {
                                   ui::HStack(ui::VAlign::center, 8, {
                                                  ui::View(LinearStatusPill{.label = words.label, .tone = words.tone}),
                                                  ui::Text(set.name).font(LT::metaEm).foreground(LP::textMuted),
                                                  ui::Text("\u00b7").font(LT::meta).foreground(LP::textGhost),
                                                  ui::Text(run.evaluator).font(LT::metaEm).foreground(LP::text),
                                              }),
                                   ui::VStack(ui::HAlign::leading, 6, {
                                                  ui::View(LinearEyebrow{.text = "Now triaging", .color = LP::textFaint}),
                                                  ui::Text(run.evaluator + " \u00b7 " + run.suite).font(LT::heroLine).tracking(-0.5).foreground(LP::text),
                                                  ui::Text(set.detail).font(LT::body).foreground(LP::textMuted),
                                              }),
                               });
  // The hairlines are overlays on the padded strip and add no height. The issue count turns to the
  // danger colour from 1 upwards, and 0 keeps the normal text colour.
  auto kpiStrip = ui::HStack(ui::VAlign::top, 32, {
                                 heroKpi("Score", triageTwoDecimals(run.score), LP::text, true),
                                 heroKpi("Latency", run.latency, LP::text, true),
                                 heroKpi("Runtime", run.runtime, LP::textMuted, false),
                                 heroKpi("Issues", std::to_string(run.issues), run.issues > 0 ? LP::danger : LP::text, true),
                                 ui::Spacer(0),
                             })
                      .padding(ui::Edges::vertical(), 12)
                      .overlay(triageHairline(ui::Axis::horizontal), ui::Alignment::top())
                      .overlay(triageHairline(ui::Axis::horizontal), ui::Alignment::bottom());
  // A hairline goes between rows and not after the last, so three items give five views. Writing
  // the test as i + 1 < size avoids subtracting from an unsigned size, which would wrap for an
  // empty list.
  ui::Views evidence;
  const auto& items = EvaluationPreviewData::evidence();
  for (std::size_t i = 0; i < items.size(); ++i) {
    evidence.push_back(ui::View(EvidenceRow{.item = items[i]}).id(items[i].id));
    if (i + 1 < items.size()) evidence.push_back(triageHairline(ui::Axis::horizontal));
  }
  auto breakdownPanel = ui::VStack(ui::HAlign::leading, 12, {
                                       ui::View(LinearSectionHeader{.title = "Failure breakdown", .subtitle = "3 evidence items pinned to this run"}),
                                       linearSpotlightCard(ui::VStack(ui::HAlign::leading, 0, std::move(evidence)).padding(12), 12, 0.025, 0.065, 260),
                                   });
  auto suggestedFooter = ui::VStack(ui::HAlign::leading, 8, {
                                        ui::View(LinearEyebrow{.text = "Suggested next", .color = LP::textFaint}),
                                        ui::HStack(ui::VAlign::center, 8, {
                                                       heroActionPill("Mark resolved", {"E"}, true),
                                                       heroActionPill("Snooze 1h", {"H"}, false),
                                                       heroActionPill("Reassign\u2026", {"R"}, false),
                                                       ui::Spacer(0),
                                                   }),
                                    });
  return ui::ScrollView(ui::VStack(ui::HAlign::leading, 24, {heroHeader, kpiStrip, breakdownPanel, suggestedFooter}).padding(32, 24),
                        ui::ScrollAxes::vertical, false);
}

// The empty check comes first because back() on an empty vector is undefined.
std::string TriageActivityColumn::qualityText(const std::vector<double>& trend) {
  return triageTwoDecimals(trend.empty() ? 0 : trend.back());
}

ui::View TriageActivityColumn::body(ui::Context&) const {
  auto activity = ui::VStack(ui::HAlign::leading, 12, {
                                 ui::View(LinearEyebrow{.text = "Activity", .color = LP::textFaint}),
                                 ui::View(ActivityTimeline{.items = EvaluationPreviewData::activity()}),
                             })
                      .padding(ui::EdgeInsets{.top = 16, .leading = 16, .bottom = 0, .trailing = 16});
  auto quality = ui::VStack(ui::HAlign::leading, 6, {
                                ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                                               ui::Text("7d quality").font(LT::metaEm).foreground(LP::text),
                                               ui::Spacer(),
                                               ui::Text(qualityText(trend)).font(LT::monoSm.monospacedDigit()).foreground(LP::textMuted),
                                           }),
                                ui::View(LinearSparkline{.values = trend, .color = LP::accent, .lineWidth = 1.2})
                                    .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 28, .maxHeight = 28}),
                            })
                     .padding(16)
                     .overlay(triageHairline(ui::Axis::horizontal), ui::Alignment::top());
  // The flexible spacer keeps at least 16 points between the two parts and takes up the spare
  // height, which holds the quality block at the bottom of the column.
  return ui::VStack(ui::HAlign::leading, 0, {activity, ui::Spacer(16), quality});
}

// Closes the loop between rail and hero: the binding writes selectedSetID, and selectedSet turns
// it into the set copied into TriageHero.
ui::View EvalLinearTriageVariant::body(State& s, ui::Context& ctx) const {
  // The rail and the activity column are pinned at 260 and 320 points by equal minimum and maximum
  // widths, 580 together, and the hero takes what the window has left besides the dividers.
  auto row = ui::HStack(ui::VAlign::center, 0, {
                            ui::View(TriageQueueRail{.selectedSetID = ctx.binding(s, &State::selectedSetID)}).frame(ui::FrameBounds{.minWidth = 260, .maxWidth = 260, .maxHeight = ui::infinity}),
                            triageHairline(ui::Axis::vertical),
                            ui::View(TriageHero{.set = selectedSet(s.selectedSetID)})
                                .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()}),
                            triageHairline(ui::Axis::vertical),
                            ui::View(TriageActivityColumn{.trend = trend()}).frame(ui::FrameBounds{.minWidth = 320, .maxWidth = 320, .maxHeight = ui::infinity}),
                        })
                 .padding(ui::Edge::top, 64);
  // A window narrower than the fixed widths cuts the page on the trailing side (the window's edge
  // clips it; a clip of its own would cost a layer every frame).
  auto fitted = row.frame(ui::FrameBounds{
                             .minWidth = 0, .maxWidth = ui::infinity, .minHeight = 0, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  // The canvas comes first and so lies behind the page. The 64-point top padding belongs to the
  // row alone, so the canvas still shows in that strip.
  return ui::ZStack(ui::Alignment::center(), {ui::View(LinearCanvas{}), fitted});
}

}  // namespace skorvel
