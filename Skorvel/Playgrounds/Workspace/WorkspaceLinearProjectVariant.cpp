/*
 * Draws one workspace as a project-style page between a rail of all workspaces and an activity
 * feed. The single piece of state is the selected id: a tap on a rail row or the O key writes it,
 * and body then resolves it to a workspace and rebuilds the top bar, header, property card and
 * member row from that. The rail and the key both follow the order of
 * WorkspacePreviewData::workspaces(), so stepping with O moves down the rail as drawn. The feed
 * takes no workspace and stays the same whichever one is picked. The functions outside the
 * anonymous namespace hold the plain logic, free of any view.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearProjectVariant.h"

#include <algorithm>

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

namespace {

// Matched by position to the rows of projectProperties: the first icon belongs to "Tier", the last
// to "Your role". Adding, removing or moving a property means doing the same here, because
// propertiesGrid indexes this array without a bounds check.
constexpr const char* kIcons[] = {"shield.lefthalf.filled", "person.2.fill", "folder.fill", "bolt.fill",
                                  "gauge.with.dots.needle.50percent", "person.3.fill", "clock.fill", "crown.fill"};
// Used both as the cap on drawn avatars and as the number projectOverflowChip subtracts, so the
// "+N" stays in step with the row when it changes.
constexpr std::size_t kShownMembers = 10;
constexpr std::size_t kShownActivity = 8;

}  // namespace

// The order of the rows is the order on the card and has to agree with kIcons.
std::vector<std::pair<std::string, std::string>> projectProperties(const WorkspacePreview& w) {
  // The MAU row mixes two formats on purpose of width: the used count is written in full with
  // grouping, the limit in the compact form. The role is a constant and does not depend on w.
  return {{"Tier", std::string(rawValue(w.tier))},
          {"Members", std::to_string(w.memberCount)},
          {"Projects", std::to_string(w.projectCount)},
          {"Traces \u00B7 30d", WorkspaceNumberFormat::grouped(w.monthTraces)},
          {"Trace limit", WorkspaceNumberFormat::grouped(w.monthTraceLimit)},
          {"MAUs", WorkspaceNumberFormat::grouped(w.mauUsed) + " / " + WorkspaceNumberFormat::compact(w.mauLimit)},
          {"Created", w.createdAgo + " ago"},
          {"Your role", "Owner"}};
}

// With 24 members the chip reads "+14"; with 7 the difference is -3 and max lifts it to "+0".
std::string projectOverflowChip(std::int64_t memberCount) {
  // Casting kShownMembers keeps the subtraction signed, so a small count gives a plain negative
  // number for max to clamp.
  return "+" + std::to_string(std::max<std::int64_t>(memberCount - std::int64_t(kShownMembers), 0));
}

namespace {

using State = WorkspaceLinearProjectVariant::State;

// The separator between two pieces of inline text, in the faintest text colour used here.
ui::View dot() { return ui::Text("\u00B7").foreground(P::textGhost); }

ui::View sectionLabel(const char* text) { return ui::Text(text).font(T::microLabel).tracking(1.2).foreground(P::textFaint); }

// The hint's key does what it says: O picks the next workspace.
ui::View switchKey(ui::StateHandle<State> st) {
  // The button exists only to carry the shortcut: it has no size, is fully transparent and is
  // hidden from accessibility, yet must stay in the view tree for the key to work. The empty
  // modifier set means a bare O.
  return ui::Button("", [st] {
           // The selection is read when the key is pressed, not when the view was built, so
           // repeated presses keep advancing. If the handle yields no state, the press does
           // nothing.
           if (const State* now = st.get()) st.update([next = nextWorkspaceID(now->selectedID)](State& v) { v.selectedID = next; });
         })
      .keyboardShortcut(ui::KeyEquivalent('o'), ui::EventModifiers::none)
      .buttonStyle(ui::PlainButtonStyle{})
      .frame(0, 0)
      .opacity(0)
      .accessibilityHidden();
}

// The "O" key cap here is only a drawing. The working shortcut is the one in switchKey, so a
// change of key has to be made in both places.
ui::View projectTopBar(const WorkspacePreview& current) {
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::Image("rectangle.stack.fill").font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(P::accent),
                     ui::Text("Workspace").font(T::bodyEm).foreground(P::text),
                     ui::Image("chevron.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(P::textGhost),
                     ui::Text(current.name).font(T::bodyEm).foreground(P::textMuted), ui::Spacer(),
                     ui::HStack(ui::VAlign::center, 6,
                                {ui::Text("Press").font(T::meta).foreground(P::textFaint), ui::View(LinearKeyCap{{"O"}}),
                                 ui::Text("to switch").font(T::meta).foreground(P::textFaint)})})
      .padding(ui::Edges::horizontal(), 20)
      .frame(std::nullopt, 44);
}

// Selection shows in two ways, a faint fill and an accent bar on the leading edge. The tap handler
// is not attached here but by leftRail, which knows the state handle.
ui::View railRow(const WorkspacePreview& w, bool selected) {
  ui::Views parts{ui::View(WorkspaceMark{w.initial, w.avatarTint, 22, 5}),
                  ui::VStack(ui::HAlign::leading, 0,
                             {ui::Text(w.name).font(T::bodyEm).foreground(P::text).lineLimit(1),
                              ui::Text(std::string(rawValue(w.tier))).font(T::monoMicro).foreground(P::textFaint)}),
                  ui::Spacer()};
  // The dot marks the home workspace and is independent of the selection, so one row can carry
  // both signs.
  if (w.id == homeWorkspaceID) parts.push_back(ui::Circle().fill(P::accent).frame(5, 5));
  ui::View row = ui::HStack(ui::VAlign::center, 8, std::move(parts))
                     .padding(8, 6)
                     .background(ui::RoundedRectangle(6).fill(selected ? ui::Color::white().opacity(0.05) : ui::Color::clear()));
  // The trailing Spacer pushes the 2-point bar to the leading edge, and the unbounded height lets
  // it span the row. As an overlay it takes no room, so selecting a row does not shift its text.
  if (selected)
    row = row.overlay(ui::HStack({ui::Fill(P::accent).frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}), ui::Spacer()}));
  // Makes the full rectangle the tap target, including the empty stretch beside the name and the
  // clear background of an unselected row.
  return row.contentShape(ui::Rectangle());
}

// Builds one row per workspace in list order. Highlighting compares the raw selected id, while the
// rest of the page uses the workspace body resolved from it.
ui::View leftRail(const State& s, ui::StateHandle<State> st) {
  const auto& all = WorkspacePreviewData::workspaces();
  ui::Views rows;
  for (const auto& w : all) {
    // The tap closure outlives this loop, so it captures its own copy of the id.
    const std::string id = w.id;
    // The workspace id also serves as the row's identity, so it has to be unique within the list.
    rows.push_back(railRow(w, s.selectedID == w.id)
                       .onTapGesture([st, id] { st.update([id](State& v) { v.selectedID = id; }); })
                       .id(w.id));
  }
  return ui::VStack(ui::HAlign::leading, 0,
                    {ui::HStack({sectionLabel("ALL WORKSPACES"), ui::Spacer(),
                                 ui::Text(std::to_string(all.size())).font(T::monoSm).monospacedDigit().foreground(P::textGhost)})
                         .padding(ui::EdgeInsets{16, 16, 6, 16}),
                     ui::ScrollView(ui::VStack(ui::HAlign::center, 1, std::move(rows)).padding(ui::Edges::horizontal(), 8),
                                    ui::ScrollAxes::vertical, false),
                     ui::Spacer(0),
                     ui::HStack(ui::VAlign::center, 6,
                                {ui::Image("plus").font(ui::Font::system(11, ui::FontWeight::semibold)), ui::Text("New workspace").font(T::bodyEm)})
                         .foreground(P::textMuted)
                         .padding(16, 12)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                         .overlay(ui::View(LinearDivider{ui::Axis::horizontal, P::hairlineMd}), ui::Alignment::top())});
}

// The pill's wording depends on whether the picked workspace is the home one, not on whether it is
// selected: the home workspace reads "Currently active", the others "Enter workspace".
ui::View centerHeader(const WorkspacePreview& current) {
  auto pill = ui::HStack(ui::VAlign::center, 6,
                         {ui::Text(current.id == homeWorkspaceID ? "Currently active" : "Enter workspace").font(T::bodyEm).foreground(ui::Color::white()),
                          ui::Image("arrow.right").font(ui::Font::system(10, ui::FontWeight::bold)).foreground(ui::Color::white())})
                  .padding(14, 8)
                  .background(ui::RoundedRectangle(6).fill(P::accent));
  return ui::VStack(ui::HAlign::leading, 12,
                    {ui::HStack(ui::VAlign::center, 6,
                                {ui::Image("circle.fill").font(ui::Font::system(6)).foreground(P::accent),
                                 ui::Text("ACTIVE").font(T::microLabel).tracking(1.2).foreground(P::accentHi), dot(),
                                 ui::Text("Workspace").font(T::meta).foreground(P::textMuted)}),
                     ui::HStack(ui::VAlign::center, 16,
                                {ui::View(WorkspaceMark{current.initial, current.avatarTint, 64, 14}),
                                 ui::VStack(ui::HAlign::leading, 4,
                                            {ui::Text(current.name).font(ui::Font::system(32, ui::FontWeight::semibold)).tracking(-0.5).foreground(P::text),
                                             ui::HStack(ui::VAlign::center, 6,
                                                        {ui::Text(hostedAddress(current.slug)).font(T::mono).foreground(P::textMuted), dot(),
                                                         ui::Text("Created " + current.createdAgo + " ago").font(T::meta).foreground(P::textFaint)})}),
                                 ui::Spacer(), pill})});
}

// Turns the label and value pairs into rows; the fixed 16-point icon and 140-point label columns
// make the values line up from row to row.
ui::View propertiesGrid(const WorkspacePreview& current) {
  ui::Views rows;
  const auto properties = projectProperties(current);
  for (std::size_t i = 0; i < properties.size(); ++i) {
    // A divider goes before each row except the first, so eight properties get seven dividers and
    // none touches the card's border.
    if (i > 0) rows.push_back(ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}));
    // The loop runs to properties.size(), so kIcons needs at least as many entries as there are
    // properties.
    rows.push_back(ui::HStack(ui::VAlign::center, 10,
                              {ui::Image(kIcons[i]).font(ui::Font::system(11, ui::FontWeight::medium)).foreground(P::textMuted).frame(16, std::nullopt),
                               ui::Text(properties[i].first).font(T::body).foreground(P::textMuted).frame(140, std::nullopt, ui::Alignment::leading()),
                               ui::Text(properties[i].second).font(T::bodyEm).monospacedDigit().foreground(P::text), ui::Spacer()})
                       .padding(16, 11));
  }
  // One shape serves the fill and the border, which keeps their corners identical.
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::leading, 12,
                    {sectionLabel("PROPERTIES"), ui::VStack(ui::HAlign::center, 0, std::move(rows))
                                                     .background(shape.fill(ui::Color::white().opacity(0.018)))
                                                     .overlay(shape.strokeBorder(P::hairlineMd, 1))});
}

// The faces come from the shared member list and do not vary with the workspace; only the total
// and the "+N" chip come from current.
ui::View membersBlock(const WorkspacePreview& current) {
  const auto& members = WorkspacePreviewData::members();
  ui::Views avatars;
  // Stops at the end of the list or at ten, whichever comes first. The black ring around each
  // avatar separates it from the neighbour it overlaps.
  for (std::size_t i = 0; i < members.size() && i < kShownMembers; ++i)
    avatars.push_back(ui::View(WorkspaceAvatar{members[i].name, members[i].avatarTint, 32})
                          .overlay(ui::Circle().strokeBorder(ui::Color::black(), 2))
                          .id(members[i].id));
  // The leading padding is applied after the circle, so it lies outside it. Against the row's
  // spacing of -8 it leaves the chip 2 points clear of the last avatar instead of overlapping it.
  avatars.push_back(ui::Text(projectOverflowChip(current.memberCount))
                        .font(T::monoSm)
                        .monospacedDigit()
                        .foreground(P::textMuted)
                        .frame(32, 32)
                        .background(ui::Circle().fill(ui::Color::white().opacity(0.05)))
                        .overlay(ui::Circle().strokeBorder(ui::Color::black(), 2))
                        .padding(ui::Edge::leading, 10));
  // The negative spacing makes the avatars overlap: ten of 32 points take 10 * 32 - 9 * 8 = 248
  // points.
  return ui::VStack(ui::HAlign::leading, 12,
                    {ui::HStack(ui::VAlign::center,
                                {sectionLabel("MEMBERS"), ui::Text(std::to_string(current.memberCount) + " total").font(T::meta).foreground(P::textGhost),
                                 ui::Spacer(), ui::Text("View all \u2192").font(T::meta).foreground(P::textMuted)}),
                     ui::HStack(ui::VAlign::center, -8, std::move(avatars))});
}

// Actor, verb and object are runs of one text, not three views, so the sentence wraps as a whole
// and the two-line limit applies to all of it.
ui::View activityRow(const WorkspaceActivityPreview& a) {
  ui::Views lines{ui::Text(std::vector<ui::TextRun>{{.text = a.actor, .color = P::text, .weight = {}, .font = T::bodyEm},
                                                     {.text = " " + a.verb + " ", .color = P::textMuted, .weight = {}, .font = T::body},
                                                     {.text = a.object, .color = P::text, .weight = {}, .font = T::bodyEm}})
                      .lineLimit(2)};
  // Entries without a context get no line at all, so their timestamp moves up rather than leaving
  // a gap.
  if (a.context) lines.push_back(ui::Text(*a.context).font(T::meta).foreground(P::textFaint));
  lines.push_back(ui::Text(a.day + " \u00B7 " + a.timestamp).font(T::monoMicro).foreground(P::textGhost));
  return ui::HStack(ui::VAlign::top, 10, {ui::View(WorkspaceAvatar{a.actor, a.actorTint, 22}), ui::VStack(ui::HAlign::leading, 2, std::move(lines))})
      .padding(8, 8);
}

// Shows the first eight entries in the order the data gives them; nothing is sorted here.
ui::View rightActivity() {
  const auto& activity = WorkspacePreviewData::activity();
  ui::Views rows;
  for (std::size_t i = 0; i < activity.size() && i < kShownActivity; ++i) rows.push_back(activityRow(activity[i]).id(activity[i].id));
  return ui::VStack(ui::HAlign::leading, 0,
                    {ui::HStack(ui::VAlign::center, {sectionLabel("ACTIVITY"), ui::Spacer(), ui::Text("Live").font(T::monoSm).foreground(P::success),
                                                     ui::Circle().fill(P::success).frame(5, 5)})
                         .padding(ui::EdgeInsets{16, 16, 8, 16}),
                     ui::ScrollView(ui::VStack(ui::HAlign::leading, 0, std::move(rows)).padding(ui::Edges::horizontal(), 8),
                                    ui::ScrollAxes::vertical, false)});
}

}  // namespace

std::string nextWorkspaceID(const std::string& selectedID) {
  const auto& all = WorkspacePreviewData::workspaces();
  // Guards the calls to front() below; with no workspaces the selection stays as it was.
  if (all.empty()) return selectedID;
  auto at = std::find_if(all.begin(), all.end(), [&](const auto& w) { return w.id == selectedID; });
  // The order of the two tests matters: the increment runs only once the id is known to be found,
  // since end() must not be advanced. For ids a, b, c: b gives c, c wraps to a, and an unknown id
  // gives a. A lone workspace gives itself.
  if (at == all.end() || ++at == all.end()) return all.front().id;
  return at->id;
}

// The side columns have fixed widths of 280 and 320 points, and the centre takes what remains.
ui::View WorkspaceLinearProjectVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  // Resolved once, so the top bar, header, properties and members cannot disagree about which
  // workspace is shown.
  const WorkspacePreview& current = workspaceOrHome(s.selectedID);
  // The page scrolls on its own, apart from the rail and the feed, which have scroll views of
  // their own.
  auto centre = ui::ScrollView(ui::VStack(ui::HAlign::leading, 24, {centerHeader(current), propertiesGrid(current), membersBlock(current)}).padding(32),
                               ui::ScrollAxes::vertical, false)
                    .frame(ui::FrameBounds{.maxWidth = ui::infinity});
  // The canvas comes first in the stack and so lies behind the rest. switchKey joins the stack
  // just to be present in the tree; it draws nothing.
  return designFrame(ui::ZStack(ui::Alignment::center(),
                                {ui::View(WorkspaceOLEDCanvas{}), switchKey(st),
                                 ui::VStack(ui::HAlign::center, 0,
                                            {projectTopBar(current), ui::View(LinearDivider{ui::Axis::horizontal, P::hairlineMd}),
                                             ui::HStack(ui::VAlign::center, 0,
                                                        {leftRail(s, st).frame(280, std::nullopt), ui::View(LinearDivider{ui::Axis::vertical, P::hairlineMd}),
                                                         centre, ui::View(LinearDivider{ui::Axis::vertical, P::hairlineMd}),
                                                         rightActivity().frame(320, std::nullopt)})})}));
}

}  // namespace skorvel
