#include "Skorvel/Playgrounds/Intelligence/IntelligenceTriageView.h"

#include <algorithm>
#include <memory>

#include "Platform/Foundation/Unicode.h"
#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
namespace pf = platform::foundation;
using ui::HAlign;
using ui::VAlign;
using Triage = IntelligenceTriageView;
using SV = Triage::SidebarView;

std::string_view Triage::id(SV view) {
  switch (view) {
    case SV::all: return "all";
    case SV::active: return "active";
    case SV::monitoring: return "monitoring";
    case SV::critical: return "critical";
    case SV::high: return "high";
    case SV::quality: return "quality";
    case SV::tooling: return "tooling";
    case SV::behavior: return "behavior";
    case SV::feedback: return "feedback";
    case SV::review: break;
  }
  return "review";
}

const std::vector<SV>& Triage::allSidebarViews() {
  static const std::vector<SV> views{SV::all,     SV::active,  SV::monitoring, SV::critical, SV::high,
                                     SV::quality, SV::tooling, SV::behavior,   SV::feedback, SV::review};
  return views;
}

std::optional<SV> Triage::sidebarView(std::string_view raw) {
  for (SV v : allSidebarViews())
    if (id(v) == raw) return v;
  return std::nullopt;
}

std::string_view Triage::label(SV view) {
  switch (view) {
    case SV::all: return "All issues";
    case SV::active: return "Active";
    case SV::monitoring: return "Monitoring";
    case SV::critical: return "Critical";
    case SV::high: return "High";
    case SV::quality: return "Quality";
    case SV::tooling: return "Tooling";
    case SV::behavior: return "Behavior";
    case SV::feedback: return "Feedback";
    case SV::review: break;
  }
  return "Review";
}

std::string_view Triage::systemImage(SV view) {
  switch (view) {
    case SV::all: return "tray.full";
    case SV::active: return "circle.fill";
    case SV::monitoring: return "eye";
    case SV::critical: return "exclamationmark.octagon.fill";
    case SV::high: return "exclamationmark.triangle.fill";
    case SV::quality: return "checkmark.seal";
    case SV::tooling: return "wrench.and.screwdriver";
    case SV::behavior: return "waveform.path.ecg";
    case SV::feedback: return "hand.thumbsdown";
    case SV::review: break;
  }
  return "checklist.checked";
}

bool Triage::matches(const IntelligenceCluster& c, SV view) {
  using Cat = IntelligenceClusterCategory;
  switch (view) {
    case SV::all: return true;
    case SV::active: return c.status == IntelligenceClusterStatus::active;
    case SV::monitoring: return c.status == IntelligenceClusterStatus::monitoring;
    case SV::critical: return c.priorityBand == IntelligencePriorityBand::critical;
    case SV::high: return c.priorityBand == IntelligencePriorityBand::high;
    case SV::quality: return c.category == Cat::quality;
    case SV::tooling: return c.category == Cat::tooling;
    case SV::behavior: return c.category == Cat::behavior;
    case SV::feedback: return c.category == Cat::feedback;
    case SV::review: return c.category == Cat::review;
  }
  return false;
}

bool Triage::passesSearch(const IntelligenceCluster& c, std::string_view query) {
  if (query.empty()) return true;
  const std::string text = pf::lowercased(c.title + " " + c.model.value_or("") + " " + c.environmentID.value_or("") + " " +
                                          c.appID.value_or(""));
  return text.find(pf::lowercased(query)) != std::string::npos;
}

std::vector<const IntelligenceCluster*> Triage::ordered(const std::vector<IntelligenceCluster>& clusters) {
  std::vector<const IntelligenceCluster*> out;
  out.reserve(clusters.size());
  for (const auto& c : clusters) out.push_back(&c);
  std::stable_sort(out.begin(), out.end(), [](const IntelligenceCluster* a, const IntelligenceCluster* b) {
    if (a->priorityBand != b->priorityBand) return int(a->priorityBand) < int(b->priorityBand);
    if (a->priorityScore != b->priorityScore) return a->priorityScore > b->priorityScore;
    return a->lastSeenAt > b->lastSeenAt;
  });
  return out;
}

std::vector<const IntelligenceCluster*> Triage::filteredClusters(const std::vector<IntelligenceCluster>& clusters,
                                                                 SV view, std::string_view query) {
  std::vector<const IntelligenceCluster*> out;
  for (const IntelligenceCluster* c : ordered(clusters))
    if (matches(*c, view) && passesSearch(*c, query)) out.push_back(c);
  return out;
}

std::size_t Triage::countForView(const std::vector<IntelligenceCluster>& clusters, SV view) {
  return std::size_t(std::count_if(clusters.begin(), clusters.end(), [view](const auto& c) { return matches(c, view); }));
}

namespace {

ui::View countBadge(std::size_t count) {
  return ui::Text(std::to_string(count))
      .font(LinearType::monoSm)
      .foreground(LinearPalette::textFaint)
      .padding(6, 2)
      .background(ui::RoundedRectangle(4).fill(ui::Color::white().opacity(0.04)));
}

ui::View workspaceHeader() {
  return ui::HStack(VAlign::center, 8,
                    {ui::Text("Z")
                         .font(ui::Font::system(11, ui::FontWeight::bold))
                         .foreground(LinearPalette::accentHi)
                         .frame(20, 20)
                         .background(ui::RoundedRectangle(4).fill(LinearPalette::accent.opacity(0.18))),
                     ui::Text("Zolva").font(LinearType::bodyEm).foreground(LinearPalette::text), ui::Spacer(),
                     ui::Image("chevron.up.chevron.down").font(ui::Font::system(9, ui::FontWeight::medium)).foreground(LinearPalette::textGhost)})
      .padding(ui::Edges::horizontal(), 14)
      .frame(std::nullopt, 44)
      .overlay(ui::View(LinearDivider{.color = LinearPalette::hairlineMd}), ui::Alignment::bottom());
}

struct ColumnTitle {
  const char* title;
  double width;  // 0: the remaining width
  bool trailing;
};
constexpr ColumnTitle kColumns[] = {{"Status", 90, false}, {"Issue", 0, false}, {"Cluster", 110, false}, {"Model", 150, false},
                                    {"Traces", 60, true},  {"Score", 50, true}, {"Updated", 78, true}};

ui::View listColumnHeader() {
  ui::Views titles;
  for (const auto& c : kColumns) {
    ui::View t = ui::Text(pf::uppercased(c.title))
                     .font(ui::Font::system(10, ui::FontWeight::semibold))
                     .tracking(0.8)
                     .foreground(LinearPalette::textFaint);
    const ui::Alignment a = c.trailing ? ui::Alignment::trailing() : ui::Alignment::leading();
    titles.push_back(c.width > 0 ? t.frame(c.width, std::nullopt, a)
                                 : t.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a}));
  }
  return ui::HStack(VAlign::center, 0, std::move(titles)).padding(18, 8);
}

ui::View emptyState() {
  return ui::VStack(HAlign::center, 8,
                    {ui::Image("tray").font(ui::Font::system(22, ui::FontWeight::light)).foreground(LinearPalette::textGhost),
                     ui::Text("No issues match this view").font(LinearType::body).foreground(LinearPalette::textMuted)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
      .padding(ui::Edge::top, 80);
}

}  // namespace

ui::View Triage::body(State& s, ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  auto st = ctx.state(s);
  const auto& clusters = state.clusters();

  auto sidebarRow = [&](SV view) {
    const bool selected = view == s.selectedView;
    const ui::Color tone = selected ? LinearPalette::text : LinearPalette::textMuted;
    const std::size_t count = countForView(clusters, view);
    ui::Views parts{ui::Image(std::string(systemImage(view))).font(ui::Font::system(11, ui::FontWeight::regular)).foreground(tone).frame(14, std::nullopt),
                    ui::Text(std::string(label(view))).font(LinearType::body).foreground(tone), ui::Spacer(0)};
    if (count >= 1) parts.push_back(ui::Text(std::to_string(count)).font(LinearType::monoSm).foreground(LinearPalette::textFaint));
    ui::View row = ui::HStack(VAlign::center, 8, std::move(parts))
                       .padding(8, 5)
                       .background(ui::RoundedRectangle(5).fill(selected ? ui::Color::white().opacity(0.06) : ui::Color::clear()))
                       .contentShape(ui::RoundedRectangle(5));
    return ui::Button(std::move(row), [st, view] {
             st.update([view](State& v) {
               v.selectedView = view;
               v.detailMode = false;
             });
           })
        .buttonStyle(ui::PlainButtonStyle{})
        .id(id(view));
  };
  auto section = [&](const char* title, std::initializer_list<SV> views) {
    ui::Views items{ui::Text(pf::uppercased(title))
                        .font(ui::Font::system(10, ui::FontWeight::semibold))
                        .tracking(1.2)
                        .foreground(LinearPalette::textFaint)
                        .padding(ui::EdgeInsets{0, 6, 2, 6})};
    for (SV v : views) items.push_back(sidebarRow(v));
    return ui::VStack(HAlign::leading, 4, std::move(items));
  };
  ui::View sidebar = ui::VStack(
      HAlign::leading, 0,
      {workspaceHeader(),
       ui::ScrollView(ui::VStack(HAlign::leading, 18,
                                 {section("Status", {SV::all, SV::active, SV::monitoring}),
                                  section("Priority", {SV::critical, SV::high}),
                                  section("Category", {SV::quality, SV::tooling, SV::behavior, SV::feedback, SV::review})})
                          .padding(12, 16)
                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}),
                      ui::ScrollAxes::vertical, true)});

  const IntelligenceCluster* selected = state.selectedCluster();
  const bool showsDetail = s.detailMode && selected;
  auto back = [st] { st.update([](State& v) { v.detailMode = false; }); };

  ui::Views headerParts;
  std::vector<const IntelligenceCluster*> filtered;
  if (showsDetail) {
    ui::View backLabel = ui::HStack(VAlign::center, 4,
                                    {ui::Image("chevron.left").font(ui::Font::system(10, ui::FontWeight::semibold)),
                                     ui::Text(std::string(label(s.selectedView))).font(LinearType::body)})
                             .foreground(LinearPalette::textMuted);
    headerParts = {ui::Button(backLabel, back).buttonStyle(ui::PlainButtonStyle{}),
                   ui::Text("/").font(LinearType::body).foreground(LinearPalette::textGhost),
                   ui::Text(shortID(selected->id)).font(LinearType::mono).foreground(LinearPalette::text)};
  } else {
    filtered = filteredClusters(clusters, s.selectedView, s.query);
    headerParts = {ui::Text(std::string(label(s.selectedView))).font(LinearType::titleLg).tracking(-0.2).foreground(LinearPalette::text),
                   countBadge(filtered.size())};
  }
  headerParts.push_back(ui::Spacer());
  headerParts.push_back(
      ui::HStack(VAlign::center, 6,
                 {ui::Image("magnifyingglass").font(ui::Font::system(11, ui::FontWeight::regular)).foreground(LinearPalette::textFaint),
                  ui::TextField("Search\u2026", ctx.binding(s, &State::query),
                                {.bordered = false, .placeholderColor = LinearPalette::textFaint})
                      .font(LinearType::body)
                      .foreground(LinearPalette::text)
                      .frame(180, std::nullopt),
                  ui::View(LinearKeyCap{.keys = {std::string(platform::host::commandModifierName()), "K"}})})
          .padding(8, 4)
          .background(ui::RoundedRectangle(5).strokeBorder(LinearPalette::hairlineMd, 1)));
  ui::View centerHeader = ui::HStack(VAlign::center, 10, std::move(headerParts)).padding(ui::Edges::horizontal(), 18).frame(std::nullopt, 52);

  ui::View content;
  if (showsDetail) {
    const auto& summaries = state.issueSummaries();
    std::optional<IntelligenceIssueSummary> summary;
    if (auto it = summaries.find(selected->id); it != summaries.end()) summary = it->second;
    const auto members = state.memberValues(selected->id);
    content = ui::View(IssuesDetailPane{.cluster = *selected, .summary = summary, .members = *members, .onBack = back});
  } else {
    // Lazily built rows outlive this render: they hold their own copy of the list.
    auto rows = std::make_shared<std::vector<IntelligenceCluster>>();
    rows->reserve(filtered.size());
    for (const auto* c : filtered) rows->push_back(*c);
    const std::optional<std::string> selectedID = state.selectedClusterID();
    IntelligenceWorkspaceState* target = &state;
    auto row = [rows, selectedID, target, st](std::size_t i) {
      const IntelligenceCluster& c = (*rows)[i];
      auto tap = [target, st, id = c.id] {
        target->select(id);
        st.update([](State& v) { v.detailMode = true; });
      };
      return ui::VStack(HAlign::leading, 0,
                        {ui::View(IssuesRow{.cluster = c, .isSelected = selectedID && *selectedID == c.id, .onTap = tap}),
                         ui::View(LinearDivider{.color = LinearPalette::hairline})});
    };
    auto key = [rows](std::size_t i) { return std::hash<std::string>()((*rows)[i].id); };
    ui::View list = rows->empty() ? emptyState()
                                  : ui::LazyVStack(HAlign::leading, 0, {ui::ForEach(rows->size(), key, row)});
    content = ui::VStack(HAlign::leading, 0,
                         {listColumnHeader(), ui::View(LinearDivider{.color = LinearPalette::hairline}),
                          ui::ScrollView(list, ui::ScrollAxes::vertical, true)});
  }
  ui::View center = ui::VStack(HAlign::leading, 0,
                               {centerHeader, ui::View(LinearDivider{.color = LinearPalette::hairlineMd}),
                                content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                              .alignment = ui::Alignment::topLeading()})});
  return ui::ZStack({playgroundCanvas(),
                     ui::HStack(VAlign::top, 0,
                                {sidebar.frame(220, std::nullopt).frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::top()}),
                                 ui::View(LinearDivider{.axis = ui::Axis::vertical, .color = LinearPalette::hairlineMd}),
                                 center})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace skorvel::intelligenceplayground
