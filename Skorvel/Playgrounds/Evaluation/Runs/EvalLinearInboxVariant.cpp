#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInboxVariant.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

ui::Color inboxRowDot(InboxTone tone) {
  switch (tone) {
    case InboxTone::success: return LP::success;
    case InboxTone::danger: return LP::danger;
    case InboxTone::warning: return LP::warning;
    case InboxTone::info: return LP::info;
    case InboxTone::neutral: return LP::textMuted;
  }
  return LP::textMuted;
}

struct InboxFilterPills {
  ui::Binding<InboxFilter> selected;

  ui::View pill(InboxFilter filter) const {
    const bool isSelected = selected && rawValue(selected()) == rawValue(filter);
    auto shape = ui::RoundedRectangle(6);
    auto label = ui::Text(std::string(displayText(filter)))
                     .font(LT::metaEm)
                     .foreground(isSelected ? LP::text : LP::textMuted)
                     .padding(10, 4)
                     .background(shape.fill(isSelected ? LP::accent.opacity(0.18) : ui::Color::clear()))
                     .overlay(shape.strokeBorder(isSelected ? LP::accent.opacity(0.45) : ui::Color::clear(), 1));
    auto bound = selected;
    return ui::Button(label, [bound, filter] {
             if (bound) bound.set(filter);
           })
        .buttonStyle(ui::PlainButtonStyle{});
  }

  ui::View body(ui::Context&) const {
    ui::Views pills;
    for (const InboxFilter filter : kInboxFilters) pills.push_back(pill(filter));
    auto shape = ui::RoundedRectangle(8);
    return ui::HStack(ui::VAlign::center, 2, std::move(pills))
        .padding(3)
        .background(shape.fill(ui::Color::white(1, 0.025)))
        .overlay(shape.strokeBorder(LP::hairlineMd, 1));
  }
};

struct InboxRow {
  InboxItem item;
  bool isSelected = false;
  ui::View body(ui::Context&) const {
    auto content = ui::HStack(ui::VAlign::top, 12, {
                                  ui::Circle().fill(inboxRowDot(item.tone)).frame(6, 6).padding(ui::Edge::top, 6),
                                  ui::VStack(ui::HAlign::leading, 2, {
                                                 ui::Text(item.title).font(LT::bodyEm).foreground(LP::text).lineLimit(1).truncationMode(ui::TruncationMode::tail).cutsOnPurpose(),
                                                 ui::Text(item.body).font(LT::meta).foreground(LP::textMuted).lineLimit(1).truncationMode(ui::TruncationMode::tail).cutsOnPurpose(),
                                             }),
                                  ui::Spacer(4),
                                  ui::VStack(ui::HAlign::trailing, 4, {
                                                 ui::Text(item.when).font(LT::monoSm.monospacedDigit()).foreground(LP::textMuted),
                                                 ui::Image(item.trailingIcon).font(ui::Font::system(10)).foreground(LP::textGhost),
                                             }),
                              })
                       .padding(12)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
    auto row = ui::HStack(ui::VAlign::center, 0, {
                              ui::Rectangle().fill(isSelected ? LP::accent : ui::Color::clear()).frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}),
                              content,
                          })
                   .frame(std::nullopt, 72)
                   .background(ui::Color_(ui::Color::white(1, isSelected ? 0.045 : 0)));
    return linearHoverTint(row, 0);
  }
};

struct InboxListPane {
  std::vector<InboxItem> items;
  ui::Binding<std::string> selectedID;

  static ui::View sectionHeader(InboxSection section) {
    return ui::HStack(ui::VAlign::center, 8, {
                          ui::View(LinearEyebrow{.text = std::string(rawValue(section)), .color = LP::textGhost}),
                          ui::Spacer(4),
                      })
        .padding(ui::EdgeInsets{.top = 16, .leading = 16, .bottom = 8, .trailing = 16});
  }

  ui::View body(ui::Context&) const {
    const std::string selected = selectedID ? selectedID() : std::string();
    ui::Views rows;
    for (const InboxSection section : {InboxSection::today, InboxSection::earlier}) {
      rows.push_back(sectionHeader(section));
      for (const auto& item : items) {
        if (item.section != section) continue;
        auto select = selectedID;
        const std::string id = item.id;
        rows.push_back(ui::View(InboxRow{.item = item, .isSelected = item.id == selected})
                           .contentShape(ui::Rectangle())
                           .onTapGesture([select, id] {
                             if (select) select.set(id);
                           })
                           .id(item.id));
      }
    }
    return ui::ScrollView(ui::LazyVStack(ui::HAlign::leading, 0, std::move(rows)).padding(ui::Edge::bottom, 20), ui::ScrollAxes::vertical, false);
  }
};

}  // namespace

ui::View EvalLinearInboxVariant::body(State& s, ui::Context& ctx) const {
  auto badge = ui::Text("12")
                   .font(LT::monoSm.monospacedDigit())
                   .foreground(LP::textMuted)
                   .padding(6, 1)
                   .overlay(ui::RoundedRectangle(4).strokeBorder(LP::hairlineMd, 1));
  auto topBar = ui::HStack(ui::VAlign::center, 16, {
                               ui::VStack(ui::HAlign::leading, 2, {
                                              ui::HStack(ui::VAlign::center, 6, {
                                                             ui::Text("Evals").font(LT::meta).foreground(LP::textMuted),
                                                             ui::Text("/").font(LT::meta).foreground(LP::textGhost),
                                                             ui::Text("Inbox").font(LT::meta).foreground(LP::text),
                                                         }),
                                              ui::HStack(ui::VAlign::center, 8, {
                                                             ui::Text("Inbox").font(LT::titleLg).tracking(-0.3).foreground(LP::text),
                                                             badge,
                                                         }),
                                          }),
                               ui::Spacer(16),
                               ui::View(InboxFilterPills{.selected = ctx.binding(s, &State::filter)}),
                               ui::View(LinearIconButton{.systemName = "slider.horizontal.3", .size = 14, .isEnabled = true, .action = [] {}}),
                           });
  const InboxItem* item = selectedItem(items, s.selectedID);
  ui::View detail = item ? ui::View(InboxDetailPane{.item = *item}) : ui::View(ui::Spacer());
  auto panes = ui::HStack(ui::VAlign::center, 0, {
                              ui::View(InboxListPane{.items = items, .selectedID = ctx.binding(s, &State::selectedID)})
                                  .frame(ui::FrameBounds{.minWidth = 380, .maxWidth = 380, .maxHeight = ui::infinity}),
                              ui::View(LinearDivider{.axis = ui::Axis::vertical, .color = LP::hairline}),
                              detail.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                          });
  auto page = ui::VStack(ui::HAlign::center, 0, {
                             topBar.padding(ui::Edges::horizontal(), 24).frame(std::nullopt, 52),
                             ui::View(LinearDivider{.axis = ui::Axis::horizontal, .color = LP::hairline}),
                             panes,
                         })
                  .padding(ui::Edge::top, 64);
  // A window narrower than the fixed widths cuts the page on the trailing side (the window's edge
  // clips it; a clip of its own would cost a layer every frame).
  auto fitted = page.frame(ui::FrameBounds{
                             .minWidth = 0, .maxWidth = ui::infinity, .minHeight = 0, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  return ui::ZStack(ui::Alignment::center(), {ui::View(LinearCanvas{}), fitted});
}

}  // namespace skorvel
