// The sessions register: title and count, the filter bar, the sortable column header, and the
// rows (built lazily, only those on show) or an empty state.
#include <array>
#include <vector>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/ColumnsGivingWay.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetScreenParts.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/PulseSessionsFilterBar.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::fleetscreen {

namespace {

using Model = PulseSessionsModel;
using Figures = FleetScreenFigures;

constexpr double kRowHeight = 40;  // 12 points above and below the cells
constexpr double kRowSpacing = 2;
constexpr double kGap = 16;

// DEVICE and MODEL give way, down to their minimum widths, when the register is narrower than
// the whole grid (a window with the sidebar open); every other column keeps its width. Narrower
// still, whole columns step aside in `kGiveWayOrder` and come back as the register widens, so
// that no column is cut at the register's edge.
struct Column {
  const char* title;
  double width;
  double minimumWidth;
  ui::HAlign align;
  std::optional<Model::SortKey> key;
};

constexpr Column kColumns[] = {
    {"DEVICE", 240, 120, ui::HAlign::leading, std::nullopt},     {"RUNTIME", 96, 96, ui::HAlign::leading, std::nullopt},
    {"MODEL", 180, 110, ui::HAlign::leading, std::nullopt},      {"SPANS", 56, 56, ui::HAlign::trailing, Model::SortKey::spans},
    {"TTFT", 70, 70, ui::HAlign::trailing, Model::SortKey::ttft}, {"E2E", 80, 80, ui::HAlign::trailing, Model::SortKey::e2e},
    {"AGE", 64, 64, ui::HAlign::trailing, Model::SortKey::age},   {"ERR", 60, 60, ui::HAlign::trailing, Model::SortKey::errors},
};

// RUNTIME first (the model's label ends with its runtime), then SPANS, AGE, TTFT, MODEL and, in
// the narrowest register, ERR (an erroneous session's E2E is red); DEVICE and E2E always show.
constexpr std::size_t kGiveWayOrder[] = {1, 3, 6, 4, 2, 7};

using ShownColumns = std::vector<bool>;

constexpr auto kMinimumWidths = [] {
  std::array<double, std::size(kColumns)> widths{};
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = kColumns[i].minimumWidth;
  return widths;
}();

// The columns a register `width` wide shows: besides the columns, the header's lead and chevron
// cells, the gap after the lead and the 40-point insets.
ShownColumns shownColumns(double width) {
  return ColumnsGivingWay{kMinimumWidths, kGiveWayOrder, kGap, 40 + 7 + kGap + 10 + 40}.shownIn(width);
}

ui::View cell(ui::View content, const Column& c) {
  return content.frame(ui::FrameBounds{.minWidth = c.minimumWidth, .maxWidth = c.width, .alignment = {c.align, ui::VAlign::center}});
}
ui::View cell(ui::View content, double width, ui::HAlign align) {
  return content.frame(ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = {align, ui::VAlign::center}});
}

// A header cell: the title, the sort chevron when it is the current key, and a button to cycle.
ui::View registerHeaderLabel(const Column& c, const std::shared_ptr<Model>& model) {
  const bool current = c.key && model->sortKey.get() == *c.key;
  ui::Views parts{ui::Text(c.title).font(mono(9, ui::FontWeight::semibold)).tracking(1.4).foreground(current ? white() : white(0.32)).fixedSize()};
  if (current)
    parts.push_back(ui::Image(model->sortDirection.get() == Model::SortDirection::descending ? "chevron.down" : "chevron.up")
                        .font(sans(8, ui::FontWeight::bold))
                        .foreground(cyan));
  if (c.align == ui::HAlign::leading) parts.push_back(ui::Spacer(0));
  else parts.insert(parts.begin(), ui::Spacer(0));
  ui::View label = cell(ui::HStack(ui::VAlign::center, 4, std::move(parts)), c);
  if (!c.key) return label;
  const auto key = *c.key;
  return ui::Button(label, [model, key] { model->cycleSort(key); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::string("Sort by ") + c.title);
}

ui::View registerColumnHeader(const std::shared_ptr<Model>& model, const ShownColumns& shown) {
  ui::Views cells{ui::Color_(ui::Color::clear()).frame(7, 1)};
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i]) cells.push_back(registerHeaderLabel(kColumns[i], model));
  cells.push_back(ui::Color_(ui::Color::clear()).frame(10, 1));
  return ui::HStack(ui::VAlign::center, kGap, std::move(cells))
      .padding(ui::EdgeInsets{0, 40, 0, 40})
      .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .minHeight = 22, .maxHeight = 22, .alignment = ui::Alignment::leading()});
}

ui::View registerErrorPill(std::int64_t count) {
  if (count < 1) return ui::Text("0").font(mono(10)).foreground(white(0.35));
  return ui::Text(std::to_string(count) + " ERR")
      .font(mono(9, ui::FontWeight::semibold))
      .tracking(0.6)
      .foreground(errorRed)
      .fixedSize()
      .padding(6, 2)
      .background(errorRed.opacity(0.15), ui::RoundedRectangle(3));
}

ui::View registerRow(const SessionSummary& s, const RegisterInputs& in, const ShownColumns& shown) {
  const std::string& id = s.id();
  const bool hovered = in.hoveredSessionID == id;
  const bool focused = in.focusedSessionID == id;
  const bool highlighted = hovered || focused;
  const bool erroneous = s.errorCount > 0;
  const std::string runtime(TraceRuntimeFilters::title(s.runtime));
  const std::string model = MissionControlSessionPresentation::modelLabel(s);
  // Where the columns give way a device name keeps both ends and a model its start (its end repeats
  // the runtime column); each reads whole on hover.
  ui::Views columns{
      cell(ui::Text(s.deviceName)
               .font(sans(12, ui::FontWeight::medium))
               .foreground(white())
               .lineLimit(1)
               .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
               .help(s.deviceName),
           kColumns[0]),
      cell(ui::Text(runtime).font(mono(10, ui::FontWeight::medium)).foreground(white(0.7)).lineLimit(1).help(runtime), kColumns[1]),
      cell(ui::Text(model).font(mono(11)).foreground(white(0.5)).lineLimit(1).help(model),
           kColumns[2]),
      cell(ui::Text(std::to_string(s.spanCount)).font(mono(11)).foreground(white(0.7)), kColumns[3]),
      cell(ui::Text(MissionControlNumberText::formatTTFT(s.ttft)).font(mono(11)).foreground(white(0.7)), kColumns[4]),
      cell(ui::Text(MissionControlNumberText::formatTTFT(s.e2e)).font(mono(11)).foreground(erroneous ? errorRed : white()),
           kColumns[5]),
      cell(ui::Text(Figures::relativeAge(s.timestamp, in.now)).font(mono(11)).foreground(white(0.45)), kColumns[6]),
      cell(registerErrorPill(s.errorCount), kColumns[7]),
  };
  ui::Views cells;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i]) cells.push_back(std::move(columns[i]));
  cells.push_back(
      cell(ui::Image("chevron.right").font(sans(10, ui::FontWeight::semibold)).foreground(white(highlighted ? 0.6 : 0.25)), 10, ui::HAlign::center));
  ui::View content = ui::HStack(ui::VAlign::center, kGap, std::move(cells))
                         .padding(ui::EdgeInsets{12, 40 + 7 + kGap, 12, 40})
                         .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .minHeight = kRowHeight, .maxHeight = kRowHeight,
                                                .alignment = ui::Alignment::leading()})
                         .background(highlighted ? Zolva::Linear::Color::rowHover : ui::Color::clear());
  auto open = in.open;
  auto setHovered = in.setHovered;
  auto clearHoverIf = in.clearHoverIf;
  ui::View row = ui::Button(content, [open, s] { open(s); })
                     .buttonStyle(ui::PlainButtonStyle{})
                     .onHover([setHovered, clearHoverIf, id](bool inside) {
                       if (inside) setHovered(id);
                       else clearHoverIf(id);
                     })
                     .accessibilityCombine()
                     .accessibilityHint("Open session detail");
  return focused ? row.accessibilityAddTraits("selected") : row;
}

ui::View registerEmptyFilterState(const std::shared_ptr<Model>& model) {
  return ui::VStack(ui::HAlign::center, 14,
                    {ui::Text("NO SESSIONS MATCH FILTER").font(mono(11, ui::FontWeight::semibold)).tracking(1.4).foreground(white(0.55)),
                     ui::Button(ui::Text("Reset filters")
                                    .font(mono(11, ui::FontWeight::medium))
                                    .foreground(cyan)
                                    .padding(14, 7)
                                    .overlay(ui::RoundedRectangle(4).strokeBorder(cyan.opacity(0.4), 1)),
                                [model] { model->reset(); })
                         .buttonStyle(ui::PlainButtonStyle{})
                         .accessibilityLabel("Reset session filters")})
      .padding(0, 40)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View registerEmptyZeroState() {
  return ui::VStack(ui::HAlign::center, 8,
                    {ui::Image("circle.dotted").font(sans(18)).foreground(white(0.3)),
                     ui::Text("NO SESSIONS YET").font(mono(10, ui::FontWeight::semibold)).tracking(1.4).foreground(white(0.45))})
      .padding(0, 40)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View sessionsRegister(const RegisterInputs& in, const ShownColumns& shown) {
  const auto& model = in.model;
  const std::size_t visible = in.rows->size();
  const bool filtered = model->hasActiveFilter();
  ui::View title = ui::HStack(ui::VAlign::firstTextBaseline, 0,
                              {ui::Text("Sessions").font(sans(18, ui::FontWeight::semibold)).foreground(white()),
                               ui::Text(Figures::sessionsCountSubtitle(visible, in.sessions->size(), filtered, in.searchKeyHint))
                                   .font(mono(11))
                                   .foreground(white(0.45))
                                   .lineLimit(1),
                               ui::Spacer()})
                       .padding(ui::EdgeInsets{20, 40, 12, 40});
  ui::View filterBar = ui::View(PulseSessionsFilterBar{model, in.searchFocus, in.searchKeyHint})
                           .fixedSize(false, true)
                           .padding(ui::EdgeInsets{0, 40, 10, 40})
                           // At least 64 points, and room under the bar's two rows before the header.
                           .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .minHeight = 64,
                                                  .alignment = ui::Alignment::topLeading()})
                           // The bar's rows first: a short window takes the room from the list below.
                           .layoutPriority(1);
  ui::View body;
  if (visible > 0) {
    auto rows = in.rows;
    auto inputs = std::make_shared<const RegisterInputs>(in);
    const ui::Rect focused(0, double(in.revealRow) * (kRowHeight + kRowSpacing), 1, kRowHeight);
    body = ui::ScrollView(ui::scrollRevealing(ui::LazyVStack(
                                                  ui::HAlign::leading, kRowSpacing, kRowHeight, visible,
                                                  [inputs](std::size_t i) {
                                                    return std::hash<std::string>()((*inputs->sessions)[(*inputs->rows)[i]].id());
                                                  },
                                                  [inputs, shown](std::size_t i) { return registerRow((*inputs->sessions)[(*inputs->rows)[i]], *inputs, shown); }),
                                              in.scroll, focused, in.revealRequest),
                          ui::ScrollAxes::vertical, true, in.scroll);
  } else {
    // Scrolled like the rows, so a short window takes its room from here, never from the bar.
    body = ui::ScrollView((filtered ? registerEmptyFilterState(model) : registerEmptyZeroState()).padding(ui::EdgeInsets{40, 0, 0, 0}),
                          ui::ScrollAxes::vertical, true);
  }
  return ui::VStack(ui::HAlign::leading, 0, {title, filterBar, registerColumnHeader(model, shown), body})
      .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .clipped();
}

}  // namespace

ui::View sessionsRegister(const RegisterInputs& in) {
  return ui::GeometryReader([in](ui::Size size) { return sessionsRegister(in, shownColumns(size.width)); });
}

}  // namespace skorvel::fleetscreen
