// The diff of one item's output against its baseline, and the item detail around it.
#include <cmath>

#include <fmt/format.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/SymbolPicker.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Components/Drilldown/EvalDrilldown.h"
#include "Skorvel/Pages/Evals/Components/Shared/EvalBadges.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using Kind = EvalItemDiffBlock::Kind;

namespace {

// Removed and added use the same colours as the "Baseline" and "Current" boxes in the row below,
// so a change here should be made there too. The return after the switch covers a value that is
// none of the enumerators.
ui::Color kindColor(Kind kind) {
  switch (kind) {
    case Kind::unchanged: return Zolva::Color::textFaint;
    case Kind::added: return Zolva::Color::nodeSafety;
    case Kind::removed: return Zolva::Color::error;
    case Kind::changed: return Zolva::Color::nodeTool;
  }
  return Zolva::Color::textFaint;
}

// Changes only a first letter from a to z, so "added" becomes "Added"; an empty string or one that
// starts with anything else comes back as it was.
std::string capitalized(std::string_view raw) {
  std::string s(raw);
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
  return s;
}

// The text is cut at four lines, so a long preview cannot stretch its row; the colour tints both
// the title and, at 6 percent, the box behind it.
ui::View previewBox(const char* title, const std::string& text, ui::Color color) {
  return ui::VStack(HAlign::leading, 2,
                    {ui::Text(title).font(Zolva::Font::badge).foreground(color),
                     ui::Text(text).font(Zolva::Font::dataXs).foreground(Zolva::Color::textMuted).lineLimit(4)})
      .padding(4)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(ui::Rectangle().fill(color.opacity(0.06)))
      .clipShape(ui::RoundedRectangle(4));
}

// The empty label for `none` is not seen in the item detail, which leaves out the whole pin row
// for that source.
const char* pinSourceLabel(EvalPinResolutionSource source) {
  switch (source) {
    case EvalPinResolutionSource::itemPin: return "Item Pin";
    case EvalPinResolutionSource::setDefault: return "Set Default";
    case EvalPinResolutionSource::requestPayload: return "Request";
    case EvalPinResolutionSource::fallback: return "Fallback";
    case EvalPinResolutionSource::none: return "";
  }
  return "";
}

// The status pill takes a run's status, so an item's status is translated by name. A value outside
// the enumerators ends as error and so cannot pass for a success.
EvalRunStatus runStatus(EvalItemStatus status) {
  switch (status) {
    case EvalItemStatus::passed: return EvalRunStatus::passed;
    case EvalItemStatus::failed: return EvalRunStatus::failed;
    case EvalItemStatus::error: return EvalRunStatus::error;
  }
  return EvalRunStatus::error;
}

}  // namespace

std::optional<std::string> EvalDiffBlockRow::rangeText(const std::optional<EvalLineRange>& range) {
  // Stored ranges count lines from 0 and leave out their end; people read lines from 1, end included.
  if (!range || range->upperBound <= range->lowerBound) return std::nullopt;
  // Only the start is shifted: the left-out end, counted from 0, is the same number as the last
  // line counted from 1. The range [4, 5) covers one line and gives "L5-5".
  return fmt::format("L{}-{}", range->lowerBound + 1, range->upperBound);
}

ui::View EvalDiffBlockRow::body(ui::Context&) const {
  const ui::Color c = kindColor(block.kind);
  ui::Views header{ui::Text(capitalized(rawValue(block.kind)))
                       .font(Zolva::Font::badge)
                       .foreground(c)
                       .padding(4, 2)
                       .background(ui::Capsule().fill(c.opacity(0.12)))};
  const auto baseline = rangeText(block.baselineLineRange);
  const auto current = rangeText(block.currentLineRange);
  if (baseline) header.push_back(ui::Text(*baseline).font(Zolva::Font::dataXs).foreground(Zolva::Color::textGhost));
  // The current range is shown only when it differs from the baseline's. Two equal ranges appear
  // once, [2, 4) against [2, 6) reads "L3-4 -> L3-6", and a block without a baseline range starts
  // with the arrow.
  if (current && current != baseline)
    header.push_back(ui::Text("-> " + *current).font(Zolva::Font::dataXs).foreground(Zolva::Color::textGhost));
  header.push_back(ui::Spacer());
  ui::Views lines{ui::HStack(VAlign::center, 6, std::move(header))};
  // Each preview gets a box only if it has text, so a block with one side empty shows a single box
  // instead of a blank one beside it.
  if (block.kind != Kind::unchanged) {
    ui::Views boxes;
    if (!block.baselinePreview.empty()) boxes.push_back(previewBox("Baseline", block.baselinePreview, Zolva::Color::error));
    if (!block.currentPreview.empty()) boxes.push_back(previewBox("Current", block.currentPreview, Zolva::Color::nodeSafety));
    lines.push_back(ui::HStack(VAlign::center, 6, std::move(boxes)));
  }
  return ui::VStack(HAlign::leading, 4, std::move(lines))
      .padding(6)
      .background(ui::Rectangle().fill(Zolva::Color::surface1))
      .clipShape(ui::RoundedRectangle(4));
}

// The value is already a percentage and is not multiplied: 12.34 gives "+12.3%" and zero gives
// "+0.0%". Negative numbers bring their own sign, so only the plus is added by hand. A missing,
// infinite or NaN value gives "--".
std::string EvalDiffPanel::formatDelta(std::optional<double> percent) {
  if (!percent || !std::isfinite(*percent)) return "--";
  return fmt::format("{}{:.1f}%", *percent >= 0 ? "+" : "", *percent);
}

ui::View EvalDiffPanel::body(ui::Context&) const {
  if (!diffSummary)
    return ui::View(EvalEmptySection{"arrow.left.arrow.right", "No Diff Available", "Select a baseline run to compare against."})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  const auto& d = *diffSummary;
  // Unchanged blocks are dropped here, before a row is made. The figures in the strip come from
  // the summary and not from these rows, so they do not depend on this filter.
  ui::Views rows;
  for (const auto& block : d.blocks)
    if (block.kind != Kind::unchanged) rows.push_back(ui::View(EvalDiffBlockRow{block}).id(block.id));
  return ui::VStack(HAlign::center, 0,
                    {ui::View(EvalMetricStrip{{{"Added", fmt::format("+{}", d.addedLines)},
                                               {"Removed", fmt::format("-{}", d.removedLines)},
                                               {"Changed", std::to_string(d.changedLines)},
                                               {"Token Delta", formatDelta(d.tokenDeltaPercent)}}})
                         .padding(10, 0),
                     ui::Rectangle().fill(Zolva::Color::border).frame(std::nullopt, 1),
                     ui::ScrollView(ui::LazyVStack(HAlign::center, 6, std::move(rows)).padding(10))});
}

// The unit is chosen before rounding: 1500 gives "1.5s", while 999.6 is still below the limit and
// gives "1000ms". Infinite and NaN values get the same dash as a missing one.
std::string EvalRunItemDetailView::formatDuration(std::optional<double> ms) {
  if (!ms || !std::isfinite(*ms)) return "\u2014";
  if (*ms < 1000) return fmt::format("{:.0f}ms", *ms);
  return fmt::format("{:.1f}s", *ms / 1000);
}

ui::View EvalRunItemDetailView::body(State& s, ui::Context& ctx) const {
  ui::Views header{
      ui::HStack(VAlign::center, {ui::Text(item.label).font(Zolva::Font::heading).foreground(Zolva::Color::text), ui::Spacer(),
                                  ui::View(EvalStatusPill{runStatus(item.status)})}),
      ui::View(EvalMetricStrip{{{"Score", std::to_string(item.responseQuality.score)},
                                {"Tier", std::string(item.responseQuality.tier())},
                                {"Tokens", std::to_string(item.metrics.totalTokens)},
                                {"Duration", formatDuration(item.metrics.durationMs)}}})};
  // The row tells which runtime the item resolved to and where that choice came from. A source
  // with no resolved runtime still gets the row, with a dash for the runtime, and a warning is
  // added at its end. With the source `none` a warning is not shown either.
  if (item.pinResolutionSource != EvalPinResolutionSource::none) {
    ui::Views pin{ui::Image("pin.fill").font(Zolva::Font::labelSm).foreground(Zolva::Color::textFaint),
                  ui::Text("Runtime: " + (item.resolvedRuntime ? std::string(TraceRuntimeFilters::title(*item.resolvedRuntime))
                                                               : std::string("\u2014")))
                      .font(Zolva::Font::dataXs)
                      .foreground(Zolva::Color::textFaint),
                  ui::Text(std::string("via ") + pinSourceLabel(item.pinResolutionSource))
                      .font(Zolva::Font::caption)
                      .foreground(Zolva::Color::textGhost)};
    if (item.pinWarning) {
      pin.push_back(ui::Image("exclamationmark.triangle.fill").font(Zolva::Font::labelSm).foreground(Zolva::Color::nodeTool));
      pin.push_back(ui::Text(*item.pinWarning).font(Zolva::Font::caption).foreground(Zolva::Color::nodeTool));
    }
    header.push_back(ui::HStack(VAlign::center, 4, std::move(pin)));
  }
  auto st = ctx.state(s);
  // The picker works with positions, so its entries must stand in the order of DetailMode:
  // evidence is 0 and diff is 1. A new mode needs its entry at the matching place, and its own
  // case in the choice of the lower panel. The getter falls back to 0 when the state handle yields
  // nothing.
  ui::Binding<size_t> mode{[st] { const State* c = st.get(); return c ? size_t(c->detailMode) : size_t(0); },
                           [st](size_t v) { st.update([v](State& c) { c.detailMode = DetailMode(v); }); }};
  // Only the panel in use is built. The evidence panel gets the caller's binding and keeps no
  // selection of its own, so switching to the diff and back does not lose the selected issue.
  ui::View lower = s.detailMode == DetailMode::evidence ? ui::View(EvalEvidencePanel{item, selectedIssueID})
                                                        : ui::View(EvalDiffPanel{diffSummary});
  return ui::VStack(0, {ui::VStack(HAlign::leading, 6, std::move(header)).padding(10),
                        ui::Rectangle().fill(Zolva::Color::border).frame(std::nullopt, 1),
                        ui::SymbolPickerIndexed("", mode, {{"Evidence", "doc.text.magnifyingglass"}, {"Diff", "arrow.left.arrow.right"}})
                            .pickerStyle(ui::PickerStyle::segmented)
                            .padding(6),
                        lower});
}

}  // namespace skorvel
