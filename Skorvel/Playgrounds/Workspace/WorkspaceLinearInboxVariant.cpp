/*
 * Lists the sample workspaces in sections by age, with an inspector beside the list that describes
 * the selected one. The body groups the samples, builds a header and rows for each group, and
 * looks the selected id up again for the inspector. Rows and tabs hold no state: they are drawn
 * from the State passed in, and their handlers change it through the state handle, after which the
 * new values show in the next build. Selection, hover and tab are separate fields, so changing one
 * leaves the others alone.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearInboxVariant.h"

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Workspace/WorkspaceChrome.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceDesignKit.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace P = LinearPalette;
namespace T = LinearType;
using namespace workspace_design;

// Sorts by searching the age text for a unit, not by comparing dates: "12d" goes under "Recently
// created", "3mo" under "This year" and "2yr" under "Earlier". Sections come out in the order of
// the table, and inside a section the workspaces keep their input order. The groups hold copies,
// so the result does not depend on the input vector afterwards.
std::vector<InboxGroup> inboxGroups(const std::vector<WorkspacePreview>& workspaces) {
  const std::pair<const char*, const char*> groups[] = {{"Recently created", "d"}, {"This year", "mo"}, {"Earlier", "yr"}};
  std::vector<InboxGroup> out;
  for (const auto& [day, marker] : groups) {
    InboxGroup group{day, {}};
    // Each group scans the whole list on its own. An age text with none of the markers therefore
    // lands in no section, and one with two markers would land in both.
    for (const auto& w : workspaces)
      if (w.createdAgo.find(marker) != std::string::npos) group.items.push_back(w);
    // Empty groups are dropped here, so no header is shown with a count of 0. The group may be
    // moved from because it is rebuilt on the next turn of the loop.
    if (!group.items.empty()) out.push_back(std::move(group));
  }
  return out;
}

namespace {

using State = WorkspaceLinearInboxVariant::State;
using StateHandle = ui::StateHandle<State>;

// The text is also the id of the tab's button in inboxTabs, so the titles must differ from one
// another.
const char* title(InboxTab tab) {
  switch (tab) {
    case InboxTab::all: return "All";
    case InboxTab::pinned: return "Pinned";
    case InboxTab::archived: return "Archived";
  }
  return "All";
}

std::string countText(InboxTab tab) {
  switch (tab) {
    case InboxTab::all: return std::to_string(WorkspacePreviewData::workspaces().size());
    case InboxTab::pinned: return "1";
    case InboxTab::archived: return "0";
  }
  // Reached only by a value outside the enumerators, and needed because the function must return a
  // string on every path.
  return "0";
}

ui::View dot() { return ui::Text("\u00B7").foreground(P::textGhost); }

ui::View inboxTabs(const State& s, StateHandle st) {
  ui::Views tabs;
  for (InboxTab tab : {InboxTab::all, InboxTab::pinned, InboxTab::archived}) {
    const bool selected = s.filterTab == tab;
    // Selected and unselected tabs have the same layers and differ only in colour, with clear
    // standing in for the fill and the underline. The padding and the 1.5 line are there either
    // way, so a tab keeps its size when the selection moves.
    auto label = ui::HStack(ui::VAlign::center, 5,
                            {ui::Text(title(tab)).font(T::bodyEm).foreground(selected ? P::text : P::textMuted),
                             ui::Text(countText(tab)).font(T::monoSm).monospacedDigit().foreground(P::textFaint)})
                     .padding(10, 5)
                     .background(ui::RoundedRectangle(6).fill(selected ? ui::Color::white().opacity(0.05) : ui::Color::clear()))
                     .overlay(ui::Fill(selected ? P::accent : ui::Color::clear()).frame(std::nullopt, 1.5).padding(ui::Edges::horizontal(), 10),
                              ui::Alignment::bottom());
    // The closure captures the handle and the tab by value, since both the loop variable and this
    // function are gone by the time of a click.
    tabs.push_back(ui::Button(label, [st, tab] { st.update([tab](State& v) { v.filterTab = tab; }); })
                       .buttonStyle(ui::PlainButtonStyle{})
                       .id(title(tab)));
  }
  return ui::HStack(ui::VAlign::center, 4, std::move(tabs));
}

ui::View inboxTopBar(const State& s, StateHandle st) {
  // The spacers on either side of the tabs share the free width, which holds the title at one end
  // and the total at the other.
  return linearTopBar({
      ui::HStack(ui::VAlign::center, 8,
                 {ui::Circle().fill(P::accent).frame(6, 6), ui::Text("Inbox").font(T::title).tracking(-0.2).foreground(P::text),
                  ui::Text("\u00B7 Workspaces").font(T::body).foreground(P::textMuted)}),
      ui::Spacer(),
      inboxTabs(s, st),
      ui::Spacer(),
      ui::HStack(ui::VAlign::center, 6,
                 {ui::Text(std::to_string(WorkspacePreviewData::workspaces().size()) + " total").font(T::monoSm).monospacedDigit().foreground(P::textFaint),
                  ui::View(LinearKeyCap{{platform::host::commandKeyHint("K")}})}),
  });
}

ui::View dayHeader(const std::string& day, std::size_t count) {
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::Fill(P::accent).frame(2, 14), ui::Text(day).font(T::titleLg).tracking(-0.3).foreground(P::text),
                     ui::Text(std::to_string(count) + " workspaces").font(T::microLabel).tracking(1.1).foreground(P::textFaint), ui::Spacer()})
      .padding(ui::EdgeInsets{16, 20, 8, 20});
}

// The three flags are independent: the row of the home workspace can be current without being
// selected, and hover can add to either. Current changes the dot and the badge, selected adds the
// accent strip, and hover shows the arrow.
ui::View inboxRow(const WorkspacePreview& w, bool isSelected, bool isHovered, bool isCurrent) {
  ui::Views nameLine{ui::Text(w.name).font(T::bodyEm).foreground(P::text), ui::View(WorkspaceTierChip{w.tier})};
  if (isCurrent) nameLine.push_back(currentBadge());
  // Both forms of the dot measure 8 by 8, so marks and names line up from row to row.
  auto status = isCurrent ? ui::Circle().fill(P::accent).frame(8, 8).overlay(ui::Circle().strokeBorder(P::accent, 1))
                          : ui::Circle().strokeBorder(P::hairlineHi, 1).frame(8, 8);
  // The arrow is always in the row, in clear when there is no hover, and has a fixed width of 16.
  // Adding it only on hover would shift the age text beside it.
  auto inner = ui::HStack(ui::VAlign::center, 12,
                          {status, ui::View(WorkspaceMark{w.initial, w.avatarTint, 28, 7}),
                           ui::VStack(ui::HAlign::leading, 2,
                                      {ui::HStack(ui::VAlign::center, 6, std::move(nameLine)),
                                       ui::HStack(ui::VAlign::center, 6,
                                                  {ui::Text(hostedAddress(w.slug)).font(T::monoSm).foreground(P::textMuted), dot(),
                                                   ui::Text(std::to_string(w.memberCount) + " members").font(T::meta).foreground(P::textFaint), dot(),
                                                   ui::Text(WorkspaceNumberFormat::compact(w.monthTraces) + " traces / 30d").font(T::meta).foreground(P::textFaint)})}),
                           ui::Spacer(), ui::Text(w.createdAgo + " ago").font(T::monoSm).foreground(P::textFaint),
                           ui::Image("arrow.right").font(ui::Font::system(10, ui::FontWeight::semibold)).foreground(isHovered ? P::text : ui::Color::clear()).frame(16, std::nullopt)})
                   .padding(20, 12);
  ui::Views layers;
  // Equal minimum and maximum widths pin the strip at 2 while its height stretches with the row.
  // As a layer of the stack it lies at the leading edge without pushing the content aside.
  if (isSelected) layers.push_back(ui::Fill(P::accent).frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}));
  layers.push_back(inner);
  // Selected is tested first, so a selected row keeps its stronger fill under the pointer and
  // shows the hover by its arrow alone.
  const ui::Color fill = isSelected ? ui::Color::white().opacity(0.04) : isHovered ? ui::Color::white().opacity(0.02) : ui::Color::clear();
  // The rectangular content shape makes the whole row respond to taps and hover, including the gap
  // at the spacer and rows whose fill is clear.
  return ui::ZStack(ui::Alignment::leading(), std::move(layers)).background(ui::Fill(fill)).contentShape(ui::Rectangle());
}

// The label column is fixed at 110 wide, so the values of all the properties start at the same x.
ui::View propRow(const std::string& label, const std::string& value) {
  return ui::HStack(ui::VAlign::center,
                    {ui::Text(label).font(T::meta).foreground(P::textFaint).frame(110, std::nullopt, ui::Alignment::leading()),
                     ui::Text(value).font(T::bodyEm).monospacedDigit().foreground(P::text), ui::Spacer()})
      .padding(ui::Edges::vertical(), 2);
}

ui::View action(const std::string& label, const std::string& glyph, bool primary) {
  // The foreground is set on the row as a whole, so glyph and label take the same colour.
  auto row = ui::HStack(ui::VAlign::center, 6,
                        {ui::Image(glyph).font(ui::Font::system(11, primary ? ui::FontWeight::bold : ui::FontWeight::medium)),
                         ui::Text(label).font(T::bodyEm), ui::Spacer()})
                 .foreground(primary ? ui::Color::white() : P::text)
                 .padding(12, 8);
  if (primary) return row.background(ui::RoundedRectangle(6).fill(P::accent));
  return row.overlay(ui::RoundedRectangle(6).strokeBorder(P::hairlineMd, 1));
}

ui::View inboxInspector(const WorkspacePreview& current) {
  auto hero = ui::VStack(ui::HAlign::leading, 10,
                         {ui::HStack(ui::VAlign::center, 10,
                                     {ui::View(WorkspaceMark{current.initial, current.avatarTint, 44, 10}),
                                      ui::VStack(ui::HAlign::leading, 2,
                                                 {ui::Text(current.name).font(T::titleLg).tracking(-0.3).foreground(P::text),
                                                  ui::Text(hostedAddress(current.slug)).font(T::mono).foreground(P::textMuted)})}),
                          ui::HStack(ui::VAlign::center, 6,
                                     {ui::View(WorkspaceTierChip{current.tier}),
                                      ui::Text("Created " + current.createdAgo + " ago").font(T::meta).foreground(P::textFaint)})});
  // Traces are written out in full with grouping here, while the row in the list shows the compact
  // form of the same count.
  auto properties = ui::VStack(ui::HAlign::leading, 6,
                               {propRow("Members", std::to_string(current.memberCount)),
                                propRow("Projects", std::to_string(current.projectCount)),
                                propRow("Traces \u00B7 30d", WorkspaceNumberFormat::grouped(current.monthTraces)),
                                propRow("MAUs", WorkspaceNumberFormat::grouped(current.mauUsed)),
                                propRow("Plan", std::string(rawValue(current.tier))), propRow("Role", "Owner")});
  // Only the wording of the first action depends on the workspace: the home one offers to stay,
  // any other to enter.
  auto actions = ui::VStack(ui::HAlign::center, 6,
                            {action(current.id == homeWorkspaceID ? "Stay in workspace" : "Enter workspace", "arrow.right", true),
                             action("Workspace settings", "gearshape", false), action("Pin to top", "pin", false)});
  return ui::VStack(ui::HAlign::leading, 16,
                    {hero, ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}), properties,
                     ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}), actions})
      .padding(16);
}

}  // namespace

ui::View WorkspaceLinearInboxVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto& all = WorkspacePreviewData::workspaces();
  // An id that matches no sample falls back to the first one for the inspector. The rows compare
  // with the stored id itself, so in that case none of them is highlighted.
  const WorkspacePreview& current = workspaceOrHome(s.selectedID);
  ui::Views sections;
  for (const InboxGroup& group : inboxGroups(all)) {
    ui::Views rows{dayHeader(group.day, group.items.size())};
    for (const auto& w : group.items) {
      // The row's workspace belongs to the temporary groups, which end with this loop, so the
      // handlers must hold a copy of the id.
      const std::string id = w.id;
      rows.push_back(inboxRow(w, s.selectedID == w.id, s.hoveredID && *s.hoveredID == w.id, w.id == homeWorkspaceID)
                         .onTapGesture([st, id] { st.update([id](State& v) { v.selectedID = id; }); })
                         .onHover([st, id](bool inside) {
                           st.update([id, inside](State& v) { v.hoveredID = hoverChange(v.hoveredID, id, inside); });
                         })
                         .id(w.id));
      // The prefix keeps the id of the rule apart from that of its row, which is a sibling in the
      // same stack.
      rows.push_back(ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}).id("rule-" + w.id));
    }
    sections.push_back(ui::VStack(ui::HAlign::center, 0, std::move(rows)).id(group.day));
  }
  sections.push_back(ui::Spacer(24));
  // The list may grow without limit while the inspector stays 360 wide, so a wider window gives
  // its extra width to the list. Each sits in its own scroll view and scrolls separately.
  auto list = ui::ScrollView(ui::VStack(ui::HAlign::leading, 0, std::move(sections)), ui::ScrollAxes::vertical, false)
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity});
  auto inspector = ui::ScrollView(inboxInspector(current), ui::ScrollAxes::vertical, false).frame(360, std::nullopt);
  return designFrame(ui::ZStack(ui::Alignment::center(),
                                {ui::View(WorkspaceOLEDCanvas{}),
                                 ui::VStack(ui::HAlign::center, 0,
                                            {inboxTopBar(s, st), ui::View(LinearDivider{ui::Axis::horizontal, P::hairlineMd}),
                                             ui::HStack(ui::VAlign::center, 0,
                                                        {list, ui::View(LinearDivider{ui::Axis::vertical, P::hairlineMd}), inspector})})}));
}

}  // namespace skorvel
