#include "Skorvel/Pages/Evals/LinearWorkspaceSidebar.h"

#include <cstddef>
#include <optional>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/EvalLinearVisual.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using Tone = LinearWorkspaceSidebar::TrailingKind::Tone;
using Trailing = LinearWorkspaceSidebar::TrailingKind;

namespace {

constexpr double kRowHeight = 30;
const ui::Animation kHoverEase = ui::Animation::easeOut(0.12);

struct NavRow {
  const char* id;
  const char* label;
  const char* symbol;
  Trailing trailing;
};

// The badges are fixed texts, not counts of the snapshot.
const NavRow kPrimaryRows[] = {
    {"inbox", "Inbox", "tray", Trailing::badge("3", Tone::danger)},
    {"myruns", "My runs", "person.text.rectangle", Trailing::none()},
    {"active", "Active runs", "bolt.circle", Trailing::none()},
};
const NavRow kEvalsRows[] = {
    {"triage", "Triage", "tray.and.arrow.down", Trailing::badge("3", Tone::danger)},
    {"active", "Active", "bolt.circle", Trailing::badge("4", Tone::neutral)},
    {"backlog", "Backlog", "circle.dashed", Trailing::none()},
    {"done", "Done", "checkmark.circle", Trailing::none()},
};
const NavRow kViewRows[] = {
    {"v-status", "By status", "rectangle.split.3x1", Trailing::none()},
    {"v-eval", "By evaluator", "list.bullet.indent", Trailing::none()},
    {"v-fail", "Failures only", "exclamationmark.octagon", Trailing::none()},
    {"v-drift", "Drift watch", "waveform.path.ecg", Trailing::none()},
};

template <std::size_t N>
ui::Views navRows(const LinearWorkspaceSidebar& rail, const NavRow (&table)[N]) {
  ui::Views rows;
  for (const NavRow& r : table) rows.push_back(rail.sidebarRow(r.id, r.label, r.symbol, r.trailing));
  return rows;
}

std::string_view statusWord(EvalLinearStatus status) {
  switch (status) {
    case EvalLinearStatus::passed: return "passed";
    case EvalLinearStatus::failed: return "failed";
    case EvalLinearStatus::queued: return "queued";
    case EvalLinearStatus::running: return "running";
  }
  return "queued";
}

// Takes part in layout and draws nothing, also on a selected row.
ui::View leadingBar() { return ui::Rectangle().fill(ui::Color::clear()).frame(2, 14).padding(ui::EdgeInsets{0, -8, 0, 0}); }

// The row's height, rounded backdrop, hover tracking and tap, shared by both kinds of row.
template <class State>
ui::View rowSurface(ui::View content, bool isSelected, State& s, ui::Context& ctx, std::function<void()> onTap) {
  auto st = ctx.state(s);
  const ui::Color fill =
      isSelected ? ui::Color::white(1, 0.045) : s.hovered ? ui::Color::white(1, 0.025) : ui::Color::clear();
  auto motion = ctx.env().reduceMotion ? std::nullopt : std::optional(kHoverEase);
  return content.padding(8, 0)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = kRowHeight, .maxHeight = kRowHeight})
      .background(ui::RoundedRectangle(5).fill(fill))
      .animation(motion, ui::AnyValue(s.hovered))
      .contentShape(ui::Rectangle())
      .onHover([st](bool inside) {
        if (const State* cur = st.get(); cur && cur->hovered == inside) return;
        st.update([inside](State& v) { v.hovered = inside; });
      })
      .onTapGesture([tap = std::move(onTap)] { if (tap) tap(); });
}

}  // namespace

ui::View LinearWorkspaceSidebar::SidebarSection::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::View add = ui::Image("plus")
                     .font(ui::Font::system(9, ui::FontWeight::semibold))
                     .foreground(LinearPalette::textGhost)
                     .frame(14, 14)
                     .overlay(ui::RoundedRectangle(3).strokeBorder(LinearPalette::hairlineMd, 1))
                     .accessibilityLabel("Add to " + platform::foundation::lowercased(eyebrow))
                     .transition(ui::Transition::opacity());
  ui::View header =
      ui::HStack(VAlign::center, 4,
                 {ui::Text(eyebrow).font(LinearType::eyebrow).tracking(1).foreground(LinearPalette::textFaint), ui::Spacer(),
                  ui::If(s.headerHovered, add, ui::EmptyView())})
          .padding(ui::EdgeInsets{0, 8, 2, 8})
          .contentShape(ui::Rectangle())
          .animation(kHoverEase, ui::AnyValue(s.headerHovered))
          .onHover([st](bool inside) {
            if (const State* cur = st.get(); cur && cur->headerHovered == inside) return;
            st.update([inside](State& v) { v.headerHovered = inside; });
          })
          // A fade that moves nothing: the glyph fades in and out also under reduce motion.
          .reduceMotion(false);
  return ui::VStack(HAlign::leading, 4, {header, ui::VStack(HAlign::center, 1, content)});
}

ui::View LinearWorkspaceSidebar::SidebarRow::body(State& s, ui::Context& ctx) const {
  const ui::Color tone = isSelected ? LinearPalette::text : LinearPalette::textMuted;
  ui::View content = ui::HStack(VAlign::center, 9,
                                {leadingBar(),
                                 ui::Image(systemIcon).font(ui::Font::system(12)).foreground(tone).frame(14, std::nullopt),
                                 ui::Text(label).font(LinearType::body).foreground(tone).lineLimit(1), ui::Spacer(0),
                                 trailingBuilder ? trailingBuilder() : ui::EmptyView()});
  ui::View row = rowSurface(std::move(content), isSelected, s, ctx, onTap).accessibilityLabel(label);
  return isSelected ? row.accessibilityAddTraits("selected") : row;
}

ui::View LinearWorkspaceSidebar::EvalSetRow::body(State& s, ui::Context& ctx) const {
  const std::string runs = std::to_string(set.runs);
  ui::View content = ui::HStack(
      VAlign::center, 9,
      {leadingBar(), ui::View(LinearStatusIcon{set.status, 12}),
       // A name longer than the rail keeps to its line; the row's label reads it whole.
       ui::Text(set.name)
           .font(LinearType::body)
           .foreground(isSelected ? LinearPalette::text : LinearPalette::textMuted)
           .lineLimit(1)
           .cutsOnPurpose(),
       ui::Spacer(0), ui::Text(runs).font(LinearType::monoSm).monospacedDigit().foreground(LinearPalette::textFaint)});
  ui::View row = rowSurface(std::move(content), isSelected, s, ctx, onTap)
                     .accessibilityCombine()
                     .accessibilityLabel(set.name + ", " + std::string(statusWord(set.status)) + ", " + runs + " runs")
                     .accessibilityHint("Select eval set")
                     .accessibilityAddTraits("button");
  return isSelected ? row.accessibilityAddTraits("selected") : row;
}

ui::View LinearWorkspaceSidebar::sidebarTrailing(const TrailingKind& trailing) {
  switch (trailing.kind) {
    case TrailingKind::Case::badge: {
      const bool danger = trailing.tone == Tone::danger;
      return ui::Text(trailing.text)
          .font(LinearType::monoMicro)
          .monospacedDigit()
          .foreground(danger ? EvalLinearVisual::danger : LinearPalette::textMuted)
          .padding(5, 1)
          .background(ui::Capsule().fill(danger ? EvalLinearVisual::danger.opacity(0.2) : ui::Color::white(1, 0.06)));
    }
    case TrailingKind::Case::count:
      return ui::Text(std::to_string(trailing.number))
          .font(LinearType::monoMicro)
          .monospacedDigit()
          .foreground(LinearPalette::textFaint);
    case TrailingKind::Case::dot: return ui::Circle().fill(trailing.color).frame(6, 6);
    case TrailingKind::Case::none: return ui::EmptyView();
  }
  return ui::EmptyView();
}

ui::View LinearWorkspaceSidebar::sidebarRow(std::string id, std::string label, std::string systemIcon,
                                            TrailingKind trailing) const {
  const bool selected = selectedNav() == id;
  return ui::View(SidebarRow{.isSelected = selected,
                             .label = std::move(label),
                             .systemIcon = std::move(systemIcon),
                             .trailing = trailing,
                             .trailingBuilder = [trailing] { return sidebarTrailing(trailing); },
                             .onTap = [nav = selectedNav, id] { nav.set(id); }});
}

ui::View LinearWorkspaceSidebar::evalSetRow(const EvalLinearWorkspaceState::EvalSetRow& set) const {
  const bool selected = snapshot->selectedSetID && *snapshot->selectedSetID == set.id;
  return ui::View(EvalSetRow{.set = set, .isSelected = selected, .onTap = [select = actions.selectSet, id = set.id] {
                               if (select) select(id);
                             }});
}

ui::View LinearWorkspaceSidebar::section(std::string eyebrow, ui::Views content) const {
  return ui::View(SidebarSection{std::move(eyebrow), std::move(content)});
}

ui::View LinearWorkspaceSidebar::primaryNav() const { return ui::VStack(HAlign::center, 1, navRows(*this, kPrimaryRows)); }

ui::View LinearWorkspaceSidebar::body(ui::Context&) const {
  ui::Views sets;
  for (const auto& set : snapshot->evalSets) sets.push_back(evalSetRow(set).id(set.id));
  ui::View column = ui::VStack(HAlign::leading, 16,
                               {primaryNav(), section("EVALS", navRows(*this, kEvalsRows)), section("EVAL SETS", std::move(sets)),
                                section("VIEWS", navRows(*this, kViewRows)), ui::Color_(ui::Color::clear()).frame(std::nullopt, 12)})
                        .padding(ui::EdgeInsets{10, 8, 0, 8});
  return ui::VStack(HAlign::center, 0, {ui::ScrollView(column, ui::ScrollAxes::vertical, false)})
      .frame(width, std::nullopt)
      .frame(ui::FrameBounds{.maxHeight = ui::infinity})
      .background(ui::Rectangle().fill(EvalLinearVisual::panelHi));
}

}  // namespace skorvel
