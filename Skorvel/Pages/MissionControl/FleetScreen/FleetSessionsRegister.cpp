// The sessions register: title and count, the filter bar, the sortable column header, and the
// rows (built lazily, only those on show) or an empty state.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextWidth.h"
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
// that no column is cut at the register's edge. Where a device, runtime or model text needs more
// room than is left, the figure columns lend it, down to what their titles and figures take.
struct Column {
  const char* title;
  double width;
  double minimumWidth;
  ui::HAlign align;
  std::optional<Model::SortKey> key;
  double lendsDownTo = minimumWidth;
};

constexpr Column kColumns[] = {
    {"DEVICE", 240, 120, ui::HAlign::leading, std::nullopt},
    {"RUNTIME", 96, 96, ui::HAlign::leading, std::nullopt},
    {"MODEL", 180, 110, ui::HAlign::leading, std::nullopt},
    {"SPANS", 56, 56, ui::HAlign::trailing, Model::SortKey::spans, 48},
    {"TTFT", 70, 70, ui::HAlign::trailing, Model::SortKey::ttft, 56},  // "12345ms"
    {"E2E", 80, 80, ui::HAlign::trailing, Model::SortKey::e2e, 60},    // "123456ms"
    {"AGE", 64, 64, ui::HAlign::trailing, Model::SortKey::age, 44},
    {"ERR", 60, 60, ui::HAlign::trailing, Model::SortKey::errors},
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

// A model label wider than this is cut, and reads whole on hover, rather than pushing the
// other columns out.
constexpr double kModelMostWidth = 360;

// What the sessions' texts want: the widest device name, runtime title and model label.
struct WantedWidths {
  double device = 0, runtime = 0, model = 0;
};

WantedWidths wantedWidths(const std::vector<SessionSummary>& sessions) {
  // The runtime and model fonts are monospaced: the longest text of each is its widest. Device
  // names are measured, the longest few of them: a shorter name is never much wider.
  constexpr std::size_t kDeviceSlack = 4;
  std::size_t longestDevice = 0;
  std::string_view runtime;
  std::string model;
  for (const auto& s : sessions) {
    longestDevice = std::max(longestDevice, s.deviceName.size());
    const std::string_view title = TraceRuntimeFilters::title(s.runtime);
    if (title.size() > runtime.size()) runtime = title;
    std::string label = MissionControlSessionPresentation::modelLabel(s);
    if (label.size() > model.size()) model = std::move(label);
  }
  WantedWidths wanted{0, ui::oneLineTextWidth(runtime, mono(10, ui::FontWeight::medium)), ui::oneLineTextWidth(model, mono(11))};
  std::vector<std::string_view> measured;
  for (const auto& s : sessions) {
    if (s.deviceName.size() + kDeviceSlack < longestDevice || std::ranges::find(measured, s.deviceName) != measured.end()) continue;
    if (measured.size() == 64) break;  // enough to go by
    measured.push_back(s.deviceName);
    wanted.device = std::max(wanted.device, ui::oneLineTextWidth(s.deviceName, sans(12, ui::FontWeight::medium)));
  }
  return wanted;
}

struct RegisterColumns {
  ShownColumns shown;
  std::array<double, std::size(kColumns)> widths{};
};

// The columns a register `width` wide shows, and their widths: besides the columns, the header's
// lead and chevron cells, the gap after the lead and the 40-point insets. What the shown columns
// leave over goes first to the texts that need it, the model's label before the runtime and the
// device name (which, cut in the middle, keeps both ends), then to DEVICE's and MODEL's own widths.
RegisterColumns registerColumns(double width, const WantedWidths& wanted) {
  const ColumnsGivingWay giving{kMinimumWidths, kGiveWayOrder, kGap, 40 + 7 + kGap + 10 + 40};
  RegisterColumns c{giving.shownIn(width), kMinimumWidths};
  double spare = std::max(0.0, width - giving.neededFor(c.shown));
  const double texts[] = {std::min(wanted.device, kColumns[0].width), wanted.runtime, std::min(wanted.model, kModelMostWidth)};
  double missing = -spare;
  for (std::size_t i = 0; i < std::size(texts); ++i)
    if (c.shown[i]) missing += std::max(0.0, texts[i] - c.widths[i]);
  for (std::size_t i = std::size(texts); i < c.widths.size() && missing > 0; ++i) {
    if (!c.shown[i]) continue;
    const double lent = std::min(missing, c.widths[i] - kColumns[i].lendsDownTo);
    c.widths[i] -= lent;
    spare += lent;
    missing -= lent;
  }
  auto widen = [&](std::size_t column, double to) {
    if (!c.shown[column]) return;
    const double by = std::clamp(to - c.widths[column], 0.0, spare);
    c.widths[column] += by;
    spare -= by;
  };
  // The short texts first, so that a long model label cannot take a device name's room.
  widen(1, texts[1]);
  widen(0, texts[0]);
  widen(2, texts[2]);
  widen(0, kColumns[0].width);
  widen(2, kColumns[2].width);
  return c;
}

ui::View cell(ui::View content, double width, ui::HAlign align) {
  return content.frame(ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = {align, ui::VAlign::center}});
}

// A header cell: the title, the sort chevron when it is the current key, and a button to cycle.
ui::View registerHeaderLabel(const Column& c, double width, const std::shared_ptr<Model>& model) {
  const bool current = c.key && model->sortKey.get() == *c.key;
  ui::Views parts{ui::Text(c.title).font(mono(9, ui::FontWeight::semibold)).tracking(1.4).foreground(current ? white() : white(0.32)).fixedSize()};
  if (current)
    parts.push_back(ui::Image(model->sortDirection.get() == Model::SortDirection::descending ? "chevron.down" : "chevron.up")
                        .font(sans(8, ui::FontWeight::bold))
                        .foreground(cyan));
  if (c.align == ui::HAlign::leading) parts.push_back(ui::Spacer(0));
  else parts.insert(parts.begin(), ui::Spacer(0));
  ui::View label = cell(ui::HStack(ui::VAlign::center, 4, std::move(parts)), width, c.align);
  if (!c.key) return label;
  const auto key = *c.key;
  return ui::Button(label, [model, key] { model->cycleSort(key); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::string("Sort by ") + c.title);
}

ui::View registerColumnHeader(const std::shared_ptr<Model>& model, const RegisterColumns& c) {
  ui::Views cells{ui::Color_(ui::Color::clear()).frame(7, 1)};
  for (std::size_t i = 0; i < c.shown.size(); ++i)
    if (c.shown[i]) cells.push_back(registerHeaderLabel(kColumns[i], c.widths[i], model));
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

ui::View registerRow(const SessionSummary& s, const RegisterInputs& in, const RegisterColumns& c) {
  const std::string& id = s.id();
  const bool hovered = in.hoveredSessionID == id;
  const bool focused = in.focusedSessionID == id;
  const bool highlighted = hovered || focused;
  const bool erroneous = s.errorCount > 0;
  const std::string runtime(TraceRuntimeFilters::title(s.runtime));
  const std::string model = MissionControlSessionPresentation::modelLabel(s);
  // Where the columns give way a device name keeps both ends and a model its start (its end repeats
  // the runtime column); each reads whole on hover. A model label is cut only where the register
  // has no room left for it (see registerColumns).
  ui::Views columns{
      cell(ui::Text(s.deviceName)
               .font(sans(12, ui::FontWeight::medium))
               .foreground(white())
               .lineLimit(1)
               .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
               .help(s.deviceName),
           c.widths[0], kColumns[0].align),
      cell(ui::Text(runtime).font(mono(10, ui::FontWeight::medium)).foreground(white(0.7)).lineLimit(1).help(runtime), c.widths[1], kColumns[1].align),
      cell(ui::Text(model).font(mono(11)).foreground(white(0.5)).lineLimit(1).cutsOnPurpose().help(model),
           c.widths[2], kColumns[2].align),
      cell(ui::Text(std::to_string(s.spanCount)).font(mono(11)).foreground(white(0.7)), c.widths[3], kColumns[3].align),
      cell(ui::Text(MissionControlNumberText::formatTTFT(s.ttft)).font(mono(11)).foreground(white(0.7)), c.widths[4], kColumns[4].align),
      cell(ui::Text(MissionControlNumberText::formatTTFT(s.e2e)).font(mono(11)).foreground(erroneous ? errorRed : white()),
           c.widths[5], kColumns[5].align),
      cell(ui::Text(Figures::relativeAge(s.timestamp, in.now)).font(mono(11)).foreground(white(0.45)), c.widths[6], kColumns[6].align),
      cell(registerErrorPill(s.errorCount), c.widths[7], kColumns[7].align),
  };
  ui::Views cells;
  for (std::size_t i = 0; i < c.shown.size(); ++i)
    if (c.shown[i]) cells.push_back(std::move(columns[i]));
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
      .padding(40, 0)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View registerEmptyZeroState() {
  return ui::VStack(ui::HAlign::center, 8,
                    {ui::Image("circle.dotted").font(sans(18)).foreground(white(0.3)),
                     ui::Text("NO SESSIONS YET").font(mono(10, ui::FontWeight::semibold)).tracking(1.4).foreground(white(0.45))})
      .padding(40, 0)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View sessionsRegister(const RegisterInputs& in, const RegisterColumns& columns) {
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
                                                  [inputs, columns](std::size_t i) { return registerRow((*inputs->sessions)[(*inputs->rows)[i]], *inputs, columns); }),
                                              in.scroll, focused, in.revealRequest),
                          ui::ScrollAxes::vertical, true, in.scroll);
  } else {
    // 40 points under the header where the body has the room; a short window takes its room from
    // here, never from the bar: the state moves up under the header, and scrolls where even that
    // is too little.
    const ui::View state = filtered ? registerEmptyFilterState(model) : registerEmptyZeroState();
    body = ui::ViewThatFits({state.padding(ui::EdgeInsets{40, 0, 0, 0})
                                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()}),
                             ui::ScrollView(state.padding(ui::EdgeInsets{8, 0, 8, 0}), ui::ScrollAxes::vertical, true)},
                            ui::ScrollAxes::vertical);
  }
  return ui::VStack(ui::HAlign::leading, 0, {title, filterBar, registerColumnHeader(model, columns), body})
      .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .clipped();
}

// The register renders again on every hover and scroll; its sessions change only when the traces
// do (a new list each time), so their widths are measured once per list. Views render on the main
// thread only.
const WantedWidths& wantedWidthsOf(const std::shared_ptr<const std::vector<SessionSummary>>& sessions) {
  static std::weak_ptr<const std::vector<SessionSummary>> measuredList;
  static const std::vector<SessionSummary>* measuredData = nullptr;
  static WantedWidths measured;
  // The same owner, still alive, and the same list in it (the list may be a member of its owner).
  const bool same = !measuredList.expired() && !measuredList.owner_before(sessions) && !sessions.owner_before(measuredList) &&
                    measuredData == sessions.get();
  if (!same) {
    measured = wantedWidths(*sessions);
    measuredList = sessions;
    measuredData = sessions.get();
  }
  return measured;
}

}  // namespace

ui::View sessionsRegister(const RegisterInputs& in) {
  const WantedWidths wanted = wantedWidthsOf(in.sessions);
  return ui::GeometryReader([in, wanted](ui::Size size) { return sessionsRegister(in, registerColumns(size.width, wanted)); });
}

}  // namespace skorvel::fleetscreen
