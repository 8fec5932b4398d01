#include "Skorvel/Pages/Dashboard/ExecutionFlow/ExecutionFlowView.h"

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/NodeTypeBadge.h"
#include "Skorvel/Components/StatusIndicators.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Services/CredentialMasking.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Models/SpanInspector/SpanJsonDocument.h"
#include "Skorvel/Pages/SpanInspector/SpanAttributesTable.h"
#include "Skorvel/Pages/SpanInspector/SpanEventsTable.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"

namespace skorvel {

namespace ui = platform::ui;
namespace cc = platform::concurrency;
using ui::View;
using zolva::tracekit::TelemetrySpan;

namespace {

std::optional<ui::Animation> motion(bool reduceMotion, ui::Animation a) {
  if (reduceMotion) return std::nullopt;
  return a;
}

StatusDot::Status dotStatus(FlowNodeStatus s) {
  switch (s) {
    case FlowNodeStatus::error: return StatusDot::Status::error;
    case FlowNodeStatus::running: return StatusDot::Status::running;
    case FlowNodeStatus::pending: return StatusDot::Status::pending;
    case FlowNodeStatus::completed: return StatusDot::Status::completed;
  }
  return StatusDot::Status::completed;
}

NodeTypeColor badgeType(const FlowNodeKind& k) {
  switch (k.kindCase()) {
    case FlowNodeKind::Case::agent: return NodeTypeColor::agent;
    case FlowNodeKind::Case::inference: return NodeTypeColor::inference;
    case FlowNodeKind::Case::tool: return NodeTypeColor::tool;
    case FlowNodeKind::Case::stage: return NodeTypeColor::stage;
    case FlowNodeKind::Case::embedding: return NodeTypeColor::embedding;
    case FlowNodeKind::Case::safetyCheck: return NodeTypeColor::safety;
    case FlowNodeKind::Case::generic: return NodeTypeColor::generic;
  }
  return NodeTypeColor::generic;
}

}  // namespace

// ---- flow ----------------------------------------------------------------------------------------

View ExecutionFlowView::body(ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  auto groups = ExecutionFlowModel::agentGroups(trace);
  ui::Views cards;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    View card = View(AgentFlowCard{groups[i], trace, expandedStepSpanId, onSelectSpan})
                    .id(groups[i].id)
                    .transition(ui::Transition::opacity().combined(ui::Transition::move(ui::Edge::leading)));
    if (!reduceMotion) card = card.animation(Zolva::Motion::entrance().delay(0.025 * double(i)), ui::AnyValue(trace.id()));
    cards.push_back(card);
  }
  return ui::ScrollView(ui::LazyVStack(ui::HAlign::center, 10, std::move(cards)).padding(12), ui::ScrollAxes::vertical, true);
}

ui::Color AgentFlowCard::accentColor(const FlowNodeKind& k) {
  switch (k.kindCase()) {
    case FlowNodeKind::Case::agent: return Zolva::Color::nodeAgent;
    case FlowNodeKind::Case::inference: return Zolva::Color::nodeInference;
    case FlowNodeKind::Case::tool: return Zolva::Color::nodeTool;
    case FlowNodeKind::Case::embedding: return Zolva::Color::nodeEmbedding;
    case FlowNodeKind::Case::safetyCheck: return Zolva::Color::nodeSafety;
    default: return Zolva::Color::textFaint;
  }
}

View AgentFlowCard::body(ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  const bool hasSteps = !group.children.empty();
  View header = ui::HStack(ui::VAlign::center, 6,
                           {ui::Text("\u25C6").font(ui::Font::system(14)).foreground(accentColor(group.kind)),
                            ui::Text(ExecutionFlowModel::kindTitle(group.kind))
                                .font(ui::Font::system(12, ui::FontWeight::semibold))
                                .foreground(Zolva::Color::text)
                                .lineLimit(1),
                            ui::Spacer(),
                            ui::Text(TraceFormatter::duration(group.duration))
                                .font(ui::Font::system(10, ui::FontWeight::regular, ui::FontDesign::monospaced))
                                .foreground(Zolva::Color::textFaint),
                            View(StatusDot{dotStatus(spanStepStatus(*group.rootSpan)), 5})})
                    .padding(ui::EdgeInsets{10, 12, hasSteps ? 6.0 : 10.0, 12});
  ui::Views column{header};
  if (hasSteps) {
    ui::Views steps;
    for (std::size_t i = 0; i < group.children.size(); ++i) {
      const TelemetrySpan& span = *group.children[i];
      const std::string id = span.spanId.text();
      auto binding = expandedStepSpanId;
      ui::Views entry;
      if (i > 0) entry.push_back(ui::Rectangle().fill(Zolva::Color::borderSubtle).frame(std::nullopt, 1).padding(12, 0));
      entry.push_back(View(ExecutionStepRow{span, binding.get() == id,
                                            [binding, id, reduceMotion] {
                                              ui::withAnimation(motion(reduceMotion, Zolva::Motion::standard()), [&] {
                                                binding.set(binding.get() == id ? std::nullopt : std::optional(id));
                                              });
                                            },
                                            onSelectSpan})
                          .padding(12, 6));
      steps.push_back(ui::VStack(ui::HAlign::center, 0, std::move(entry)).id(id));
    }
    column.push_back(ui::VStack(ui::HAlign::center, 0, std::move(steps)).padding(ui::Edge::bottom, 6));
  }
  return zolvaGlass(ui::VStack(ui::HAlign::leading, 0, std::move(column)), 8);
}

// ---- step row ------------------------------------------------------------------------------------

View ExecutionStepRow::body(State& s, ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  auto st = ctx.state(s);
  const FlowNodeKind kind = FlowNodeKind::classify(span);
  ui::Views rows{ui::HStack(ui::VAlign::center, 6,
                            {View(NodeTypeBadge{badgeType(kind)}),
                             ui::Text(ExecutionFlowModel::kindTitle(kind)).font(Zolva::Font::bodyMedium).foreground(Zolva::Color::text).lineLimit(1),
                             ui::Spacer(4),
                             ui::Text(TraceFormatter::duration(span.endTime - span.startTime))
                                 .font(ui::Font::system(9, ui::FontWeight::regular, ui::FontDesign::monospaced))
                                 .foreground(Zolva::Color::textGhost),
                             View(StatusDot{dotStatus(spanStepStatus(span)), 5}),
                             ui::Image("chevron.right")
                                 .font(Zolva::Font::tableHeader)
                                 .foreground(Zolva::Color::textGhost)
                                 .rotationEffect(isExpanded ? 90 : 0)
                                 .animation(motion(reduceMotion, Zolva::Motion::micro()), ui::AnyValue(isExpanded))})};
  if (auto metrics = ExecutionFlowModel::metricsLine(span))
    rows.push_back(ui::Text(*metrics).font(Zolva::Font::dataSm).foreground(Zolva::Color::textFaint).lineLimit(1));
  if (isExpanded)
    rows.push_back(ui::VStack(ui::HAlign::leading, 0,
                              {ui::Rectangle().fill(Zolva::Color::borderSubtle).frame(std::nullopt, 1).padding(ui::Edge::bottom, 6),
                               View(InlineStepDetail{span})})
                       .padding(ui::Edge::top, 4)
                       .transition(ui::Transition::asymmetric(ui::Transition::scaleTo(0.98).combined(ui::Transition::opacity()),
                                                              ui::Transition::opacity())));
  auto tap = onTap;
  auto select = onSelectSpan;
  auto spanCopy = span;
  const bool expanded = isExpanded;
  return ui::VStack(ui::HAlign::leading, 4, std::move(rows))
      .background(ui::RoundedRectangle(4).fill(s.isHovered ? Zolva::Color::surface2.opacity(0.5) : ui::Color::clear()))
      .animation(motion(reduceMotion, Zolva::Motion::micro()), ui::AnyValue(s.isHovered))
      .contentShape(ui::Rectangle())
      .onTapGesture([tap, select, spanCopy, expanded] {
        if (tap) tap();
        // Opening a step selects its span for the rest of the window.
        if (!expanded && select) select(spanCopy);
      })
      .onHover([st](bool in) { st.update([in](State& x) { x.isHovered = in; }); });
}

// ---- inline step detail --------------------------------------------------------------------------

const char* InlineStepDetail::title(DetailTab tab) {
  switch (tab) {
    case DetailTab::overview: return "Overview";
    case DetailTab::attributes: return "Attributes";
    case DetailTab::events: return "Events";
    case DetailTab::json: return "JSON";
  }
  return "Overview";
}

namespace {

ui::Color categoryColor(const std::string& c) {
  if (c == "Lifecycle") return Zolva::Color::nodeAgent;
  if (c == "Policy") return Zolva::Color::nodeInference;
  if (c == "Hardware") return Zolva::Color::accent;
  if (c == "Recommendations") return Zolva::Color::nodeSafety;
  if (c == "Anomalies") return Zolva::Color::error;
  return Zolva::Color::textFaint;
}

View overviewCell(const OverviewCell& cell) {
  View value = ui::Text(cell.value).font(Zolva::Font::dataSm).foreground(Zolva::Color::text).lineLimit(1);
  if (cell.dot) value = ui::HStack(ui::VAlign::center, 4, {View(StatusDot{dotStatus(*cell.dot), 6}), value});
  return ui::VStack(ui::HAlign::leading, 2, {ui::Text(cell.label).font(Zolva::Font::badge).foreground(Zolva::Color::textGhost), value})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

View previewCard(const char* label, const std::string& text) {
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::Text(label).font(Zolva::Font::badge).foreground(Zolva::Color::textGhost),
                     ui::Text(text)
                         .font(Zolva::Font::dataXs)
                         .foreground(Zolva::Color::textMuted)
                         .lineLimit(3)
                         .padding(6)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                         .background(Zolva::Color::surface0)
                         .clipShape(ui::RoundedRectangle(4))
                         .overlay(ui::RoundedRectangle(4).strokeBorder(Zolva::Color::borderSubtle, 1))});
}

}  // namespace

View InlineStepDetail::body(State& s, ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  auto st = ctx.state(s);
  auto vm = s.viewModel;
  const std::string zone = platform::foundation::hostTimeZoneID();

  ui::Views tabs;
  for (auto tab : {DetailTab::overview, DetailTab::attributes, DetailTab::events, DetailTab::json}) {
    const bool selected = s.selectedTab == tab;
    std::size_t count = tab == DetailTab::attributes ? vm->attributeItems().size() : tab == DetailTab::events ? vm->eventItems().size() : 0;
    ui::Views label{ui::Text(title(tab)).font(Zolva::Font::dataSm).foreground(selected ? Zolva::Color::text : Zolva::Color::textGhost)};
    if (count >= 1)
      label.push_back(ui::Text(std::to_string(count))
                          .font(Zolva::Font::badge)
                          .foreground(Zolva::Color::textFaint)
                          .padding(4, 1)
                          .background(Zolva::Color::surface2)
                          .clipShape(ui::RoundedRectangle(4)));
    tabs.push_back(ui::Button(ui::VStack(ui::HAlign::center, 4,
                                         {ui::HStack(ui::VAlign::center, 2, std::move(label)),
                                          ui::Rectangle().fill(selected ? Zolva::Color::accent : ui::Color::clear()).frame(std::nullopt, 2)})
                                  .fixedSize(),
                              [st, tab, reduceMotion] {
                                ui::withAnimation(motion(reduceMotion, Zolva::Motion::standard()),
                                                  [&] { st.update([tab](State& x) { x.selectedTab = tab; }); });
                              })
                       .buttonStyle(ui::PlainButtonStyle{})
                       .accessibilityHint(std::string("Show ") + title(tab) + " tab")
                       .accessibilityAddTraits(selected ? "selected" : ""));
  }
  tabs.push_back(ui::Spacer(0));

  View content;
  switch (s.selectedTab) {
    case DetailTab::overview: {
      ui::Views cells;
      for (const auto& c : InlineStepDetailModel::overviewCells(span, zone)) cells.push_back(overviewCell(c));
      ui::Views parts{ui::LazyVGrid({ui::GridItem::flexible(10), ui::GridItem::flexible(10)}, 10, std::move(cells), ui::HAlign::leading)};
      auto in = InlineStepDetailModel::inputPreview(span);
      auto out = InlineStepDetailModel::outputPreview(span);
      if (in || out) {
        ui::Views previews;
        if (in) previews.push_back(previewCard("INPUT PREVIEW", *in));
        if (out) previews.push_back(previewCard("OUTPUT PREVIEW", *out));
        parts.push_back(ui::VStack(ui::HAlign::leading, 10, std::move(previews)));
      }
      content = ui::VStack(ui::HAlign::leading, 12, std::move(parts));
      break;
    }
    case DetailTab::attributes: content = View(SpanAttributesTable{vm->attributeItems()}).frame(std::nullopt, 220); break;
    case DetailTab::events: {
      ui::Views parts;
      ui::Views pills;
      for (const auto& [category, n] : vm->eventCategoryCounts()) {
        if (n < 1) continue;
        const ui::Color c = categoryColor(category);
        pills.push_back(ui::HStack(ui::VAlign::center, 3,
                                   {ui::Text(category).font(Zolva::Font::labelXs),
                                    ui::Text(std::to_string(n)).font(Zolva::Font::dataXxs).padding(4, 1).background(Zolva::Color::surface2).clipShape(ui::RoundedRectangle(4))})
                            .foreground(c)
                            .padding(8, 4)
                            .background(c.opacity(0.1))
                            .clipShape(ui::Capsule()));
      }
      if (!pills.empty()) parts.push_back(ui::ScrollView(ui::HStack(ui::VAlign::center, 6, std::move(pills)), ui::ScrollAxes::horizontal, false));
      parts.push_back(View(SpanEventsTable{vm->eventItems(), 50, zone}).frame(std::nullopt, 220));
      content = ui::VStack(ui::HAlign::leading, 6, std::move(parts));
      break;
    }
    case DetailTab::json: {
      const bool reveal = s.revealsValues;
      auto spanCopy = span;
      ui::Views buttons;
      bool hasSecrets = false;
      for (const auto& [k, v] : span.attributes) hasSecrets = hasSecrets || isCredentialLikeAttributeKey(k);
      if (hasSecrets)
        buttons.push_back(ui::Button(ui::Text(reveal ? "Hide values" : "Reveal values").font(Zolva::Font::badge).foreground(Zolva::Color::textFaint),
                                     [st] { st.update([](State& x) { x.revealsValues = !x.revealsValues; }); })
                              .buttonStyle(ui::PlainButtonStyle{}));
      buttons.push_back(ui::Button(ui::HStack(ui::VAlign::center, 4,
                                              {ui::Image("doc.on.doc").font(Zolva::Font::labelSm), ui::Text("Copy JSON").font(Zolva::Font::badge)})
                                       .foreground(Zolva::Color::textFaint)
                                       .padding(6, 4)
                                       .background(Zolva::Color::surface2)
                                       .clipShape(ui::RoundedRectangle(4)),
                                   [spanCopy, reveal] {
                                     platform::host::Pasteboard::clearContents();
                                     platform::host::Pasteboard::setString(spanJsonDocument(spanCopy, reveal));
                                   })
                            .buttonStyle(ui::PlainButtonStyle{}));
      content = ui::VStack(ui::HAlign::trailing, 6,
                           {ui::HStack(ui::VAlign::center, 8, std::move(buttons)),
                            ui::ScrollView(ui::Text(spanJsonDocument(span, reveal))
                                               .font(Zolva::Font::dataXs)
                                               .foreground(Zolva::Color::textMuted)
                                               .textSelection(true)
                                               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                           ui::ScrollAxes::vertical, true)
                                .frame(ui::FrameBounds{.maxHeight = 240})});
      break;
    }
  }
  content = content.id(std::string(title(s.selectedTab))).transition(ui::Transition::opacity());

  auto spanCopy = span;
  return ui::VStack(ui::HAlign::leading, 0,
                    {ui::HStack(ui::VAlign::center, 12, std::move(tabs)).padding(ui::EdgeInsets{10, 10, 6, 10}),
                     ui::Rectangle().fill(Zolva::Color::border).frame(std::nullopt, 1), content.padding(10)})
      .background(Zolva::Color::surface0)
      .clipShape(ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(Zolva::Color::border, 1))
      .task(ui::AnyValue(span.spanId.text()), [st, vm, spanCopy]() -> cc::Task<void> {
        co_await vm->select(spanCopy);
        st.update([](State& x) { ++x.prepared; });
      });
}

}  // namespace skorvel
