/*
 * Builds the card that opens under a step of the graph, and readies the fonts and threads the
 * first such card needs. The body first settles whether the facts shared by a large trace are at
 * hand; if not, it returns a progress line whose task gathers them on a worker and then updates
 * the state, so that the body runs again. Otherwise it takes the disclosure model kept in the
 * state, remaking it when one of its inputs differs, and stacks error, insight, chips, rows and
 * payload sections from it. Both forms go through the same frame and both ask for enrichment when
 * they appear.
 */
#include "Skorvel/Pages/AgentTrace/AgentTraceNodeDetail.h"

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/FontWarmUp.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/SpanRunClockView.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;
using Tone = AgentTraceDisclosureChip::Tone;

ui::Color AgentTraceNodeDetail::toneColor(Tone tone) {
  switch (tone) {
    case Tone::neutral: return Zolva::Color::textMuted;
    case Tone::success: return Zolva::Color::nodeSafety;
    case Tone::warning: return Zolva::Color::nodeTool;
    case Tone::error: return Zolva::Color::error;
    case Tone::accent: return Zolva::Color::accent;
  }
  // Reached for a value that matches no case, which then reads as neutral.
  return Zolva::Color::textMuted;
}

namespace {

// Also listed in textFonts(): a font the card's texts use has to be in that list, or the first
// card makes it in the frame it opens in.
const ui::Font captionSemibold{11, ui::FontWeight::semibold};

View stateLabel(const std::string& text, Tone tone) {
  const ui::Color c = AgentTraceNodeDetail::toneColor(tone);
  return ui::Text(text).font(Zolva::Font::dataXs).foreground(c).padding(5, 2).background(c.opacity(0.12), ui::Capsule());
}

// The chip's label over its figure, boxed in its tone.
View chipBox(const AgentTraceDisclosureChip& chip, const std::string& value) {
  const ui::Color c = AgentTraceNodeDetail::toneColor(chip.tone);
  return ui::VStack(ui::HAlign::leading, 2,
                    {ui::Text(chip.label).font(Zolva::Font::labelXs).foreground(Zolva::Color::textFaint).lineLimit(1),
                     ui::Text(value)
                         .font(chip.isMonospaced ? Zolva::Font::dataSm : Zolva::Font::bodySm)
                         .foreground(c)
                         .lineLimit(1)
                         .minimumScaleFactor(0.78)
                         .textSelection(true)})
      .padding(6, 6)
      .frame(ui::FrameBounds{.minWidth = 72, .alignment = ui::Alignment::leading()})
      .background(Zolva::Color::surface2.opacity(0.32), ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(c.opacity(0.18), 1))
      .accessibilityCombine();
}

// A chip with a run ignores its stored value: text and accessibility label are both worked out
// from the `now` that readingRun hands in, so the two agree. The closure holds its own copies of
// chip and run, since it can be called after this function has returned.
View metricChip(const AgentTraceDisclosureChip& chip) {
  if (!chip.run) return chipBox(chip, chip.value).accessibilityLabel(chip.label + ", " + chip.value);
  // A running step's time so far, read against the clock.
  return readingRun(*chip.run, [chip, run = *chip.run](platform::foundation::Date now) {
    return chipBox(chip, runDurationText(run, now)).accessibilityLabel(chip.label + ", " + runAccessibilityText(run, now));
  });
}

// Each chip is built twice because both candidate layouts are handed over whole: one line, and a
// grid for a card too narrow for that line.
View chipStrip(const std::vector<AgentTraceDisclosureChip>& chips) {
  ui::Views line, grid;
  for (const auto& c : chips) {
    line.push_back(metricChip(c));
    grid.push_back(metricChip(c));
  }
  // Takes up the width left over, so the chips of the single line stay at the leading edge. The
  // grid aligns itself and needs none.
  line.push_back(ui::Spacer(0));
  // The line comes first, so it wins whenever it fits; only the horizontal axis is measured, and
  // height plays no part in the choice.
  return ui::ViewThatFits({ui::HStack(ui::VAlign::top, 6, std::move(line)),
                           ui::LazyVGrid({ui::GridItem::adaptive(118, 190, 6)}, 6, std::move(grid), ui::HAlign::leading)},
                          ui::ScrollAxes::horizontal);
}

// The label column is 72 wide, the same as in a payload section without a preview, so values start
// at the same place in both.
View metadataRow(const AgentTraceDisclosureRow& row) {
  return ui::HStack(ui::VAlign::firstTextBaseline, 6,
                    {ui::Text(row.label).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint).frame(72, std::nullopt, ui::Alignment::leading()),
                     ui::Text(row.value)
                         .font(row.isMonospaced ? Zolva::Font::dataSm : Zolva::Font::bodySm)
                         .foreground(Zolva::Color::textMuted)
                         .lineLimit(1)
                         .minimumScaleFactor(0.8)
                         .textSelection(true)})
      .accessibilityCombine()
      .accessibilityLabel(row.label + ", " + row.value);
}

// Two forms: a captured section with text gets a header button and a preview, anything else a
// single line. The second form never uses `toggle`, and a captured section whose preview is empty
// falls into it too, under the "Unavailable" label.
View payloadSection(const PayloadSection& section, bool expanded, std::function<void()> toggle) {
  if (section.state == PayloadSection::State::captured && !section.preview.empty()) {
    View header = ui::Button(ui::HStack(ui::VAlign::center, 4,
                                        {ui::Image(expanded ? "chevron.down" : "chevron.right")
                                             .font(Zolva::Font::labelXs)
                                             .foreground(Zolva::Color::textFaint)
                                             .frame(12, std::nullopt),
                                         ui::Text(section.title).font(captionSemibold).foreground(Zolva::Color::textMuted),
                                         stateLabel("Captured", Tone::success), ui::Spacer(0)})
                                 .contentShape(ui::Rectangle()),
                             std::move(toggle))
                      .buttonStyle(ui::PlainButtonStyle{})
                      .accessibilityLabel(section.title + " payload")
                      .accessibilityValue(expanded ? "Expanded" : "Collapsed")
                      .accessibilityHint(std::string("Press Return to ") + (expanded ? "collapse" : "expand") +
                                         " the payload preview.");
    // Collapsed does not mean hidden: up to 4 lines of the preview stay visible, and expanding
    // lifts the limit.
    View preview = ui::Text(section.preview)
                       .font(Zolva::Font::dataSm)
                       .foreground(Zolva::Color::text)
                       .lineLimit(expanded ? std::nullopt : std::optional<int>(4))
                       .textSelection(true)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                       .padding(6, 4)
                       .background(Zolva::Color::surface2.opacity(0.22), ui::RoundedRectangle(4))
                       .padding(ui::Edge::leading, 12);
    return ui::VStack(ui::HAlign::leading, 4, {header, preview});
  }
  const bool redacted = section.state == PayloadSection::State::redacted;
  return ui::HStack(ui::VAlign::firstTextBaseline, 6,
                    {ui::Text(section.title).font(captionSemibold).foreground(Zolva::Color::textMuted).frame(72, std::nullopt, ui::Alignment::leading()),
                     stateLabel(redacted ? "Redacted" : "Unavailable", redacted ? Tone::warning : Tone::neutral),
                     ui::Text(section.preview).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint).fixedSize(false, true)})
      .accessibilityCombine()
      .accessibilityLabel(section.title + ", " + section.preview);
}

}  // namespace

std::span<const ui::Font> AgentTraceNodeDetail::textFonts() {
  // Static, because the returned span only points at the array and has to stay valid after the
  // call.
  static const ui::Font fonts[] = {Zolva::Font::caption,  Zolva::Font::bodySm, captionSemibold,
                                   Zolva::Font::labelXs, Zolva::Font::dataXs, Zolva::Font::dataSm};
  return fonts;
}

void AgentTraceNodeDetail::prepareFirstOpening(std::size_t spanCount) {
  ui::prepareFonts(textFonts());
  // Called for its effect alone, the pool it returns being dropped. The test is the same as in
  // body(): at 2000 spans no worker is used, at 2001 one is.
  if (spanCount > factsOnWorkerSpanCount) (void)platform::concurrency::WorkerPool::belowFrames();
}

namespace {

// Shared by the waiting and the filled card, so the frame does not change when the details arrive.
// The upright bar covers 10 to 12 from the leading edge.
View cardFrame(View content) {
  return content.background(Zolva::Color::surface1.opacity(0.22))
      .overlay(ui::Rectangle().fill(Zolva::Color::border.opacity(0.45)).frame(2, std::nullopt).padding(ui::Edge::leading, 10),
               ui::Alignment::leading())
      .overlay(ui::Rectangle().fill(Zolva::Color::border.opacity(0.14)).frame(std::nullopt, 1), ui::Alignment::top())
      .clipped();
}

}  // namespace

View AgentTraceNodeDetail::body(State& s, ui::Context& ctx) const {
  AppState* app = ctx.environmentIfPresent<AppState>();
  // The card is what shows the enrichment: a trace too large to be enriched on selection is
  // enriched when its first card opens.
  auto requestEnrichment = [app, trace = trace] {
    // `app` is null when the environment holds no AppState; the card then shows without
    // enrichment.
    if (app) app->requestEnrichmentIfAbsent(trace);
  };
  if (trace.spanCount() > factsOnWorkerSpanCount && !AgentTraceNodeDisclosureModel::hasTraceFacts(trace)) {
    auto st = ctx.state(s);
    View waiting = ui::HStack(ui::VAlign::center, 8,
                              {ui::ProgressView().scaleEffect(0.6).tint(Zolva::Color::accent),
                               ui::Text("Gathering step details\u2026").font(Zolva::Font::caption).foreground(Zolva::Color::textFaint)})
                       .padding(ui::EdgeInsets{10, 16, 10, 12})
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                              .alignment = ui::Alignment::topLeading()});
    // The task's key joins trace id and span count, so a trace "t" that grows from 2500 to 2600
    // spans goes from "t-2500" to "t-2600" and counts as different work.
    return cardFrame(waiting)
        .onAppear(requestEnrichment)
        .task(ui::AnyValue(trace.id() + "-" + std::to_string(trace.spanCount())),
              [st, trace = trace]() -> platform::concurrency::Task<void> {
                // Below the frames: the frame showing the progress line is not slowed by it.
                auto job = [trace] { AgentTraceNodeDisclosureModel::prepareTraceFacts(trace); };
                co_await platform::concurrency::runOnWorker(platform::concurrency::WorkerPool::belowFrames(), std::move(job));
                // Runs only after the awaited job has ended. The body never reads the flag: the
                // update is there to have the body evaluated again, and hasTraceFacts then
                // decides.
                st.update([](State& x) { x.factsArrived = true; });
              });
  }
  // Stays empty without an AppState, without a cached snapshot, or when the snapshot has no line
  // for this step.
  std::optional<std::string> why;
  if (app)
    if (const auto* snapshot = app->cachedEnrichment(trace)) {
      auto it = snapshot->whyLinesByNodeID.find(node->spanId);
      if (it != snapshot->whyLinesByNodeID.end()) why = it->second;
    }
  // The same inputs give the same model: made again only when one of them changes.
  std::string traceKey = AgentTraceNodeDisclosureModel::traceKey(trace);
  // Compared apart from the node, because the status can change while the node pointer stays the
  // same.
  const FlowNodeStatus status = node->status.get();
  // The test for an empty `made` must come first, since the others read through it. `traceKey` is
  // moved only once the comparisons are done, while `why` is copied because make() still needs it.
  if (!s.made || s.made->node != node || s.made->status != status || s.made->traceKey != traceKey || s.made->why != why)
    s.made = State::Made{node, status, std::move(traceKey), why, AgentTraceNodeDisclosureModel::make(*node, trace, why)};
  // Refers into the state and holds only until `made` is replaced, so the closures below capture
  // none of it.
  const AgentTraceNodeDisclosureModel& model = s.made->model;
  const bool reduceMotion = ctx.env().reduceMotion;
  auto st = ctx.state(s);

  ui::Views column;
  if (model.errorText)
    column.push_back(ui::HStack(ui::VAlign::top, 4,
                                {ui::Image("xmark.circle.fill").font(Zolva::Font::labelSm).foreground(Zolva::Color::error).accessibilityHidden(),
                                 ui::Text("Error").font(captionSemibold).foreground(Zolva::Color::error),
                                 ui::Text(*model.errorText).font(Zolva::Font::caption).foreground(Zolva::Color::error.opacity(0.85)).lineLimit(3).textSelection(true)})
                         .padding(6, 4)
                         .background(Zolva::Color::error.opacity(0.08), ui::RoundedRectangle(4))
                         .accessibilityCombine());
  if (model.insight)
    column.push_back(ui::HStack(ui::VAlign::top, 4,
                                {ui::Image("lightbulb.min").font(Zolva::Font::labelXs).foreground(Zolva::Color::accent.opacity(0.85)).accessibilityHidden(),
                                 ui::Text("Insight").font(captionSemibold).foreground(Zolva::Color::textMuted),
                                 ui::Text(*model.insight).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint).fixedSize(false, true)})
                         .accessibilityCombine());
  column.push_back(chipStrip(model.chips));
  // An empty stack would still take a 6 point gap in the column.
  if (!model.rows.empty()) {
    ui::Views rows;
    for (const auto& r : model.rows) rows.push_back(metadataRow(r));
    column.push_back(ui::VStack(ui::HAlign::leading, 4, std::move(rows)));
  }
  for (const auto& section : model.sections) {
    // Copied, so that the toggle does not refer to a section of a model that may since have been
    // replaced. Open sections are remembered by kind, which lets them stay open when the model is
    // remade.
    const auto kind = section.kind;
    column.push_back(payloadSection(section, s.expandedSections.count(kind) > 0, [st, kind, reduceMotion] {
      ui::withAnimation(reduceMotion ? std::nullopt : std::optional(Zolva::Motion::standard()), [&] {
        // erase returns how many entries it removed: 1 for an open section, which is thereby
        // closed, and 0 for a closed one, which is then inserted.
        st.update([kind](State& x) {
          if (!x.expandedSections.erase(kind)) x.expandedSections.insert(kind);
        });
      });
    }));
  }
  // The card keeps the slot the layout reserved for it and scrolls inside it.
  View content = ui::VStack(ui::HAlign::leading, 6, std::move(column))
                     .padding(ui::EdgeInsets{10, 16, 10, 12})
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});
  return cardFrame(ui::ScrollView(content, ui::ScrollAxes::vertical, true))
      .accessibilityLabel("Expanded details for " + model.title)
      .onAppear(requestEnrichment);
}

}  // namespace skorvel
