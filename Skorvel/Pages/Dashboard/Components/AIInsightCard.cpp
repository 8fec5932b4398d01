/*
 * Draws the insight card: a header with the insight count, then either an empty notice or one row
 * per insight, all on a glass surface. The card copies its insights into shared storage for the
 * row builders and hands its action callback down through the rows to their buttons. A press
 * travels back up as the insight together with an action kind. Rows start transparent and shifted
 * down, and appearing flips a state flag that animates them into place.
 */
#include "Skorvel/Pages/Dashboard/Components/AIInsightCard.h"

#include <fmt/format.h>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

// InsightRow uses this one colour for its side bar, its title and its primary button. The switch
// has no default, so a compiler that checks enum switches can point out a domain left without a
// case.
ui::Color insightDomainColor(AIInsight::Domain domain) {
  switch (domain) {
    case AIInsight::Domain::perf: return Zolva::Color::domainPerf;
    case AIInsight::Domain::pipeline: return Zolva::Color::domainPipeline;
    case AIInsight::Domain::hardware: return Zolva::Color::domainHardware;
    case AIInsight::Domain::health: return Zolva::Color::domainHealth;
  }
  // Reached only by a value outside the listed domains, which takes the perf colour.
  return Zolva::Color::domainPerf;
}

// Plain runs carry no font of their own, so a font the caller sets on the whole text decides how
// they look; bold runs bring theirs with them.
ui::View BoldMarkupText(const std::string& text) {
  std::vector<ui::TextRun> runs;
  for (auto& run : splitBoldMarkup(text)) {
    ui::TextRun r;
    r.text = std::move(run.text);
    // The size 11 matches the font InsightRow sets on the body text. Change both together, or bold
    // words will differ in size from the words around them.
    if (run.bold) r.font = ui::Font::system(11, ui::FontWeight::semibold);
    runs.push_back(std::move(r));
  }
  return ui::Text(std::move(runs));
}

namespace {

// The hover flag is kept in State, so hovering changes only this button's fill and leaves the
// row's other button alone.
struct ActionButton {
  std::string label;
  ui::Color background;
  ui::Color foreground;
  std::function<void()> action;
  struct State {
    bool isHovering = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    // Stays empty under reduced motion, so the hover fill is then given no animation.
    std::optional<ui::Animation> anim;
    if (!ctx.env().reduceMotion) anim = Zolva::Motion::micro();
    ui::Color fill = background;
    // Hovering strengthens the fill by raising its alpha, capped at fully opaque: the primary
    // button's 0.12 becomes 0.192 and the secondary's 0.04 becomes 0.064.
    if (s.isHovering) fill.alpha = std::min(1.0f, fill.alpha * 1.6f);
    ui::View face = ui::Text(label)
                        .font(ui::Font::system(9, ui::FontWeight::semibold))
                        .foreground(foreground)
                        .padding(8, 3)
                        .background(ui::RoundedRectangle(4).fill(fill).animation(anim, s.isHovering));
    // The hover callback runs after body has returned, so it captures the state handle and not the
    // reference s.
    return ui::Button(face, action)
        .buttonStyle(ui::PlainButtonStyle{})
        .onHover([st](bool inside) { st.update([inside](State& v) { v.isHovering = inside; }); });
  }
};

// The index is the row's place in the list and serves only to stagger the entrance.
struct InsightRow {
  AIInsight insight;
  std::size_t index = 0;
  std::function<void(const AIInsight&, DashboardInsightAction)> onAction;
  struct State {
    bool appeared = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    const auto& p = ctx.environment<ZolvaThemeManager>().palette();
    const ui::Color accent = insightDomainColor(insight.domain);
    // Builds the press handler for one button. It captures copies of the insight and the callback,
    // so it doesn't depend on this row object still existing. A press without a kind, or with an
    // empty callback, does nothing.
    auto press = [insight = insight, onAction = onAction](std::optional<DashboardInsightAction> kind) {
      return [insight, onAction, kind] {
        if (kind && onAction) onAction(insight, *kind);
      };
    };
    ui::Views lines{
        ui::Text(insight.title).font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(accent).lineLimit(2),
        BoldMarkupText(insight.body)
            .font(ui::Font::system(11))
            .foreground(p.textMuted)
            .lineLimit(4)
            .fixedSize(false, true),
        ui::HStack(VAlign::center, 4,
                   {ui::Text(insight.timestamp), ui::Text("\u00b7"), ui::Text(insight.detail).lineLimit(1)})
            .font(Zolva::Font::dataXs)
            .foreground(p.textGhost),
    };
    // The label decides whether a button is shown, and the kind decides whether pressing it does
    // anything. With neither label present, the button line is left out, so no empty gap remains
    // under the meta line.
    if (insight.primaryAction || insight.secondaryAction) {
      ui::Views buttons;
      if (insight.primaryAction)
        buttons.push_back(ui::View(ActionButton{*insight.primaryAction, accent.opacity(0.12), accent, press(insight.primaryActionKind)}));
      if (insight.secondaryAction)
        buttons.push_back(ui::View(
            ActionButton{*insight.secondaryAction, ui::Color::white(1, 0.04), p.textFaint, press(insight.secondaryActionKind)}));
      lines.push_back(ui::HStack(VAlign::center, 4, std::move(buttons)));
    }
    auto st = ctx.state(s);
    // Each row waits 0.025 longer than the one above it: the first starts at once, the fifth
    // (index 4) after 0.1.
    std::optional<ui::Animation> entrance = Zolva::Motion::entrance().delay(double(index) * 0.025);
    return ui::HStack(VAlign::top, 0,
                      {ui::UnevenRoundedRectangle(ui::CornerRadii{8, 8, 0, 0}).fill(accent).frame(2, std::nullopt),
                       ui::VStack(HAlign::leading, 4, std::move(lines))
                           .padding(10, 6)
                           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})})
        .background(ui::Color::white(1, 0.015))
        .clipShape(ui::RoundedRectangle(8))
        .overlay(ui::RoundedRectangle(8).strokeBorder(ui::Color::white(1, 0.04), 1))
        .opacity(s.appeared ? 1 : 0)
        .offset(0, s.appeared ? 0 : 8)
        .animation(entrance, s.appeared)
        .onAppear([st] { st.update([](State& v) { v.appeared = true; }); });
  }
};

}  // namespace

// The count in the header comes straight from the list, so an empty card shows 0 above its notice.
ui::View AIInsightCard::body(ui::Context& ctx) const {
  const auto& p = ctx.environment<ZolvaThemeManager>().palette();
  ui::View header = ui::HStack(VAlign::center, 4,
                               {ui::Image("sparkles").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(Zolva::Color::electricYellow),
                                ui::Text("AI INSIGHTS").font(Zolva::Font::labelXs).foreground(p.textFaint).tracking(0.8),
                                ui::Spacer(),
                                ui::Text(fmt::format("{}", insights.size())).font(Zolva::Font::badge).monospacedDigit().foreground(p.textGhost)});
  ui::View list;
  if (insights.empty()) {
    list = ui::HStack(VAlign::center, 6,
                      {ui::Image("sparkles").font(ui::Font::system(11)), ui::Text("No insights generated yet").font(Zolva::Font::bodySm)})
               .foreground(p.textGhost)
               .frame(ui::FrameBounds{.maxWidth = ui::infinity})
               .padding(0, 16);
  } else {
    // The builders below are handed to ForEach and may run after body has returned. Sharing one
    // constant copy keeps the insights alive for them without copying the vector into each lambda.
    // Row keys are hashed from the insight's id, not its position, so an insight keeps its key
    // when the list is reordered; ids should therefore be distinct.
    auto shared = std::make_shared<const std::vector<AIInsight>>(insights);
    list = ui::VStack(HAlign::leading, 6,
                      {ui::ForEach(
                          shared->size(), [shared](std::size_t i) { return std::hash<std::string>()((*shared)[i].id); },
                          [shared, onAction = onAction](std::size_t i) {
                            return ui::View(InsightRow{(*shared)[i], i, onAction});
                          })});
  }
  ui::View content = ui::VStack(HAlign::leading, 10, {header, list})
                         .padding(ui::EdgeInsets{10, 12, 12, 12})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return zolvaGlass(content, 12);
}

}  // namespace skorvel
