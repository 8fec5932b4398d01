#include "Skorvel/Pages/Insights/Popover/PromptResponseQualityPopover.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Insights/Popover/QualityPopoverTheme.h"

namespace skorvel {

namespace ui = platform::ui;
namespace theme = quality_popover_theme;
using ui::HAlign;
using ui::VAlign;
using ui::View;

namespace {

View statTile(std::string label, std::string value) {
  return ui::VStack(HAlign::leading, 2,
                    {ui::Text(std::move(label)).font(theme::tableHeader()).foreground(theme::textFaint),
                     ui::Text(std::move(value)).font(theme::dataSm()).foreground(theme::text).lineLimit(1)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

View heading(std::string text) { return ui::Text(std::move(text)).font(theme::tableHeader()).foreground(theme::textFaint); }

View bulletRow(std::string symbol, ui::Font symbolFont, ui::Color symbolColor, double symbolTop, std::string text,
               ui::Color textColor) {
  return ui::HStack(VAlign::top, 4,
                    {ui::Image(std::move(symbol))
                         .font(symbolFont)
                         .foreground(symbolColor)
                         .padding(ui::Edge::top, symbolTop),
                     ui::Text(std::move(text))
                         .font(theme::caption())
                         .foreground(textColor)
                         .fixedSize(false, true)});
}

View issueRow(const PromptResponseIssue& issue) {
  const ui::Color severity = PromptResponseQualityPopover::severityColor(issue.severity);
  return ui::VStack(HAlign::leading, 2,
                    {ui::HStack(VAlign::center, 4,
                                {ui::Text(issue.title).font(theme::bodyMedium()).foreground(theme::text),
                                 ui::Text(PromptResponseQualityPopover::severityBadgeText(issue.severity))
                                     .font(theme::dataXs())
                                     .foreground(severity.opacity(0.9))
                                     .padding(6, 2)
                                     .background(severity.opacity(0.18), ui::RoundedRectangle(4))}),
                     ui::Text(issue.detail).font(theme::caption()).foreground(theme::textFaint)})
      .padding(6, 4)
      .background(theme::surface2.opacity(0.2), ui::RoundedRectangle(4));
}

}  // namespace

ui::Color PromptResponseQualityPopover::tierColor(std::string_view tier) {
  if (tier == "S+" || tier == "S") return theme::nodeSafety;
  if (tier == "A" || tier == "B") return theme::accent;
  if (tier == "C") return theme::nodeInference;
  if (tier == "D") return theme::nodeTool;
  return theme::error;
}

ui::Color PromptResponseQualityPopover::severityColor(PromptResponseIssueSeverity severity) {
  switch (severity) {
    case PromptResponseIssueSeverity::high: return theme::error;
    case PromptResponseIssueSeverity::medium: return theme::nodeTool;
    case PromptResponseIssueSeverity::low: return theme::nodeInference;
  }
  return theme::error;
}

std::string PromptResponseQualityPopover::severityBadgeText(PromptResponseIssueSeverity severity) {
  std::string text(rawValue(severity));
  text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string PromptResponseQualityPopover::tierBadgeText(const PromptResponseQualityReport& report) {
  return std::string(report.tier()) + " \u2022 " + std::to_string(report.score);
}

View PromptResponseQualityPopover::body(State& state, ui::Context& ctx) const {
  const ui::Color tint = tierColor(report.tier());

  View header = ui::HStack(
      VAlign::center, 6,
      {ui::HStack(VAlign::center, 4, {ui::Image("wand.and.stars"), ui::Text(title + " Quality")})
           .font(theme::tableHeader())
           .foreground(theme::textMuted),
       ui::Text(tierBadgeText(report))
           .font(theme::dataXs())
           .foreground(tint.opacity(0.92))
           .padding(7, 3)
           .background(tint.opacity(0.16), ui::RoundedRectangle(4)),
       ui::Spacer()});

  View dashboard =
      ui::VStack(HAlign::leading, 4,
                 {ui::HStack(VAlign::center, 6,
                             {statTile("Score", std::to_string(report.score)), statTile("Tier", std::string(report.tier())),
                              statTile("Issues", std::to_string(report.issues.size())),
                              statTile("Words", std::to_string(report.wordCount)),
                              statTile("Read", std::to_string(report.readingSeconds) + "s")}),
                  ui::ProgressView(state.animatedScore, 100).tint(tint)})
          .padding(6)
          .background(theme::surface2.opacity(0.4), ui::RoundedRectangle(6))
          .overlay(ui::RoundedRectangle(6).strokeBorder(accent.opacity(0.25), 1));

  ui::Views rows{header, dashboard, ui::Text(report.summary).font(theme::body()).foreground(theme::textMuted)};

  if (!report.issues.empty()) {
    rows.push_back(heading("Detected Issues"));
    rows.push_back(ui::VStack(HAlign::leading, 4,
                              {ui::ForEach(report.issues, [](const PromptResponseIssue& i) { return i.id; },
                                           [](const PromptResponseIssue& i) { return issueRow(i); })}));
  }

  rows.push_back(heading("Suggestions (if any)"));
  if (report.suggestions.empty()) {
    rows.push_back(ui::Text("No actionable suggestions.").font(theme::caption()).foreground(theme::textFaint));
  } else {
    rows.push_back(ui::VStack(HAlign::leading, 4,
                              {ui::ForEach(report.suggestions, [](const std::string& s) { return s; },
                                           [](const std::string& s) {
                                             return bulletRow("arrow.right", theme::dataXxs(), theme::textFaint, 3, s,
                                                              theme::textMuted);
                                           })}));
  }

  if (!report.strengths.empty()) {
    rows.push_back(heading("Strengths"));
    rows.push_back(ui::VStack(HAlign::leading, 4,
                              {ui::ForEach(report.strengths, [](const std::string& s) { return s; },
                                           [](const std::string& s) {
                                             return bulletRow("checkmark.circle.fill", theme::dataXs(),
                                                              theme::nodeSafety.opacity(0.8), 2, s, theme::textFaint);
                                           })}));
  }

  const double score = static_cast<double>(report.score);
  return ui::VStack(HAlign::leading, 10, std::move(rows))
      .padding(10)
      .frame(420)
      .background(theme::surface1)
      .onAppear([st = ctx.state(state), reduce = ctx.env().reduceMotion, score] {
        st.update([](State& s) { s.animatedScore = 0; });
        if (reduce) {
          st.update([score](State& s) { s.animatedScore = score; });
        } else {
          ui::withAnimation(theme::standardMotion(), [&] { st.update([score](State& s) { s.animatedScore = score; }); });
        }
      });
}

}  // namespace skorvel
