// The inspector pane: the selected span's identity, stats, failure, lifeline, attributes and its
// place in the span tree; the empty pane without a span.
#include <algorithm>
#include <cmath>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel::inspector {

namespace C = designchrome;
namespace tk = zolva::tracekit;
using View_ = InspectorSessionDetailView;
using Severity = ObservatoryThresholdSeverity;

namespace {

ui::View badge(const std::string& word, double tracking, ui::Color color, ui::Color fill, ui::Color border) {
  auto shape = ui::RoundedRectangle(3);
  return ui::Text(word)
      .font(C::labelFont())
      .tracking(tracking)
      .foreground(color)
      .padding(6, 3)
      .background(fill, shape)
      .overlay(shape.strokeBorder(border, 1));
}

ui::View spanIdentity(const tk::TelemetrySpan& span) {
  const bool failed = span.status.isError();
  ui::Views row{ui::Text(span.name)
                    .font(C::mono(26, ui::FontWeight::semibold))
                    .foreground(failed ? C::critical : C::text)
                    .lineLimit(2)
                    .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()};
  if (failed) row.push_back(badge("ERROR", 1.5, C::critical, C::critical.opacity(0.12), C::critical.opacity(0.3)));
  row.push_back(badge(C::spanKindWord(span.kind), 1.2, C::textMuted, ui::Color::clear(), C::ruleStrong));
  return ui::VStack(ui::HAlign::leading, 8, {
      ui::HStack(ui::VAlign::center, 12, std::move(row)),
      ui::Text(span.spanId.text()).font(C::microFont()).tracking(0.6).foreground(C::textFaint),
  });
}

ui::View statBlock(const std::string& label, const std::string& value, Severity glow, bool reduceMotion) {
  return ui::VStack(ui::HAlign::leading, 4, {
      ui::Text(label).font(C::labelFont()).tracking(1.2).foreground(C::textMuted),
      observatoryThresholdGlow(ui::Text(value).font(C::mono(18, ui::FontWeight::semibold)).foreground(C::text), glow, 8, reduceMotion),
  });
}

double traceLength(const tk::Trace& trace) { return std::max(trace.duration(), 0.0001); }

ui::View spanStatsRow(const Frame& f, const tk::TelemetrySpan& span) {
  const auto& trace = f.view.session.trace;
  const double seconds = span.endTime - span.startTime;
  const auto durationMs = SessionDetailFormat::wholeNumber(seconds * 1000);
  const Severity severity = !durationMs ? Severity::nominal
                            : *durationMs >= 1200 ? Severity::critical
                            : *durationMs >= 600  ? Severity::warning
                                                  : Severity::nominal;
  const double share = std::isnan(trace.duration()) ? 0 : seconds / traceLength(trace) * 100;
  return ui::HStack(ui::VAlign::top, 28, {
      statBlock("DURATION", View_::wholeMs(seconds) + " ms", severity, f.reduceMotion),
      statBlock("STARTS", View_::signedWholeMs(span.startTime - trace.startTime()) + " ms", Severity::nominal, f.reduceMotion),
      statBlock("ENDS", View_::signedWholeMs(span.endTime - trace.startTime()) + " ms", Severity::nominal, f.reduceMotion),
      statBlock("TRACE %", SessionDetailFormat::whole(share) + "%", Severity::nominal, f.reduceMotion),
      ui::Spacer(),
  });
}

ui::View spanLifelineMini(const Frame& f, const tk::TelemetrySpan& span) {
  const auto& trace = f.view.session.trace;
  const double T = traceLength(trace);
  const double from = std::max((span.startTime - trace.startTime()) / T, 0.0);
  const double to = std::min((span.endTime - trace.startTime()) / T, 1.0);
  const bool failed = span.status.isError();
  const bool reduceMotion = f.reduceMotion;
  auto bars = ui::GeometryReader([from, to, failed, reduceMotion](ui::Size size) {
    const double W = size.width;
    auto shape = ui::RoundedRectangle(2);
    auto bar = shape.fill(failed ? C::critical : C::cyan).frame(std::max((to - from) * W, 2.0), 8);
    return ui::ZStack(ui::Alignment::leading(), {
        shape.fill(C::ruleFaint).frame(W, 8),
        observatoryThresholdGlow(bar, failed ? Severity::critical : Severity::nominal, 6, reduceMotion).offset(std::isfinite(from) ? from * W : 0, 0),
    });
  });
  auto scale = [](std::string text) { return ui::Text(std::move(text)).font(C::microFont()).foreground(C::textFaint); };
  return ui::VStack(ui::HAlign::leading, 6, {
      ui::Text("LIFELINE").font(C::labelFont()).tracking(1.5).foreground(C::textMuted),
      bars.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 8, .maxHeight = 8}),
      ui::HStack(ui::VAlign::center, {scale("0 ms"), ui::Spacer(), scale(View_::wholeMs(T) + " ms")}),
  });
}

ui::View errorCard(const tk::TelemetrySpan& span) {
  auto shape = ui::RoundedRectangle(4);
  return ui::VStack(ui::HAlign::leading, 8, {
             ui::HStack(ui::VAlign::center, 8, {
                 ui::Image("exclamationmark.triangle.fill").font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(C::critical),
                 ui::Text("FAILURE").font(C::labelFont()).tracking(1.6).foreground(C::critical),
                 ui::Spacer(),
                 ui::Text(View_::errorKind(span)).font(C::labelFont()).tracking(1).foreground(C::critical.opacity(0.85)),
             }),
             ui::Text(View_::errorMessage(span)).font(C::mono(13)).foreground(C::text).lineLimit(std::nullopt).fixedSize(false, true),
         })
      .padding(14)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(C::critical.opacity(0.07), shape)
      .overlay(shape.strokeBorder(C::critical.opacity(0.22), 1));
}

ui::View attributeCell(const std::string& key, const std::string& value) {
  return ui::HStack(ui::VAlign::firstTextBaseline, 8, {
      // A key too long for its column keeps both ends and reads whole on hover.
      ui::Text(key).font(C::mono(10, ui::FontWeight::medium)).foreground(C::textMuted).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
          .help(key)
          .frame(130, std::nullopt, ui::Alignment::leading()),
      ui::Text(value).font(C::mono(11)).foreground(C::text).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
  });
}

ui::View spanAttributesGrid(const tk::TelemetrySpan& span) {
  const auto rows = View_::attributeRows(span);
  ui::View body;
  if (rows.empty()) {
    body = ui::Text("\u2014 no attributes \u2014").font(C::bodyFont()).foreground(C::textGhost);
  } else {
    ui::Views cells;
    for (std::size_t i = 0; i < rows.size(); ++i) cells.push_back(attributeCell(rows[i].key, rows[i].value).id(std::uint64_t(i)));
    body = ui::LazyVGrid({ui::GridItem::flexible(10, ui::infinity, 24), ui::GridItem::flexible(10)}, 8, std::move(cells));
  }
  return ui::VStack(ui::HAlign::leading, 10, {
      ui::HStack(ui::VAlign::center, {
          ui::Text("ATTRIBUTES").font(C::labelFont()).tracking(1.5).foreground(C::textMuted),
          ui::Text("\u00B7 " + std::to_string(rows.size())).font(C::labelFont()).tracking(1.2).foreground(C::textGhost),
          ui::Spacer(),
      }),
      body,
  });
}

ui::View chainRow(const std::string& label, const std::string& value, std::optional<std::string> id,
                  ui::StateHandle<View_::State> st) {
  ui::Views items{
      ui::Text(label).font(C::labelFont()).tracking(1.2).foreground(C::textMuted).frame(80, std::nullopt, ui::Alignment::leading()),
      ui::Text(value).font(C::mono(11)).foreground(C::textPrimary).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
      ui::Spacer(),
  };
  if (id)
    items.push_back(ui::Button(ui::Image("chevron.up").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(C::cyan),
                               [st, target = *id] { selectSpan(st, target); })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .help("Jump to parent")
                        .accessibilityLabel("Jump to parent"));
  return ui::HStack(ui::VAlign::firstTextBaseline, std::move(items));
}

ui::View spanContextChain(const Frame& f, const tk::TelemetrySpan& span) {
  const auto chain = View_::chain(f.view.session.trace, span);
  std::optional<std::string> parentID;
  if (chain.parent) parentID = chain.parent->spanId.text();
  return ui::VStack(ui::HAlign::leading, 6, {
      ui::Text("CHAIN").font(C::labelFont()).tracking(1.5).foreground(C::textMuted),
      ui::VStack(ui::HAlign::leading, 4, {
          chainRow("PARENT", chain.parentText, parentID, f.st),
          chainRow("SIBLINGS", chain.siblingsText, std::nullopt, f.st),
          chainRow("CHILDREN", chain.childrenText, std::nullopt, f.st),
      }),
  });
}

ui::View emptyPane() {
  return ui::VStack(ui::HAlign::center, {
                        ui::Spacer(),
                        ui::Text("\u2014 select a span \u2014").font(C::bodyFont()).foreground(C::textGhost),
                        ui::Spacer(),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace

ui::View inspectorPane(const Frame& f) {
  const auto& span = f.selected;
  ui::Views parts{
      paneHeader("INSPECTOR", span ? C::spanKindWord(span->kind) : ""),
      ui::Fill(C::ruleFaint).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}),
  };
  if (!span) {
    parts.push_back(emptyPane());
  } else {
    ui::Views sections{spanIdentity(*span), spanStatsRow(f, *span)};
    if (span->status.isError()) sections.push_back(errorCard(*span));
    sections.push_back(spanLifelineMini(f, *span));
    sections.push_back(spanAttributesGrid(*span));
    sections.push_back(spanContextChain(f, *span));
    parts.push_back(ui::ScrollView(ui::VStack(ui::HAlign::leading, 22, std::move(sections))
                                       .padding(24, 20)
                                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                   ui::ScrollAxes::vertical, false));
  }
  return ui::VStack(ui::HAlign::leading, 0, std::move(parts));
}

}  // namespace skorvel::inspector
