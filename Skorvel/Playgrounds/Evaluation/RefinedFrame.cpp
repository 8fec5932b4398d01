// The refined design's frame, global sidebar, command bar and set rail.
#include <atomic>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationFonts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedGeometry.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedParts.h"
#include "Skorvel/Playgrounds/PlaygroundBeat.h"

namespace skorvel {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using evalfonts::font;
using evalfonts::mono;
using ui::HAlign;
using ui::VAlign;
using refined::stroked;

namespace {

constexpr double kHoverFade = 0.15;

ui::View fullWidthLeading(ui::View v) {
  return v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

// Sets a hover id on entry and clears it on exit, fading.
template <class Member>
std::function<void(bool)> hoverTracker(ui::StateHandle<EvalRefinedClassicVariant::State> st, Member member, std::string id) {
  return [st, member, id](bool inside) {
    ui::withAnimation(ui::Animation::easeOut(kHoverFade), [&] {
      st.update([&](EvalRefinedClassicVariant::State& v) {
        if (inside) v.*member = id;
        else if (v.*member == id) v.*member = std::nullopt;
      });
    });
  };
}

ui::View ambientBackdrop() {
  return ui::GeometryReader([](ui::Size size) {
    return ui::Fill(ui::RadialGradient{ui::Gradient::colors({style::blue.opacity(0.05), ui::Color::clear()}),
                                       ui::UnitPoint::top(), 0, 800})
        .frame(size.width, size.height);
  });
}

ui::View keyCapPair(const std::vector<std::string>& keys) {
  ui::Views caps;
  for (const auto& key : keys)
    caps.push_back(stroked(ui::Text(key)
                               .font(mono(9, ui::FontWeight::semibold))
                               .foreground(style::textMuted)
                               .fixedSize()
                               .frame(ui::FrameBounds{.minWidth = 14})
                               .padding(3, 1)
                               .background(ui::RoundedRectangle(4).fill(style::surface2)),
                           4, style::border)
                       .id(key));
  return ui::HStack(VAlign::center, 2, std::move(caps));
}

ui::View searchAffordance() {
  return stroked(ui::HStack(VAlign::center, 7, {
                                ui::Image("magnifyingglass").font(font(11, ui::FontWeight::medium)).foreground(style::textMuted),
                                ui::Text("Search").font(font(11, ui::FontWeight::medium)).foreground(style::textMuted),
                                keyCapPair({std::string(platform::host::commandModifierName()), "K"}),
                            })
                     .padding(9, 6)
                     .background(ui::RoundedRectangle(7).fill(style::surface1)),
                 7, style::border);
}

ui::View livePulsePill() {
  // The halo grows and fades once every 1.6 s; under reduce motion it rests at its own size.
  auto halo = ui::View(playgrounds::PlaygroundBeat{.name = "live halo",
                                                   .animation = ui::Animation::linear(1.6).repeatForever(false),
                                                   .content = [](double phase) { return refined::pulseHalo(phase); },
                                                   .restingPhase = 0});
  auto pulse = ui::ZStack(ui::Alignment::center(), {halo, ui::Circle().fill(style::green).frame(6, 6)}).frame(14, 14);
  return stroked(ui::HStack(VAlign::center, 7, {
                                pulse,
                                ui::Text("Live").font(font(11, ui::FontWeight::semibold)).foreground(style::green),
                                ui::Text("\u00B7").font(font(11)).foreground(style::textFaint),
                                ui::Text("12 evaluators").font(font(11, ui::FontWeight::medium)).foreground(style::textMuted).monospacedDigit(),
                            })
                     .padding(10, 6)
                     .background(ui::RoundedRectangle(7).fill(style::green.opacity(0.1))),
                 7, style::green.opacity(0.2));
}

ui::View primaryButton(const std::string& title, const std::string& systemName) {
  auto fill = ui::ZStack(ui::Alignment::center(), {
                             ui::RoundedRectangle(7).fill(ui::LinearGradient{
                                 ui::Gradient::colors({style::blue, style::blue.opacity(0.78)}), ui::UnitPoint::top(),
                                 ui::UnitPoint::bottom()}),
                             refined::topSheen(7, 0.18),
                         });
  return stroked(ui::HStack(VAlign::center, 6, {
                                ui::Image(systemName).font(font(10, ui::FontWeight::bold)),
                                ui::Text(title).font(font(12, ui::FontWeight::semibold)),
                            })
                     .foreground(ui::Color::white())
                     .padding(12, 7)
                     .background(fill),
                 7, ui::Color::white().opacity(0.18));
}

ui::View iconButton(const std::string& systemName) {
  return stroked(ui::Image(systemName)
                     .font(font(12, ui::FontWeight::medium))
                     .foreground(style::textMuted)
                     .frame(30, 30)
                     .background(ui::RoundedRectangle(7).fill(style::surface1)),
                 7, style::border);
}

ui::View workspaceFooter() {
  auto content = fullWidthLeading(ui::VStack(HAlign::leading, 6, {
                                                 ui::Text("WORKSPACE").font(font(9, ui::FontWeight::semibold)).tracking(1.2).foreground(style::textFaint),
                                                 ui::Text("Dava iOS").font(font(12, ui::FontWeight::semibold)),
                                                 ui::HStack(VAlign::center, 5, {
                                                                ui::Circle().fill(style::green).frame(5, 5),
                                                                ui::Text("Starter \u00B7 Live ingest").font(font(10)).foreground(style::textMuted),
                                                            }),
                                             }))
                     .padding(11)
                     .background(refined::sheenedSurface(8, style::surface1, 0.04));
  return stroked(std::move(content), 8, style::border).padding(10);
}

}  // namespace

EvalRefinedClassicVariant::State EvalRefinedClassicVariant::makeState() const {
  static std::atomic<std::uint64_t> namespaces{0x7ab5'0000};
  return State{.tabNamespace = ++namespaces};
}

const EvaluationSetPreview& EvalRefinedClassicVariant::selectedSet(const State& s) {
  const auto& sets = EvaluationPreviewData::evalSets();
  for (const auto& set : sets)
    if (set.id == s.selectedSetID) return set;
  return sets.front();
}

const EvaluationRunPreview& EvalRefinedClassicVariant::selectedRun(const State& s) {
  const auto& runs = EvaluationPreviewData::runs();
  for (const auto& run : runs)
    if (run.id == s.selectedRunID) return run;
  return runs.front();
}

ui::View EvalRefinedClassicVariant::body(State& s, ui::Context& ctx) const {
  const refined::Parts parts{s, ctx.state(s), ctx.binding(s, &State::query), ctx.binding(s, &State::searchFocused)};
  auto divider = [] { return ui::Fill(style::border).frame(1, std::nullopt); };
  auto workColumns = ui::HStack(VAlign::center, 0, {
                                    parts.evalSetRail().frame(ui::FrameBounds{.minWidth = 290, .maxWidth = 290, .maxHeight = ui::infinity}),
                                    divider(),
                                    parts.runtimeWorkspace().frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                                    divider(),
                                    parts.inspector().frame(ui::FrameBounds{.minWidth = 380, .maxWidth = 380, .maxHeight = ui::infinity}),
                                });
  auto columns = ui::HStack(VAlign::center, 0, {
                                parts.globalSidebar(),
                                divider(),
                                ui::VStack(HAlign::center, 0, {
                                               parts.commandBar(),
                                               ui::Fill(style::border).frame(std::nullopt, 1),
                                               workColumns,
                                           }),
                            });
  return ui::ZStack(ui::Alignment::center(), {
                        ui::Color_(style::bg),
                        ambientBackdrop().allowsHitTesting(false),
                        columns,
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .foreground(style::text);
}

namespace refined {

ui::View stroked(ui::View v, double radius, ui::Color color, double width) {
  return v.overlay(ui::RoundedRectangle(radius).stroke(color, width));
}

ui::View topSheen(double radius, double opacity) {
  return ui::RoundedRectangle(radius)
      .fill(ui::LinearGradient{ui::Gradient({{ui::Color::white().opacity(opacity), 0},
                                             {ui::Color::white().opacity(opacity / 2), 0.18},
                                             {ui::Color::clear(), 0.32}}),
                               ui::UnitPoint::top(), ui::UnitPoint::bottom()})
      .allowsHitTesting(false);
}

ui::View sheenedSurface(double radius, ui::Color fill, double sheen) {
  return ui::ZStack(ui::Alignment::center(), {ui::RoundedRectangle(radius).fill(fill), topSheen(radius, sheen)});
}

ui::View pulseHalo(double phase) {
  const PulseLook look = pulseLook(phase);
  return ui::Circle().fill(style::green.opacity(look.opacity)).frame(8, 8).scaleEffect(look.scale);
}

ui::View statusDot(EvaluationRunStatus status) {
  const ui::Color color = statusColor(status);
  return ui::Circle()
      .fill(color)
      .frame(7, 7)
      .overlay(ui::Circle().stroke(color.opacity(0.35), 1).scaleEffect(1.5));
}

ui::View chip(const std::string& text, ui::Color color) {
  return ui::Text(text)
      .font(font(10, ui::FontWeight::semibold))
      .monospacedDigit()
      .lineLimit(1)
      .fixedSize()
      .foreground(color)
      .padding(7, 3)
      .background(ui::Capsule().fill(color.opacity(0.12)))
      .overlay(ui::Capsule().stroke(color.opacity(0.2), 1));
}

ui::View Parts::globalSidebar() const {
  ui::Views rows;
  auto mark = ui::ZStack(ui::Alignment::center(), {
                             ui::RoundedRectangle(5)
                                 .fill(ui::LinearGradient{ui::Gradient::colors({style::blue, style::violet}),
                                                          ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()})
                                 .frame(20, 20),
                             ui::Text("Z").font(font(11, ui::FontWeight::bold)).foreground(ui::Color::white()),
                         });
  rows.push_back(fullWidthLeading(ui::HStack(VAlign::center, 8, {
                                                 mark,
                                                 ui::Text("ZolvaViewer").font(font(12, ui::FontWeight::semibold)).tracking(-0.2),
                                             }))
                     .padding(ui::EdgeInsets{18, 14, 14, 14}));
  for (const auto& item : EvaluationPreviewData::nav()) rows.push_back(navRow(item).id(item.id));
  rows.push_back(ui::Spacer());
  rows.push_back(workspaceFooter());
  return ui::VStack(HAlign::center, 4, std::move(rows))
      .frame(ui::FrameBounds{.minWidth = 168, .maxWidth = 168, .maxHeight = ui::infinity})
      .background(ui::Color_(style::surface0));
}

ui::View Parts::navRow(const EvaluationNavItem& item) const {
  const bool active = item.id == "evals";
  const bool hovered = s.hoveredNavID == item.id;
  const auto weight = active ? ui::FontWeight::semibold : ui::FontWeight::regular;
  const ui::Color ink = active ? style::text : style::textMuted;
  const ui::Color fill = active ? style::surface2 : hovered ? ui::Color::white().opacity(0.04) : ui::Color::clear();
  auto content = ui::HStack(VAlign::center, 10, {
                                ui::RoundedRectangle(1.5).fill(active ? style::blue : ui::Color::clear()).frame(3, 14),
                                ui::Image(item.icon).font(font(12, weight)).foreground(ink).frame(16, std::nullopt),
                                ui::Text(item.title).font(font(12, weight)).foreground(ink),
                                ui::Spacer(0),
                            })
                     .padding(ui::EdgeInsets{6, 0, 6, 10})
                     .background(ui::RoundedRectangle(7).fill(fill).padding(ui::Edge::leading, 6))
                     .contentShape(ui::Rectangle());
  return ui::Button(std::move(content), [] {})
      .buttonStyle(ui::PlainButtonStyle{})
      .padding(ui::Edges::horizontal(), 6)
      .onHover(hoverTracker(st, &State::hoveredNavID, item.id));
}

ui::View Parts::commandBar() const {
  auto chevron = [] { return ui::Image("chevron.right").font(font(8, ui::FontWeight::semibold)); };
  auto breadcrumb = ui::HStack(VAlign::center, 6, {
                                   ui::Text("Workspace"),
                                   chevron(),
                                   ui::Text("Dava iOS"),
                                   chevron(),
                                   ui::Text("Evaluation").foreground(style::textMuted),
                               })
                        .font(font(10, ui::FontWeight::medium))
                        .tracking(0.2)
                        .foreground(style::textFaint);
  auto titleLine = ui::HStack(VAlign::firstTextBaseline, 10, {
                                  ui::Text("Evaluation").font(font(28, ui::FontWeight::semibold)).tracking(-0.5),
                                  ui::Text("on-device evaluator runtime").font(font(12)).foreground(style::textMuted).padding(ui::Edge::bottom, 2),
                              });
  return ui::HStack(VAlign::center, 16, {
                        ui::HStack(VAlign::center, 14, {
                                       ui::RoundedRectangle(2).fill(style::blue).frame(4, 38),
                                       ui::VStack(HAlign::leading, 4, {breadcrumb, titleLine}),
                                   }),
                        ui::Spacer(),
                        ui::HStack(VAlign::center, 10, {
                                       searchAffordance(),
                                       livePulsePill(),
                                       primaryButton("Run Eval", "play.fill"),
                                       iconButton("ellipsis"),
                                   }),
                    })
      .padding(ui::EdgeInsets{18, 22, 16, 22});
}

ui::View Parts::evalSetRail() const {
  auto newLabel = stroked(ui::HStack(VAlign::center, 4, {
                                         ui::Image("plus").font(font(10, ui::FontWeight::semibold)),
                                         ui::Text("New").font(font(11, ui::FontWeight::medium)),
                                     })
                              .foreground(style::textMuted)
                              .padding(8, 4)
                              .background(ui::RoundedRectangle(6).fill(style::surface1)),
                          6, style::border);
  // The badge counts the whole table, not what the search leaves.
  auto badge = ui::Text(std::to_string(EvaluationPreviewData::evalSets().size()))
                   .font(mono(10, ui::FontWeight::semibold))
                   .foreground(style::textMuted)
                   .padding(5, 1)
                   .background(ui::Capsule().fill(style::surface2));
  auto titleRow = ui::HStack(VAlign::center, {
                                 ui::HStack(VAlign::center, 6, {
                                                ui::Text("EVAL SETS").font(font(10, ui::FontWeight::semibold)).tracking(1.2).foreground(style::textFaint),
                                                badge,
                                            }),
                                 ui::Spacer(),
                                 newLabel,
                             });
  auto header = ui::VStack(HAlign::leading, 12, {titleRow, searchField()}).padding(14);
  ui::Views tiles;
  for (const auto& set : filteredSets(s.query)) tiles.push_back(evalSetTile(set).id(set.id));
  auto list = ui::ScrollView(ui::LazyVStack(HAlign::center, 6, std::move(tiles)).padding(ui::EdgeInsets{0, 10, 14, 10}));
  return ui::VStack(HAlign::center, 0, {header, list}).background(ui::Color_(style::surface0));
}

ui::View Parts::searchField() const {
  ui::Views parts{
      ui::Image("magnifyingglass").font(font(11)).foreground(style::textFaint),
      ui::TextField("Search eval sets", query, {.bordered = false, .placeholderColor = style::textFaint})
          .font(font(12))
          .focused(searchFocused),
  };
  if (!s.query.empty())
    parts.push_back(ui::Button(ui::Image("xmark.circle.fill").font(font(11)).foreground(style::textFaint),
                               [st = st] { st.update([](State& v) { v.query.clear(); }); })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .accessibilityLabel("Clear search"));
  auto ring = s.searchFocused ? ui::RoundedRectangle(7).stroke(style::blue.opacity(0.55), 2)
                              : ui::RoundedRectangle(7).stroke(style::border, 1);
  return ui::HStack(VAlign::center, 8, std::move(parts))
      .padding(10, 8)
      .background(ui::RoundedRectangle(7).fill(style::surface1))
      .overlay(ring.animation(ui::Animation::easeOut(kHoverFade), ui::AnyValue(s.searchFocused)));
}

ui::View Parts::evalSetTile(const EvaluationSetPreview& set) const {
  const bool selected = set.id == s.selectedSetID;
  const bool hovered = s.hoveredSetID == set.id;
  const ui::Color color = statusColor(set.status);
  auto miniBar = ui::ZStack(ui::Alignment::leading(), {
                                ui::Capsule().fill(style::surface2).frame(80, 4),
                                ui::Capsule()
                                    .fill(ui::LinearGradient{ui::Gradient::colors({style::amber, color}), ui::UnitPoint::leading(),
                                                             ui::UnitPoint::trailing()})
                                    .frame(miniScoreFill(set.score), 4),
                            });
  auto body = ui::VStack(HAlign::leading, 9, {
                             ui::HStack(VAlign::center, 8, {
                                            statusDot(set.status),
                                            ui::Text(set.name).font(font(13, ui::FontWeight::semibold)).tracking(-0.2).lineLimit(1),
                                            ui::Spacer(),
                                            ui::Text(scoreText(set.score)).font(mono(13, ui::FontWeight::semibold)).foreground(color),
                                        }),
                             ui::Text(set.detail).font(font(11)).foreground(style::textMuted).lineLimit(1),
                             miniBar,
                             ui::HStack(VAlign::center, 6, {
                                            chip(std::to_string(set.runs) + " runs", style::blue),
                                            chip(std::to_string(set.drift) + " drift", set.drift < 1 ? style::green : style::amber),
                                            ui::Spacer(),
                                        }),
                         })
                  .padding(12);
  ui::Views background{ui::RoundedRectangle(10).fill(selected  ? style::surface2
                                                     : hovered ? ui::Color::white().opacity(0.035)
                                                               : ui::Color::clear())};
  if (selected) background.push_back(topSheen(10, 0.05));
  // The selection bar has no height of its own: it spans the body's.
  auto label = ui::HStack(VAlign::center, 0, {ui::Fill(ui::Color::clear()).frame(3, 0), body})
                   .overlay(ui::RoundedRectangle(1.5).fill(selected ? style::blue : ui::Color::clear()).frame(ui::FrameBounds{
                                .minWidth = 3, .maxWidth = 3, .maxHeight = ui::infinity}),
                            ui::Alignment::leading())
                   .background(ui::ZStack(ui::Alignment::center(), std::move(background)))
                   .overlay(ui::RoundedRectangle(10).stroke(selected ? style::borderStrong : ui::Color::clear(), 1))
                   .contentShape(ui::Rectangle());
  return ui::Button(std::move(label), [st = st, id = set.id] { st.update([&](State& v) { v.selectedSetID = id; }); })
      .buttonStyle(ui::PlainButtonStyle{})
      .onHover(hoverTracker(st, &State::hoveredSetID, set.id));
}

}  // namespace refined

}  // namespace skorvel
