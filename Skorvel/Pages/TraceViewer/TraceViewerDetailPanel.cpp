#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailParts.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
namespace part = traceviewerdetail;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using Tab = TraceViewerPlaygroundState::DetailTab;
using TraceViewerSample::SpanStatus;
using traceviewer::CodeSyntax;

namespace {

TraceViewerStatusPill::Style badgeStyle(const std::string& badge) {
  const std::string b = traceviewer::lowered(badge);
  if (b == "ok") return TraceViewerStatusPill::Style::ok;
  if (b == "warn" || b == "warning") return TraceViewerStatusPill::Style::warn;
  return TraceViewerStatusPill::Style::error;
}

ui::View header(TraceViewerPlaygroundState* st, const SpanDetail& d) {
  // Without a span there is no status to show.
  ui::View pill = d.status ? statusPill(*d.status, d.run) : ui::EmptyView();
  const bool revealed = st->revealsCredentialValues.get();
  ui::View reveal = ui::EmptyView();
  if (d.hasMaskedValues || revealed)
    reveal = ui::Button(ui::Text(revealed ? "Hide values" : "Reveal values")
                            .font(ui::Font::system(11.5, FontWeight::medium))
                            .foreground(C::textSecondary)
                            .padding(ui::EdgeInsets{4, 8, 4, 8})
                            .background(ui::RoundedRectangle(6).fill(C::surfaceRaised))
                            .overlay(ui::RoundedRectangle(6).strokeBorder(C::border, 0.5)),
                        [st, revealed] { st->setRevealsCredentialValues(!revealed); })
                 .buttonStyle(ui::PlainButtonStyle{})
                 .fixedSize()  // a long span title gives way, never the button's label
                 .help("Credential-like values are hidden");
  return ui::HStack(VAlign::center, 10,
                    {ui::Image(d.icon)
                         .font(ui::Font::system(13, FontWeight::medium))
                         .foreground(C::textSecondary)
                         .frame(26, 26)
                         .background(ui::RoundedRectangle(7).fill(C::surfaceRaised))
                         .overlay(ui::RoundedRectangle(7).strokeBorder(C::border, 0.5)),
                     // The whole name, over up to three lines: the tree may have cut it.
                     ui::Text(d.title)
                         .font(ui::Font::system(15, FontWeight::semibold, ui::FontDesign::monospaced))
                         .foreground(C::textPrimary)
                         .lineLimit(3)
                         .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                         .layoutPriority(1)
                         .help(d.title),
                     pill, ui::Spacer(), reveal,
                     ui::Button(ui::Image("xmark")
                                    .font(ui::Font::system(12, FontWeight::medium))
                                    .foreground(C::textSecondary)
                                    .frame(26, 26)
                                    .contentShape(ui::Rectangle()),
                                [st] { st->closeDetail(); })
                         .buttonStyle(ui::PlainButtonStyle{})
                         .help("Close")
                         .accessibilityLabel("Close span detail")});
}

ui::View fieldRow(const TraceViewerSample::DetailField& f) {
  ui::View value;
  if (f.badge && f.run) {
    value = ui::HStack({runningStatusPill(*f.run), ui::Spacer()});
  } else if (f.badge) {
    value = ui::HStack({ui::View(TraceViewerStatusPill{*f.badge, badgeStyle(*f.badge)}), ui::Spacer()});
  } else if (f.run) {
    value = ui::HStack({runningDuration(*f.run, ui::Font::system(12.5), C::textPrimary), ui::Spacer()});
  } else {
    value = ui::HStack({ui::Text(f.value)
                            .font(ui::Font::system(12.5, FontWeight::regular, f.valueIsMono ? ui::FontDesign::monospaced : ui::FontDesign::default_))
                            .foreground(C::textPrimary)
                            .lineLimit(1)
                            .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                            .layoutPriority(1),
                        ui::Spacer(),
                        f.trailingIcon ? ui::Image(*f.trailingIcon).font(ui::Font::system(11.5, FontWeight::medium)).foreground(C::textSecondary)
                                       : ui::EmptyView()});
  }
  return ui::HStack(VAlign::center, 12,
                    {ui::Text(f.label).font(ui::Font::system(12.5)).foreground(C::textTertiary).frame(92, std::nullopt, ui::Alignment::leading()),
                     value})
      .padding(ui::EdgeInsets{2, 0, 2, 0});
}

ui::View fieldGrid(const SpanDetail& d) {
  ui::Views rows;
  for (size_t i = 0; i < d.fields.size(); ++i) {
    rows.push_back(fieldRow(d.fields[i]).id(d.fields[i].id));
    if (i + 1 < d.fields.size()) rows.push_back(ui::Spacer().frame(std::nullopt, 6));
  }
  return ui::VStack(0, std::move(rows));
}

ui::View tab(TraceViewerPlaygroundState* st, const std::string& label, std::optional<std::string> badge, Tab which) {
  const bool selected = st->selectedTab.get() == which;
  ui::View content =
      ui::VStack(8, {ui::HStack(VAlign::center, 5,
                                {ui::Text(label)
                                     .font(ui::Font::system(12, selected ? FontWeight::semibold : FontWeight::medium))
                                     .foreground(selected ? C::textPrimary : C::textTertiary)
                                     .fixedSize(),
                                 badge ? ui::Text(*badge)
                                             .font(ui::Font::system(10.5, FontWeight::semibold))
                                             .foreground(selected ? C::textPrimary : C::textSecondary)
                                             .fixedSize()
                                       : ui::EmptyView()}),
                     ui::Rectangle()
                         .fill(selected ? C::accent : ui::Color::clear())
                         .frame(std::nullopt, 2)
                         .padding(ui::EdgeInsets{0, -2, 0, -2})})
          .frame(std::nullopt, 24)
          .fixedSize(true, false)
          .contentShape(ui::Rectangle());
  return ui::Button(content, [st, which] { if (st->selectedTab.peek() != which) st->selectedTab = which; })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(label);
}

ui::View tabsRow(TraceViewerPlaygroundState* st, const SpanDetail& d) {
  return ui::HStack(VAlign::center, 18,
                    {tab(st, d.primaryTabLabel, std::nullopt, Tab::input), tab(st, "Output", std::nullopt, Tab::output),
                     tab(st, "Metadata", std::nullopt, Tab::metadata), tab(st, "Events", std::to_string(d.events.size()), Tab::events),
                     tab(st, "Raw JSON", std::nullopt, Tab::rawJSON), ui::Spacer(0)})
      .overlay(ui::Rectangle().fill(C::divider).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}).offset(0, 4),
               ui::Alignment::bottom());
}

ui::View tabContent(TraceViewerPlaygroundState* st, const SpanDetail& d, const TraceViewerDetailPresentation& p,
                    const part::Context& c) {
  switch (st->selectedTab.get()) {
    case Tab::input: return part::payloadInspector(d.primaryCode, CodeSyntax::json, p.primary, p.primaryRuns, c);
    case Tab::output:
      return part::payloadInspector(d.outputCode, d.status == SpanStatus::error ? CodeSyntax::plain : CodeSyntax::json, p.output,
                                    p.outputRuns, c);
    case Tab::metadata: return part::metadataGrid(d);
    case Tab::events: return part::eventsList(d, c);
    case Tab::rawJSON: return part::rawCodeBlock(d.rawJSON, CodeSyntax::json, p.rawJSONRuns, c);
  }
  return ui::EmptyView();
}

ui::View padded(ui::View v, double below) { return v.padding(ui::EdgeInsets{0, 22, below, 22}); }

}  // namespace

ui::View TraceViewerDetailPanel::body(State& s, ui::Context& ctx) const {
  TraceViewerPlaygroundState* st = state;
  const SpanDetail& d = st->selectedDetail();
  const TraceViewerDetailPresentation& p = st->selectedDetailPresentation();
  const std::string spanID = st->selectedSpanId.get();
  auto handle = ctx.state(s);
  part::Context c{&ctx.host, s.showAllFor == spanID && !spanID.empty(),
                  [handle, spanID] { handle.update([&](State& x) { x.showAllFor = spanID; }); }};
  ui::Views column;
  column.push_back(header(st, d).padding(ui::EdgeInsets{22, 22, 18, 22}));
  column.push_back(padded(fieldGrid(d), 18));
  if (d.inference) column.push_back(padded(part::inferenceSection(*d.inference, p, c), 18));
  column.push_back(padded(tabsRow(st, d), 12));
  column.push_back(padded(tabContent(st, d, p, c), 18));
  if (d.status == SpanStatus::error && !d.errorLines.empty()) column.push_back(padded(part::errorBlock(d), 18));
  column.push_back(padded(part::tagsBlock(d), 16));
  if (d.relatedRunId) column.push_back(padded(part::relatedBlock(d), 22));
  return ui::ScrollView(ui::VStack(HAlign::leading, 0, std::move(column))
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                        ui::ScrollAxes::vertical, false)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(C::panelBackground);
}

}  // namespace skorvel
