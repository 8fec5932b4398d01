/*
 * Draws the workspaces as a deck of overlapping cards with a strip of chips beneath. The state is
 * nothing but an ordering of workspace ids, whose first entry is the front card; an id's index is
 * its depth, and deckTransform turns that depth into offset, scale and opacity. A tap on a card or
 * a chip goes through bringToFront, which yields a new order, and the changed order drives the
 * spring animation. Card contents are looked up from the ids on each build, so the order is all
 * that has to be kept.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceStackedCardsVariant.h"

#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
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

// Depth 0 is the front card and is left untouched. In a deck of 8, depth 2 gives a translation of
// 28, a scale of 0.92, an opacity of 0.76 and a zIndex of 6.
DeckTransform deckTransform(int depth, std::size_t cardCount) {
  const double d = depth;
  // Opacity falls by 0.12 a step down to 0.52 at depth 4 and is cut to 0 from depth 5 on. The cut
  // also keeps it from going negative, which the formula alone would do from depth 9. The count is
  // made signed before the subtraction so that a depth beyond it gives a negative zIndex, not a
  // huge one.
  return {.translation = 14 * d,
          .scale = 1 - 0.04 * d,
          .opacity = depth < 5 ? 1 - 0.12 * d : 0,
          .zIndex = double(static_cast<long long>(cardCount) - depth)};
}

// Moves one id to the front and keeps the others in their relative order: a, b, c with c becomes
// c, a, b. The input is not modified.
std::vector<std::string> bringToFront(const std::vector<std::string>& ids, const std::string& id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  // An unknown id, or the one already in front, returns the order unchanged, so a tap on the front
  // card causes no movement.
  if (it == ids.end() || it == ids.begin()) return ids;
  std::vector<std::string> out{id};
  // Compares addresses, not text, so exactly the found element is skipped and the result has as
  // many entries as the input.
  for (const auto& other : ids)
    if (&other != &*it) out.push_back(other);
  return out;
}

// The role is derived from the tier; only the pro tier also looks at whether this is the home
// workspace.
std::string deckRoleText(const WorkspacePreview& w) {
  switch (w.tier) {
    case WorkspaceTier::free: return "Owner";
    case WorkspaceTier::pro: return w.id == homeWorkspaceID ? "Owner" : "Admin";
    case WorkspaceTier::enterprise: return "Member \u00B7 Dava Org";
  }
  // Reached only if tier holds none of the values handled above.
  return "Owner";
}

// The deck starts in the order of the preview data, so its first workspace is the front card.
WorkspaceStackedCardsVariant::State WorkspaceStackedCardsVariant::makeState() const {
  State s;
  for (const auto& w : WorkspacePreviewData::workspaces()) s.orderedIDs.push_back(w.id);
  return s;
}

namespace {

using State = WorkspaceStackedCardsVariant::State;

// The unbounded width lets the four stats on a card share the row evenly, whatever the length of
// their values.
ui::View stat(const std::string& label, const std::string& value) {
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::Text(label).font(T::microLabel).tracking(1.1).foreground(P::textFaint),
                     ui::Text(value).font(T::tile).monospacedDigit().foreground(P::text)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(12);
}

// The front card differs in its badge, its filled pill and its accent border. The pill has no
// handler of its own; body attaches the tap to the card as a whole.
ui::View deckCard(const WorkspacePreview& w, bool isFront) {
  ui::Views header{ui::View(WorkspaceMark{w.initial, w.avatarTint, 48, 11}),
                   ui::VStack(ui::HAlign::leading, 4,
                              {ui::HStack(ui::VAlign::center, 6,
                                          {ui::Text(w.name).font(T::titleLg).tracking(-0.3).foreground(P::text), ui::View(WorkspaceTierChip{w.tier})}),
                               ui::Text(hostedAddress(w.slug)).font(T::mono).foreground(P::textMuted),
                               ui::Text("Created " + w.createdAgo + " ago").font(T::meta).foreground(P::textFaint)}),
                   ui::Spacer()};
  if (isFront)
    header.push_back(ui::Text("FRONT")
                         .font(ui::Font::system(9, ui::FontWeight::bold, ui::FontDesign::monospaced))
                         .tracking(0.8)
                         .foreground(P::accentHi)
                         .padding(5, 1)
                         .overlay(ui::RoundedRectangle(3).strokeBorder(P::accent.opacity(0.45), 1)));
  // Vertical dividers have no height of their own, so the row that holds them is given a fixed
  // vertical size to keep it as tall as its stats.
  auto rule = [] { return ui::View(LinearDivider{ui::Axis::vertical, P::hairline}); };
  auto pill = ui::HStack(ui::VAlign::center, 4,
                         {ui::Text(isFront ? "Enter workspace" : "Bring to front").font(T::bodyEm).foreground(isFront ? ui::Color::white() : P::text),
                          ui::Image("arrow.right").font(ui::Font::system(10, ui::FontWeight::bold)).foreground(isFront ? ui::Color::white() : P::textMuted)})
                  .padding(12, 6)
                  .background(ui::RoundedRectangle(6).fill(isFront ? P::accent : ui::Color::clear()))
                  .overlay(ui::RoundedRectangle(6).strokeBorder(isFront ? ui::Color::clear() : P::hairlineMd, 1));
  // Fill, border and tap area share one shape, so clicks follow the rounded corners.
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::leading, 0,
                    {ui::HStack(ui::VAlign::top, 12, std::move(header)).padding(16),
                     ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}),
                     ui::HStack(ui::VAlign::center, 0,
                                {stat("MEMBERS", std::to_string(w.memberCount)), rule(), stat("PROJECTS", std::to_string(w.projectCount)), rule(),
                                 stat("TRACES", WorkspaceNumberFormat::compact(w.monthTraces)), rule(),
                                 stat("MAUs", WorkspaceNumberFormat::compact(w.mauUsed))})
                         .fixedSize(false, true),
                     ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}),
                     ui::HStack(ui::VAlign::center, {ui::Text(deckRoleText(w)).font(T::meta).foreground(P::textMuted), ui::Spacer(), pill})
                         .padding(16, 12)})
      .frame(540, 320)
      .background(shape.fill(ui::Color::white(0.05)))
      .overlay(shape.strokeBorder(isFront ? P::accent.opacity(0.5) : P::hairlineMd, 1))
      .contentShape(shape);
}

// Gives a string that changes whenever the order does, as the value the card animation watches.
// The separator keeps neighbours apart: "a", "bc" gives "a|bc|" while "ab", "c" gives "ab|c|".
std::string orderKey(const std::vector<std::string>& ids) {
  std::string key;
  for (const auto& id : ids) key += id + "|";
  return key;
}

}  // namespace

ui::View WorkspaceStackedCardsVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto& ids = s.orderedIDs;
  const std::size_t count = WorkspacePreviewData::workspaces().size();
  // An empty deck passes an empty id instead of calling front() on an empty vector.
  const WorkspacePreview& current = workspaceOrHome(ids.empty() ? std::string() : ids.front());
  const auto frontIt = std::find(ids.begin(), ids.end(), current.id);
  // One-based, for the "1 of 8" style text. It is looked up because the resolved workspace need
  // not carry the front id; if it is not in the order at all, the text falls back to 1.
  const std::size_t frontPosition = (frontIt == ids.end() ? 0 : std::size_t(frontIt - ids.begin())) + 1;
  // Makes the handler shared by cards and chips. Each handler owns its id and reorders the order
  // held at the time of the tap, not the one seen while building.
  auto bring = [st](std::string id) {
    return [st, id] { st.update([&id](State& v) { v.orderedIDs = bringToFront(v.orderedIDs, id); }); };
  };
  const std::string key = orderKey(ids);

  ui::Views cards;
  // Runs from the deepest card to the front one, so the front card is added last and lies on top.
  // Testing before decrementing lets the unsigned index reach 0 without wrapping, and an empty
  // deck skips the loop.
  for (std::size_t i = ids.size(); i-- > 0;) {
    const int depth = int(i);
    const DeckTransform t = deckTransform(depth, count);
    // The workspace id is the card's identity, so after a reorder the same card springs to its new
    // depth instead of being replaced. All cards watch the same key and therefore move together.
    cards.push_back(deckCard(workspaceOrHome(ids[i]), depth == 0)
                        .onTapGesture(bring(ids[i]))
                        .offset(0, t.translation)
                        .scaleEffect(t.scale, ui::UnitPoint::top())
                        .opacity(t.opacity)
                        .animation(ui::Animation::spring(0.45, 0.82), key)
                        .id(ids[i]));
  }
  // A deck: the cards lie on one another by design.
  auto deck = ui::ZStack(ui::Alignment::center(), std::move(cards)).laysOverOnPurpose().frame(540, 360);

  ui::Views chips;
  // The chips follow the deck's order, so the chip of a workspace brought forward moves to the
  // start of the strip as well.
  for (const auto& id : ids) {
    const WorkspacePreview& w = workspaceOrHome(id);
    const bool isCurrent = id == current.id;
    ui::Views label{ui::View(WorkspaceMark{w.initial, w.avatarTint, 14, 3})};
    // Only the current chip spells out its name; the others show just the mark, which is why the
    // button below sets the name as its accessibility label.
    if (isCurrent) label.push_back(ui::Text(w.name).font(T::metaEm).foreground(P::text));
    auto content = ui::HStack(ui::VAlign::center, 4, std::move(label))
                       .padding(isCurrent ? 8 : 4, 4)
                       .background(ui::RoundedRectangle(6).fill(isCurrent ? ui::Color::white().opacity(0.06) : ui::Color::clear()))
                       .overlay(ui::RoundedRectangle(6).strokeBorder(isCurrent ? P::accent.opacity(0.5) : P::hairlineMd, 1));
    chips.push_back(ui::Button(content, bring(id)).buttonStyle(ui::PlainButtonStyle{}).accessibilityLabel(w.name).id(id));
  }
  auto strip = ui::HStack(ui::VAlign::center, 6,
                          {ui::Text("Front:").font(T::meta).foreground(P::textFaint), ui::Text(current.name).font(T::bodyEm).foreground(P::text),
                           ui::Text("\u00B7").foreground(P::textGhost),
                           ui::Text(std::to_string(frontPosition) + " of " + std::to_string(count)).font(T::monoSm).monospacedDigit().foreground(P::textMuted),
                           ui::Spacer(), ui::HStack(ui::VAlign::center, 6, std::move(chips)), ui::Spacer(),
                           ui::HStack(ui::VAlign::center, 6,
                                      {ui::Image("plus").font(ui::Font::system(10, ui::FontWeight::semibold)), ui::Text("New workspace").font(T::bodyEm)})
                               .foreground(ui::Color::white())
                               .padding(12, 6)
                               .background(ui::RoundedRectangle(6).fill(P::accent))})
                   .padding(20, 12)
                   .overlay(ui::View(LinearDivider{ui::Axis::horizontal, P::hairlineMd}), ui::Alignment::top());

  auto topBar = linearTopBar({
      ui::HStack(ui::VAlign::center, 8,
                 {ui::Image("rectangle.stack.fill").font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(P::accent),
                  ui::Text("Deck").font(T::title).tracking(-0.2).foreground(P::text),
                  ui::Text("\u00B7 " + std::to_string(count) + " workspaces \u00B7 drag, click, or use \u2191\u2193").font(T::body).foreground(P::textMuted)}),
      ui::Spacer(),
      ui::HStack(ui::VAlign::center, 6,
                 {ui::Text("Press").font(T::meta).foreground(P::textFaint), ui::View(LinearKeyCap{{"\u21B5"}}),
                  ui::Text("to enter").font(T::meta).foreground(P::textFaint)}),
  });
  // A faint additive glow over the canvas and behind the cards; it ignores hits so that it cannot
  // swallow a click.
  auto glow = ui::Fill(ui::RadialGradient{ui::Gradient({{P::accent.opacity(0.05), 0}, {ui::Color::clear(), 1}}), ui::UnitPoint::center(), 0, 700})
                  .blendMode(ui::BlendMode::plusLighter)
                  .allowsHitTesting(false);
  // The equal Spacers above and below the deck centre it and hold the strip at the bottom edge.
  return designFrame(ui::ZStack(ui::Alignment::center(),
                                {ui::View(WorkspaceOLEDCanvas{}), glow,
                                 ui::VStack(ui::HAlign::center, 0,
                                            {topBar, ui::View(LinearDivider{ui::Axis::horizontal, P::hairlineMd}), ui::Spacer(), deck, ui::Spacer(), strip})}));
}

}  // namespace skorvel
