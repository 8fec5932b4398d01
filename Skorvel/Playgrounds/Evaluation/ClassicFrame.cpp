// The classic design's frame, global sidebar, command bar, set rail and tab header.
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/ClassicFonts.h"
#include "Skorvel/Playgrounds/Evaluation/ClassicParts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using ui::HAlign;
using ui::VAlign;
using evalfonts::font;

namespace {

ui::View fullWidthLeading(ui::View v) {
  return v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View hairline() { return ui::Fill(style::border); }

}  // namespace

const EvaluationSetPreview& EvaluationPlaygroundView::selectedSet(const State& s) {
  const auto& sets = EvaluationPreviewData::evalSets();
  for (const auto& set : sets)
    if (set.id == s.selectedSetID) return set;
  return sets.front();
}

const EvaluationRunPreview& EvaluationPlaygroundView::selectedRun(const State& s) {
  const auto& runs = EvaluationPreviewData::runs();
  for (const auto& run : runs)
    if (run.id == s.selectedRunID) return run;
  return runs.front();
}

ui::View EvaluationPrimaryButtonStyle::makeBody(const ui::ButtonStyleConfiguration& c) const {
  return c.label.foreground(ui::Color::white())
      .padding(11, 7)
      .background(ui::Color_(style::blue.opacity(c.isPressed ? 0.72 : 1)))
      .clipShape(ui::RoundedRectangle(7));
}

ui::View EvaluationSecondaryButtonStyle::makeBody(const ui::ButtonStyleConfiguration& c) const {
  return c.label.foreground(style::text)
      .padding(11, 7)
      .background(ui::Color_(c.isPressed ? style::surface2 : style::surface1))
      .clipShape(ui::RoundedRectangle(7))
      .overlay(ui::RoundedRectangle(7).stroke(style::border, 1));
}

ui::View EvaluationPlaygroundView::body(State& s, ui::Context& ctx) const {
  const classic::Parts parts{s, ctx.state(s), ctx.binding(s, &State::query)};
  auto column = [](ui::View content, std::optional<double> width, ui::Color background) {
    ui::View v = ui::VStack(HAlign::center, 0, {content});
    v = width ? v.frame(ui::FrameBounds{.minWidth = *width, .maxWidth = *width, .maxHeight = ui::infinity})
              : v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
    return v.background(ui::Color_(background));
  };
  auto divider = [] { return ui::Fill(style::border).frame(1, std::nullopt); };
  ui::View workColumns = ui::HStack(VAlign::center, 0, {
                                        column(parts.evalSetRail(), 278, style::surface0),
                                        divider(),
                                        column(parts.runtimeWorkspace(), std::nullopt, style::bg),
                                        divider(),
                                        column(parts.inspector(), 356, style::surface0),
                                    });
  ui::Views columns;
  if (includesGlobalSidebar) columns.push_back(parts.globalSidebar());
  columns.push_back(ui::VStack(HAlign::center, 0, {parts.commandBar(), workColumns}));
  return ui::HStack(VAlign::center, 0, std::move(columns))
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(ui::Color_(style::bg))
      .foreground(style::text);
}

namespace classic {

ui::View chip(const std::string& text, ui::Color color) {
  return ui::Text(text)
      .font(font(10, ui::FontWeight::semibold))
      .foreground(color)
      .padding(7, 3)
      .background(ui::Color_(color.opacity(0.11)))
      .clipShape(ui::Capsule());
}

ui::View statusDot(EvaluationRunStatus status) { return ui::Circle().fill(statusColor(status)).frame(7, 7); }

ui::View statusPill(EvaluationRunStatus status) {
  const ui::Color color = statusColor(status);
  return ui::HStack(VAlign::center, 6, {statusDot(status), ui::Text(std::string(rawValue(status)))})
      .font(font(11, ui::FontWeight::semibold))
      .foreground(color)
      .padding(9, 5)
      .background(ui::Color_(color.opacity(0.11)))
      .clipShape(ui::Capsule());
}

ui::View panel(ui::View content, double radius) { return EvaluationPanel{radius}.apply(std::move(content)); }

ui::View Parts::globalSidebar() const {
  ui::Views rows;
  rows.push_back(fullWidthLeading(ui::HStack(VAlign::center, 8, {
                                                 ui::RoundedRectangle(4).fill(style::blue).frame(18, 18),
                                                 ui::Text("ZolvaViewer").font(font(13, ui::FontWeight::semibold)).foreground(style::text),
                                             }))
                     .padding(ui::EdgeInsets{18, 14, 12, 14}));
  for (const auto& item : EvaluationPreviewData::nav()) rows.push_back(sidebarButton(item));
  rows.push_back(ui::Spacer());
  rows.push_back(fullWidthLeading(ui::VStack(HAlign::leading, 6, {
                                                 ui::Text("Workspace")
                                                     .font(font(10, ui::FontWeight::semibold))
                                                     .foreground(style::textFaint)
                                                     .textCase(ui::TextCase::uppercase),
                                                 ui::Text("Dava iOS").font(font(12, ui::FontWeight::medium)),
                                                 ui::Text("Starter - Live ingest").font(font(11)).foreground(style::textMuted),
                                             }))
                     .padding(12)
                     .background(ui::Color_(style::surface1))
                     .clipShape(ui::RoundedRectangle(8))
                     .padding(10));
  return ui::VStack(HAlign::center, 6, std::move(rows))
      .frame(ui::FrameBounds{.minWidth = 164, .maxWidth = 164, .maxHeight = ui::infinity})
      .background(ui::Color_(style::surface0))
      .overlay(ui::Fill(style::border).frame(1, std::nullopt), ui::Alignment::trailing());
}

ui::View Parts::sidebarButton(const EvaluationNavItem& item) const {
  const bool selected = item.id == "evals";
  const auto weight = selected ? ui::FontWeight::semibold : ui::FontWeight::regular;
  auto content = ui::HStack(VAlign::center, 9, {
                                ui::Image(item.icon).font(font(13, weight)).frame(16, std::nullopt),
                                ui::Text(item.title).font(font(12, weight)),
                                ui::Spacer(),
                            })
                     .foreground(selected ? style::text : style::textMuted)
                     .padding(12, 8)
                     .background(ui::Color_(selected ? style::surface2 : ui::Color::clear()))
                     .clipShape(ui::RoundedRectangle(7))
                     .contentShape(ui::Rectangle());
  return ui::Button(std::move(content), [] {})
      .buttonStyle(ui::PlainButtonStyle{})
      .padding(ui::Edges::horizontal(), 8)
      .help(item.title);
}

ui::View Parts::commandBar() const {
  auto buttonLabel = [](const char* symbol, const char* title) {
    return ui::HStack(VAlign::center, 6, {ui::Image(symbol), ui::Text(title)});
  };
  return ui::HStack(VAlign::center, 12, {
                        ui::VStack(HAlign::leading, 3, {
                                       ui::Text("Evaluation").font(font(20, ui::FontWeight::semibold)),
                                       ui::Text("Hosted evaluator runtime, local eval sets, replay gates, and evidence review.")
                                           .font(font(12))
                                           .foreground(style::textMuted),
                                   }),
                        ui::Spacer(),
                        ui::HStack(VAlign::center, 8, {
                                       ui::HStack(VAlign::center, 6, {ui::Image("dot.radiowaves.left.and.right"), ui::Text("Live")})
                                           .foreground(style::green)
                                           .padding(10, 6)
                                           .background(ui::Color_(style::green.opacity(0.1)))
                                           .clipShape(ui::Capsule()),
                                       ui::Button(buttonLabel("play.fill", "Run Eval"), [] {})
                                           .buttonStyle(EvaluationPrimaryButtonStyle{}),
                                       ui::Button(buttonLabel("plus", "New Eval Set"), [] {})
                                           .buttonStyle(EvaluationSecondaryButtonStyle{}),
                                   })
                            .font(font(12, ui::FontWeight::medium)),
                    })
      .padding(ui::EdgeInsets{18, 22, 14, 22})
      .background(ui::Color_(style::bg))
      .overlay(ui::Fill(style::border).frame(std::nullopt, 1), ui::Alignment::bottom());
}

ui::View Parts::evalSetRail() const {
  auto search = ui::HStack(VAlign::center, 8, {
                               ui::Image("magnifyingglass").foreground(style::textFaint),
                               ui::TextField("Search eval sets", query,
                                             {.bordered = false, .placeholderColor = style::textFaint})
                                   .font(font(12)),
                           })
                    .padding(10, 8)
                    .background(ui::Color_(style::surface1))
                    .clipShape(ui::RoundedRectangle(7))
                    .overlay(ui::RoundedRectangle(7).stroke(style::border, 1));
  auto header = ui::VStack(HAlign::leading, 12, {
                               ui::Text("Eval Sets").font(font(12, ui::FontWeight::semibold)).foreground(style::textMuted),
                               search,
                           })
                    .padding(14);
  // The rail narrows by the refined design's rule: a field that ignored typing would read as
  // broken.
  ui::Views rows;
  for (const auto& set : filteredSets(s.query)) rows.push_back(evalSetRow(set).id(set.id));
  auto list = ui::ScrollView(ui::LazyVStack(HAlign::center, 6, std::move(rows)).padding(ui::EdgeInsets{0, 10, 14, 10}));
  return ui::VStack(HAlign::center, 0, {header, list});
}

ui::View Parts::evalSetRow(const EvaluationSetPreview& set) const {
  const bool selected = set.id == s.selectedSetID;
  const ui::Color color = statusColor(set.status);
  auto label = fullWidthLeading(ui::VStack(HAlign::leading, 9, {
                                               ui::HStack(VAlign::center, 8, {
                                                              statusDot(set.status),
                                                              ui::Text(set.name).font(font(13, ui::FontWeight::semibold)).lineLimit(1),
                                                              ui::Spacer(),
                                                              ui::Text(scoreText(set.score))
                                                                  .font(font(11, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                                                                  .foreground(color),
                                                          }),
                                               ui::Text(set.detail).font(font(11)).foreground(style::textMuted).lineLimit(1),
                                               ui::HStack(VAlign::center, 10, {
                                                              chip(std::to_string(set.runs) + " runs", style::blue),
                                                              chip(std::to_string(set.drift) + " drift",
                                                                   set.drift < 1 ? style::green : style::amber),
                                                          }),
                                           }))
                   .padding(10)
                   .background(ui::Color_(selected ? style::surface2 : ui::Color::clear()))
                   .clipShape(ui::RoundedRectangle(8))
                   .overlay(ui::RoundedRectangle(8).stroke(selected ? style::borderStrong : ui::Color::clear(), 1))
                   .contentShape(ui::Rectangle());
  return ui::Button(std::move(label), [st = st, id = set.id] { st.update([&](State& v) { v.selectedSetID = id; }); })
      .buttonStyle(ui::PlainButtonStyle{});
}

ui::View Parts::runtimeWorkspace() const {
  auto content = ui::VStack(HAlign::center, 14, {metricStrip(), runTable(), gatesAndTrends()}).padding(16);
  return ui::VStack(HAlign::center, 0, {workspaceHeader(), ui::ScrollView(content)});
}

ui::View Parts::workspaceHeader() const {
  ui::Views tabs;
  for (auto tab : kEvaluationPreviewTabs) {
    const bool selected = tab == s.selectedTab;
    auto label = ui::Text(std::string(rawValue(tab)))
                     .font(font(12, selected ? ui::FontWeight::semibold : ui::FontWeight::medium))
                     .foreground(selected ? style::text : style::textMuted)
                     .padding(10, 7)
                     .background(ui::Color_(selected ? style::surface2 : ui::Color::clear()))
                     .clipShape(ui::RoundedRectangle(7));
    tabs.push_back(ui::Button(std::move(label), [st = st, tab] { st.update([tab](State& v) { v.selectedTab = tab; }); })
                       .buttonStyle(ui::PlainButtonStyle{}));
  }
  tabs.push_back(ui::Spacer());
  tabs.push_back(ui::HStack(VAlign::center, 7, {ui::Image("line.3.horizontal.decrease.circle"), ui::Text("Filter")})
                     .font(font(12, ui::FontWeight::medium))
                     .foreground(style::textMuted)
                     .padding(10, 7)
                     .background(ui::Color_(style::surface1))
                     .clipShape(ui::RoundedRectangle(7)));
  return ui::VStack(HAlign::center, 0, {
                        ui::HStack(VAlign::center, 10, std::move(tabs)).padding(16, 10),
                        hairline().frame(std::nullopt, 1),
                    });
}

}  // namespace classic

}  // namespace skorvel
