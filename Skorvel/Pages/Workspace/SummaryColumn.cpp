#include "Skorvel/Pages/Workspace/SummaryColumn.h"

#include <algorithm>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Workspace/WorkspaceSummaryModel.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace P = WorkspaceVercelPalette;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using Model = WorkspaceSummaryModel;

namespace {

ui::Font mono(double size, FontWeight weight = FontWeight::regular) {
  return ui::Font::system(size, weight, FontDesign::monospaced);
}

ui::View rule() { return ui::Rectangle().fill(P::hairline).frame(std::nullopt, 1); }

ui::View sectionLabel(const std::string& title) {
  return ui::Text(title).font(mono(9, FontWeight::semibold)).tracking(0.7).foreground(P::textGhost);
}

ui::View colHeader() {
  return ui::VStack(0, {ui::HStack(VAlign::center, 6,
                                   {ui::Text("INSPECTOR").font(mono(10, FontWeight::semibold)).tracking(1.2).foreground(P::textMuted),
                                    ui::Spacer(), ui::Text("focus").font(mono(9)).foreground(P::textGhost)})
                            .padding(14, 12),
                        rule()});
}

ui::View tierChip(WorkspaceTier tier) {
  const ui::Color color = SummaryColumn::tierColor(tier);
  return ui::Text(Model::tierWord(tier))
      .font(mono(9, FontWeight::bold))
      .tracking(0.7)
      .foreground(color)
      .padding(5, 1)
      .background(ui::RoundedRectangle(3).strokeBorder(color.opacity(0.5), 1));
}

ui::View hero(const WorkspacePreview& w, bool pulse) {
  ui::View tile = ui::Text(w.initial)
                      .font(ui::Font::system(18, FontWeight::bold, FontDesign::rounded))
                      .foreground(ui::Color::white())
                      .frame(44, 44)
                      .background(ui::RoundedRectangle(9).fill(wsHex(WorkspaceMemberPreview::hex(w.avatarTint))));
  ui::View statusDot = ui::Circle().fill(P::green).frame(5, 5).shadow(SummaryColumn::statusGlow(pulse)).accessibilityHidden();
  ui::View identity = ui::VStack(
      HAlign::leading, 3,
      {ui::HStack(VAlign::center, 6,
                  {ui::Text(w.name).font(ui::Font::system(15, FontWeight::semibold)).foreground(P::text).lineLimit(1),
                   tierChip(w.tier)}),
       ui::Text(Model::hostedAddress(w)).font(mono(11)).foreground(P::textMuted).lineLimit(1),
       ui::HStack(VAlign::center, 6,
                  {statusDot, ui::Text("Production").font(mono(10, FontWeight::medium)).foreground(P::green),
                   ui::Text("\u00B7").font(mono(10)).foreground(P::textGhost),
                   ui::Text(w.createdAgo + " ago").font(mono(10)).foreground(P::textFaint)})});
  return ui::HStack(VAlign::top, 12, {tile, identity.layoutPriority(1), ui::Spacer(0)});
}

ui::View row(const std::string& label, const std::string& value) {
  return ui::HStack(VAlign::center, 8,
                    {ui::Text(label).font(mono(11)).foreground(P::textFaint).fixedSize(), ui::Spacer(),
                     ui::Text(value).font(mono(11, FontWeight::medium)).foreground(P::text).monospacedDigit().lineLimit(1).layoutPriority(1)});
}

ui::View propertiesGrid(const WorkspacePreview& w) {
  ui::Views rows;
  for (const auto& [label, value] : Model::properties(w)) rows.push_back(row(label, value));
  return ui::VStack(HAlign::leading, 6, std::move(rows));
}

ui::View usageBar(const WorkspaceUsageMeter& meter, ui::Color tint) {
  const double fill = meter.fillFraction();
  ui::View bar = ui::GeometryReader([fill, tint](ui::Size size) {
                   return ui::ZStack(ui::Alignment::leading(),
                                     {ui::RoundedRectangle(1).fill(P::hairline).frame(size.width, 3),
                                      ui::RoundedRectangle(1).fill(tint).frame(size.width * fill, 3)});
                 }).frame(std::nullopt, 3);
  return ui::VStack(
      HAlign::leading, 4,
      {ui::HStack(VAlign::center,
                  {ui::Text(meter.label).font(mono(10)).foreground(P::textMuted), ui::Spacer(),
                   ui::Text(meter.usedText()).font(mono(10, FontWeight::medium)).foreground(P::text).monospacedDigit(),
                   ui::Text("/").font(mono(10)).foreground(P::textGhost),
                   ui::Text(meter.limitText()).font(mono(10)).foreground(P::textFaint).monospacedDigit(),
                   ui::Text(meter.percentText())
                       .font(mono(10, FontWeight::medium))
                       .foreground(P::text)
                       .monospacedDigit()
                       .frame(36, std::nullopt, ui::Alignment::trailing())}),
       bar});
}

ui::View usageBlock(const WorkspacePreview& w) {
  const ui::Color tints[] = {P::blue, P::violet, P::green};
  ui::Views items{sectionLabel("USAGE")};
  const auto meters = Model::meters(w);
  for (std::size_t i = 0; i < meters.size(); ++i) items.push_back(usageBar(meters[i], tints[std::min(i, std::size(tints) - 1)]));
  return ui::VStack(HAlign::leading, 8, std::move(items));
}

ui::View membersBlock(const WorkspacePreview& w) {
  ui::Views avatars;
  const auto& members = WorkspacePreviewData::members();
  for (std::size_t i = 0; i < members.size() && i < Model::shownMembers; ++i) {
    avatars.push_back(ui::View(WorkspaceAvatar{members[i].name, members[i].avatarTint, 22})
                          .overlay(ui::Circle().strokeBorder(P::surface, 1.5))
                          .id(members[i].id));
  }
  avatars.push_back(ui::Text(Model::overflowBadge(w.memberCount))
                        .font(mono(10, FontWeight::medium))
                        .foreground(P::textMuted)
                        .monospacedDigit()
                        .frame(22, 22)
                        .background(ui::Circle().fill(P::surfaceHi))
                        .overlay(ui::Circle().strokeBorder(P::hairlineHi, 1))
                        .padding(ui::Edge::leading, 8));
  return ui::VStack(HAlign::leading, 8,
                    {ui::HStack(VAlign::center,
                                {sectionLabel("MEMBERS"), ui::Spacer(),
                                 ui::Text(Model::memberTotal(w.memberCount)).font(mono(9)).foreground(P::textGhost).monospacedDigit()}),
                     ui::HStack(VAlign::center, -6, std::move(avatars))});
}

ui::View miniActivity() {
  ui::Views items{sectionLabel("RECENT")};
  const auto& activity = WorkspacePreviewData::activity();
  for (std::size_t i = 0; i < activity.size() && i < 3; ++i) {
    const auto& a = activity[i];
    ui::View line = ui::Text(std::vector<ui::TextRun>{{a.actor, P::text, std::nullopt, mono(10, FontWeight::medium)},
                                                      {" " + a.verb + " ", P::textMuted, std::nullopt, mono(10)},
                                                      {a.object, P::text, std::nullopt, mono(10, FontWeight::medium)}})
                        .lineLimit(1);
    items.push_back(ui::HStack(VAlign::top, 8,
                               {ui::Circle().fill(P::textGhost).frame(4, 4).padding(ui::Edge::top, 5),
                                ui::VStack(HAlign::leading, 1,
                                           {line, ui::Text(a.day + " \u00B7 " + a.timestamp).font(mono(9)).foreground(P::textGhost)})})
                        .id(a.id));
  }
  return ui::VStack(HAlign::leading, 8, std::move(items));
}

ui::View primaryCTA(const WorkspacePreview& w) {
  ui::View face = ui::HStack(VAlign::center, 6,
                             {ui::Image("arrow.right").font(ui::Font::system(11, FontWeight::bold)),
                              ui::Text("Open").font(ui::Font::system(12, FontWeight::semibold))})
                      .foreground(P::bg)
                      .padding(14, 8)
                      .background(ui::RoundedRectangle(6).fill(P::green));
  return ui::VStack(0, {rule(), ui::HStack(VAlign::center, 8,
                                           {ui::VStack(HAlign::leading, 2,
                                                       {ui::Text("Selected workspace").font(Zolva::Linear::Font::metaMedium).foreground(P::textMuted),
                                                        ui::Text(Model::hostedAddress(w)).font(mono(10)).foreground(P::textGhost).lineLimit(1)}),
                                            ui::Spacer(), face})
                                    .padding(14, 12)
                                    .background(P::surfaceHi)});
}

}  // namespace

ui::ShadowStyle SummaryColumn::statusGlow(bool pulse) {
  return {P::green.opacity(pulse ? 0.85 : 0.35), pulse ? 4.0 : 2.0, 0, 0};
}

ui::Color SummaryColumn::tierColor(WorkspaceTier tier) {
  switch (tier) {
    case WorkspaceTier::free: return P::amber;
    case WorkspaceTier::pro: return P::green;
    case WorkspaceTier::enterprise: break;
  }
  return P::violet;
}

ui::View SummaryColumn::body(ui::Context&) const {
  ui::View content = ui::VStack(HAlign::leading, 18,
                                {hero(workspace, pulse), rule(), propertiesGrid(workspace), rule(), usageBlock(workspace), rule(),
                                 membersBlock(workspace), rule(), miniActivity()})
                         .padding(16);
  return ui::VStack(HAlign::leading, 0,
                    {colHeader(), ui::ScrollView(content, ui::ScrollAxes::vertical, false).frame(ui::FrameBounds{.maxHeight = ui::infinity}),
                     primaryCTA(workspace)})
      .background(P::surface);
}

}  // namespace skorvel
