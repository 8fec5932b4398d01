// The sessions table: title and count, the filter bar, the sortable column header, the rows with
// their hover and focus highlight, or the empty state when the filters leave nothing.
#include "Platform/UI/Controls.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/PulseSessionsFilterBar.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseText.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::vpulse {

namespace ui = platform::ui;
using W = ui::FontWeight;
using Model = PulseSessionsModel;

namespace {

constexpr double kPulseGap = 16;

struct PulseColumn {
  const char* label;
  double width;
  ui::HAlign align;
  std::optional<Model::SortKey> key;
};
constexpr PulseColumn kPulseColumns[] = {
    {"DEVICE", 240, ui::HAlign::leading, std::nullopt},    {"RUNTIME", 96, ui::HAlign::leading, std::nullopt},
    {"MODEL", 180, ui::HAlign::leading, std::nullopt},     {"SPANS", 56, ui::HAlign::trailing, Model::SortKey::spans},
    {"TTFT", 70, ui::HAlign::trailing, Model::SortKey::ttft}, {"E2E", 80, ui::HAlign::trailing, Model::SortKey::e2e},
    {"AGE", 64, ui::HAlign::trailing, Model::SortKey::age}, {"ERR", 60, ui::HAlign::trailing, Model::SortKey::errors},
};

ui::View pulseCell(ui::View content, double width, ui::HAlign align) {
  return content.frame(ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = {align, ui::VAlign::center}});
}

std::string sortAccessibilityValue(const Model& model, Model::SortKey key) {
  if (model.sortKey.get() != key) return "off";
  return model.sortDirection.get() == Model::SortDirection::descending ? "descending" : "ascending";
}

ui::View sessionsHeaderLabel(const PulseColumn& c, const std::shared_ptr<Model>& model) {
  const bool active = c.key && model->sortKey.get() == *c.key;
  ui::Views parts;
  if (c.align == ui::HAlign::trailing) parts.push_back(ui::Spacer(0));
  parts.push_back(ui::Text(c.label).font(pulseMono(9, W::semibold)).tracking(1.4).foreground(active ? Pulse::white() : Pulse::white(0.32)));
  if (active)
    parts.push_back(ui::Image(model->sortDirection.get() == Model::SortDirection::descending ? "chevron.down" : "chevron.up")
                        .font(pulseSans(8, W::bold))
                        .foreground(Pulse::accentBlue));
  if (c.align == ui::HAlign::leading) parts.push_back(ui::Spacer(0));
  ui::View content = pulseCell(ui::HStack(ui::VAlign::center, 4, std::move(parts)), c.width, c.align);
  if (!c.key) return content;
  const auto key = *c.key;
  return ui::Button(content, [model, key] { model->cycleSort(key); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::string("Sort by ") + c.label)
      .accessibilityValue(sortAccessibilityValue(*model, key));
}

ui::View sessionsColumnHeader(const std::shared_ptr<Model>& model) {
  ui::Views cells{ui::Color_(ui::Color::clear()).frame(7, 1).padding(ui::Edges(ui::Edge::leading), 40)};
  for (const auto& c : kPulseColumns) cells.push_back(sessionsHeaderLabel(c, model));
  cells.push_back(ui::Color_(ui::Color::clear()).frame(10, 1).padding(ui::Edges(ui::Edge::trailing), 40));
  return ui::HStack(ui::VAlign::center, kPulseGap, std::move(cells))
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::Color pulseRowAccent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

ui::View errorPill(std::int64_t count) {
  if (count < 1) return ui::Text("0").font(pulseMono(10)).foreground(Pulse::white(0.35));
  return ui::Text(std::to_string(count) + " ERR")
      .font(pulseMono(9, W::semibold))
      .tracking(0.6)
      .foreground(Pulse::errorRed)
      .padding(6, 2)
      .background(Pulse::errorRed.opacity(0.15), ui::RoundedRectangle(3));
}

ui::View sessionRow(const SessionSummary& s, const PulseSessionsInputs& in) {
  const std::string& id = s.id();
  const bool focused = in.focusedSessionID == id;
  const bool highlighted = in.hoveredSessionID == id || focused;
  ui::View content =
      ui::HStack(ui::VAlign::center, kPulseGap,
                 {
                     ui::Circle().fill(pulseRowAccent(s.runtime)).frame(7, 7).padding(ui::Edges(ui::Edge::leading), 40),
                     pulseCell(ui::Text(s.deviceName)
                                   .font(pulseSans(12, W::medium))
                                   .foreground(Pulse::white())
                                   .lineLimit(1)
                                   .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                               240, ui::HAlign::leading),
                     pulseCell(ui::HStack(ui::VAlign::center, 6,
                                          {ui::Text(std::string(TraceRuntimeFilters::title(s.runtime)))
                                               .font(pulseMono(10, W::medium))
                                               .foreground(Pulse::white(0.7))
                                               .lineLimit(1)}),
                               96, ui::HAlign::leading),
                     pulseCell(ui::Text(modelCellText(s)).font(pulseMono(11)).foreground(Pulse::white(0.5)).lineLimit(1), 180,
                               ui::HAlign::leading),
                     pulseCell(ui::Text(std::to_string(s.spanCount)).font(pulseMono(11)).foreground(Pulse::white(0.7)), 56,
                               ui::HAlign::trailing),
                     pulseCell(ui::Text(formatLatency(s.ttft)).font(pulseMono(11)).foreground(Pulse::white(0.7)), 70,
                               ui::HAlign::trailing),
                     pulseCell(ui::Text(formatLatency(s.e2e)).font(pulseMono(11)).foreground(Pulse::white()), 80, ui::HAlign::trailing),
                     pulseCell(ui::Text(absoluteTime(s.timestamp, in.now)).font(pulseMono(11)).foreground(Pulse::white(0.45)), 64,
                               ui::HAlign::trailing),
                     pulseCell(errorPill(s.errorCount), 60, ui::HAlign::trailing),
                     ui::Image("chevron.right")
                         .font(pulseSans(10, W::semibold))
                         .foreground(Pulse::white(highlighted ? 0.6 : 0.25))
                         .padding(ui::Edges(ui::Edge::trailing), 40),
                 })
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
          .padding(ui::Edges::vertical(), 12)
          .background(ui::Fill(highlighted ? Pulse::white(0.025) : ui::Color::clear()))
          .overlay(ui::Fill(s.errorCount > 0 ? Pulse::errorRed : Pulse::accentBlue)
                       .frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity})
                       .opacity(highlighted ? 1 : 0),
                   ui::Alignment::leading())
          .contentShape(ui::Rectangle());
  auto focus = in.focus;
  auto setHovered = in.setHovered;
  auto clearHoverIf = in.clearHoverIf;
  ui::View row = ui::Button(content, [focus, id] { focus(id); })
                     .buttonStyle(ui::PlainButtonStyle{})
                     .onHover([setHovered, clearHoverIf, id](bool inside) {
                       if (inside) setHovered(id);
                       else clearHoverIf(id);
                     })
                     .accessibilityCombine()
                     .accessibilityLabel(rowAccessibilityLabel(s))
                     .accessibilityHint("Open session detail");
  // The error pill as the row's value, read out as shown.
  if (s.errorCount >= 1) row = row.accessibilityValue(std::to_string(s.errorCount) + " ERR");
  return focused ? row.accessibilityAddTraits("selected") : row;
}

ui::View emptyFilterState(const std::shared_ptr<Model>& model) {
  return ui::VStack(ui::HAlign::center, 14,
                    {
                        ui::Text("NO SESSIONS MATCH FILTER").font(pulseMono(11, W::semibold)).tracking(1.4).foreground(Pulse::white(0.55)),
                        ui::Button(ui::Text("Reset filters")
                                       .font(pulseMono(11, W::medium))
                                       .foreground(Pulse::accentBlue)
                                       .padding(14, 7)
                                       .overlay(ui::RoundedRectangle(4).strokeBorder(Pulse::accentBlue.opacity(0.4), 1)),
                                   [model] { model->reset(); })
                            .buttonStyle(ui::PlainButtonStyle{})
                            .accessibilityLabel("Reset session filters"),
                    });
}

}  // namespace

ui::View sessionsContainer(const PulseSessionsInputs& in) {
  const std::size_t total = in.sessions ? in.sessions->size() : 0;
  const bool filtered = in.model->hasActiveFilter();
  ui::View body;
  if (in.visible.empty() && filtered) {
    body = emptyFilterState(in.model)
               .frame(ui::FrameBounds{.maxWidth = ui::infinity})
               .padding(ui::Edges::vertical(), 56)
               .padding(ui::Edges(ui::Edge::bottom), 28);
  } else {
    ui::Views rows;
    for (std::size_t i = 0; i < in.visible.size(); ++i) {
      if (i > 0) rows.push_back(pulseDivider());
      rows.push_back(sessionRow(*in.visible[i], in).id(in.visible[i]->id()));
    }
    body = ui::VStack(ui::HAlign::leading, 0, std::move(rows)).padding(ui::Edges(ui::Edge::bottom), 28);
  }
  return ui::VStack(ui::HAlign::leading, 0,
                    {
                        ui::HStack(ui::VAlign::firstTextBaseline,
                                   {
                                       ui::Text("Sessions").font(pulseSans(18, W::semibold)).foreground(Pulse::white()),
                                       ui::Text(sessionsCountSubtitle(in.visible.size(), total, filtered, in.keyHint))
                                           .font(pulseMono(11))
                                           .foreground(Pulse::white(0.45)),
                                       ui::Spacer(),
                                   })
                            .padding(ui::EdgeInsets{.top = 28, .leading = 40, .bottom = 12, .trailing = 40}),
                        ui::HStack(ui::VAlign::center, 0,
                                   {ui::View(PulseSessionsFilterBar{in.model, in.searchFocus, in.keyHint}), ui::Spacer(0)})
                            .padding(ui::EdgeInsets{.top = 0, .leading = 40, .bottom = 16, .trailing = 40}),
                        sessionsColumnHeader(in.model).padding(ui::Edges(ui::Edge::bottom), 6),
                        pulseDivider(),
                        body,
                    });
}

}  // namespace skorvel::vpulse
