// The issue list and the evidence panel of one evaluated item.
#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Components/Drilldown/EvalDrilldown.h"
#include "Skorvel/Pages/Evals/Components/Shared/EvalBadges.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using Issue = EvalIssueRow::IssueItem;

namespace {

// The dot and the severity capsule of a row both take their colour from here. A value outside the
// enumerators is coloured as low, in step with severityLabel.
ui::Color severityColor(EvalViolationSeverity severity) {
  switch (severity) {
    case EvalViolationSeverity::high: return Zolva::Color::error;
    case EvalViolationSeverity::medium: return Zolva::Color::nodeTool;
    case EvalViolationSeverity::low: return Zolva::Color::nodeInference;
  }
  return Zolva::Color::nodeInference;
}

const char* severityLabel(EvalViolationSeverity severity) {
  switch (severity) {
    case EvalViolationSeverity::high: return "High";
    case EvalViolationSeverity::medium: return "Medium";
    case EvalViolationSeverity::low: return "Low";
  }
  return "Low";
}

// Orders issues of equal severity, lower rank first. The strings must match the ones that
// EvalEvidencePanel::issues writes; another spelling falls to rank 3 and sorts last.
int sourceRank(const std::string& source) {
  if (source == "gate") return 0;
  if (source == "request") return 1;
  if (source == "response") return 2;
  return 3;
}

// Translated by name instead of by cast, so the two enums need not number their severities alike.
// An unknown value becomes low.
EvalViolationSeverity fromQuality(PromptResponseIssueSeverity s) {
  switch (s) {
    case PromptResponseIssueSeverity::high: return EvalViolationSeverity::high;
    case PromptResponseIssueSeverity::medium: return EvalViolationSeverity::medium;
    case PromptResponseIssueSeverity::low: return EvalViolationSeverity::low;
  }
  return EvalViolationSeverity::low;
}

// Stored evidence ranges come from files: one that cannot name lines (start below 1, end before
// start) is skipped rather than turned into a range.
std::vector<std::pair<std::int64_t, std::int64_t>> lineRanges(const PromptResponseIssue& issue) {
  // Turns lines counted from 1 with their end included into the 0-based, half-open pairs that
  // EvalEvidenceTextView expects: 3 to 5 becomes (2, 5), which matches indexes 2, 3 and 4. Only
  // the start needs the minus one. The end is not checked against the length of the text, since
  // indexes past the last line match no row.
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  for (const auto& e : issue.evidence)
    if (e.lineStart >= 1 && e.lineEnd >= e.lineStart) ranges.emplace_back(e.lineStart - 1, e.lineEnd);
  return ranges;
}

ui::View capsuleLabel(std::string text, ui::Color foreground, ui::Color fill) {
  return ui::Text(std::move(text)).font(Zolva::Font::badge).foreground(foreground).padding(4, 2).background(ui::Capsule().fill(fill));
}

}  // namespace

ui::View EvalIssueRow::body(ui::Context&) const {
  const ui::Color c = severityColor(issue.severity);
  ui::Views parts{ui::Circle().fill(c).frame(6, 6),
                  ui::Text(issue.title).font(Zolva::Font::body).foreground(Zolva::Color::text).lineLimit(1), ui::Spacer(4),
                  capsuleLabel(severityLabel(issue.severity), c, c.opacity(0.12)),
                  capsuleLabel(issue.source, Zolva::Color::textFaint, Zolva::Color::surface2)};
  // Gate violations carry a count of 0, so their rows show no number.
  if (issue.evidenceCount >= 1)
    parts.push_back(ui::Text(std::to_string(issue.evidenceCount)).font(Zolva::Font::dataXs).foreground(Zolva::Color::textFaint));
  ui::View row = ui::HStack(VAlign::center, 6, std::move(parts)).padding(6, 4);
  // The accent bar, 2 wide, lies over the fill at the leading edge. The background is added before
  // the clip below, which therefore rounds the corners of both.
  if (isSelected)
    row = row.background(ui::ZStack(ui::Alignment::leading(),
                                    {ui::Rectangle().fill(Zolva::Color::surface2),
                                     ui::Rectangle().fill(Zolva::Color::accent).frame(2, std::nullopt)}));
  // The content shape is the full rectangle, so the tap gesture that the list attaches covers the
  // gap between the title and the capsules as well.
  return row.clipShape(ui::RoundedRectangle(4)).contentShape(ui::Rectangle());
}

// Works on its own copy, so the caller's order stays as it was. Severities are compared by their
// numeric value, so "most severe first" rests on high having the smallest one. A medium gate
// issue, a high response issue and a high request issue come out as request, response, gate:
// severity decides first and the source only breaks ties. The stable sort is what keeps full ties
// in the order they came in.
std::vector<Issue> EvalIssueListView::sortedIssues(std::vector<Issue> issues) {
  std::ranges::stable_sort(issues, [](const Issue& a, const Issue& b) {
    if (a.severity != b.severity) return int(a.severity) < int(b.severity);
    return sourceRank(a.source) < sourceRank(b.source);
  });
  return issues;
}

ui::View EvalIssueListView::body(ui::Context&) const {
  ui::Views rows;
  for (const auto& issue : sortedIssues(issues)) {
    const bool selected = selectedIssueID && *selectedIssueID == issue.id;
    // Tapping the selected row sends an empty id, which clears the selection; tapping another row
    // sends that row's id. The captures are copies because the gesture runs after this loop and
    // its variables are gone. `selected` holds the state at the time of building, so the owner's
    // change has to render the list again before the next tap can toggle correctly.
    rows.push_back(ui::View(EvalIssueRow{issue, selected})
                       .onTapGesture([select = onSelect, id = issue.id, selected] {
                         if (select) select(selected ? std::nullopt : std::optional<std::string>(id));
                       })
                       .id(issue.id));
  }
  return ui::ScrollView(ui::LazyVStack(HAlign::center, 2, std::move(rows)).padding(0, 4));
}

// The pieces are views into `text`, which must outlive them. "a\nb\n" gives "a", "b" and an empty
// last line, and an empty text gives one empty line, so the result has at least one entry. A
// carriage return stays at the end of its line.
std::vector<std::string_view> EvalEvidenceTextView::lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    const size_t lf = text.find('\n', start);
    // The rest after the last line feed is pushed even when it is empty. `start` can then equal
    // the size of the text, which substr accepts.
    if (lf == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

ui::View EvalEvidenceTextView::body(ui::Context&) const {
  ui::Views rows;
  // These views point into the member `text`, and each row copies its piece into a string of its
  // own, so no view is kept past this call.
  const auto all = lines(text);
  for (size_t i = 0; i < all.size(); ++i) {
    const auto index = std::int64_t(i);
    // Ranges may overlap or come in any order, as one match is enough. For (2, 5) the rows
    // numbered 3, 4 and 5 are tinted: the index counts from 0 and the number shown from 1.
    const bool lit = std::ranges::any_of(highlightRanges, [index](const auto& r) { return r.first <= index && index < r.second; });
    // A blank line is drawn as one space, so its row has text to take its height from and the
    // numbers stay evenly spaced.
    rows.push_back(ui::HStack(VAlign::top, 0,
                              {ui::Text(std::to_string(i + 1))
                                   .font(Zolva::Font::dataXs)
                                   .foreground(Zolva::Color::textGhost)
                                   .frame(32, std::nullopt, ui::Alignment::trailing())
                                   .padding(ui::EdgeInsets{0, 0, 0, 4}),
                               ui::Text(all[i].empty() ? std::string(" ") : std::string(all[i]))
                                   .font(Zolva::Font::dataSm)
                                   .foreground(Zolva::Color::text)
                                   .textSelection(true)})
                       .padding(4, 1)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                       .background(ui::Rectangle().fill(lit ? Zolva::Color::accent.opacity(0.1) : ui::Color::clear()))
                       .id(std::uint64_t(i)));
  }
  return ui::VStack(HAlign::leading, 0,
                    {ui::Text(title).font(Zolva::Font::subheading).foreground(Zolva::Color::textMuted).padding(6, 6),
                     ui::Rectangle().fill(Zolva::Color::border).frame(std::nullopt, 1),
                     ui::ScrollView(ui::VStack(HAlign::leading, 0, std::move(rows)).padding(0, 4), ui::ScrollAxes::both)})
      .background(ui::Rectangle().fill(Zolva::Color::surface0))
      .overlay(ui::RoundedRectangle(6).strokeBorder(Zolva::Color::border, 1))
      .clipShape(ui::RoundedRectangle(6));
}

// The prefix keeps ids from the three sources apart: a violation and a request issue that both
// have the id "7" become "gate-7" and "request-7". selectedIssue takes the same prefixes off
// again, so the two methods must change together. The order built here is the one that
// sortedIssues keeps for ties.
std::vector<Issue> EvalEvidencePanel::issues(const EvalRunItemResult& item) {
  std::vector<Issue> out;
  for (const auto& v : item.gateViolations) out.push_back({"gate-" + v.id, v.message, v.severity, "gate", 0});
  for (const auto& i : item.requestQuality.issues)
    out.push_back({"request-" + i.id, i.title, fromQuality(i.severity), "request", int(i.evidence.size())});
  for (const auto& i : item.responseQuality.issues)
    out.push_back({"response-" + i.id, i.title, fromQuality(i.severity), "response", int(i.evidence.size())});
  return out;
}

// Finds the issue anew from its prefixed id on each call, so no detail is stored beside the
// selection. An id that no longer matches, for example after the item has changed, gives nothing,
// and the panel shows its placeholder.
std::optional<EvalEvidencePanel::SelectedIssueDetail> EvalEvidencePanel::selectedIssue(const EvalRunItemResult& item,
                                                                                      const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  const std::string& s = *id;
  if (s.starts_with("gate-")) {
    // 5 is the length of "gate-". When no violation has the remaining id, the code goes on to the
    // quality lookups, whose prefixes do not match, and ends with nothing.
    const std::string rest = s.substr(5);
    for (const auto& v : item.gateViolations)
      if (v.id == rest)
        return SelectedIssueDetail{v.message, "Expected: " + v.expected + "\nActual: " + v.actual,
                                   v.blocking ? "This is a blocking violation." : "This is a non-blocking warning.", std::nullopt, {}};
  }
  // Shared by the two quality reports, which differ only in prefix, report and body text. The body
  // is attached as soon as the issue has evidence, even if lineRanges drops every entry; the text
  // then appears without tinted lines. An issue without evidence gets no text at all.
  auto quality = [&](std::string_view prefix, const PromptResponseQualityReport& report,
                     const std::string& body) -> std::optional<SelectedIssueDetail> {
    if (!s.starts_with(prefix)) return std::nullopt;
    const std::string rest = s.substr(prefix.size());
    for (const auto& i : report.issues)
      if (i.id == rest)
        return SelectedIssueDetail{i.title, i.detail, i.recommendation,
                                   i.evidence.empty() ? std::nullopt : std::optional<std::string>(body), lineRanges(i)};
    return std::nullopt;
  };
  if (auto r = quality("request-", item.requestQuality, item.requestBody)) return r;
  return quality("response-", item.responseQuality, item.responseBody);
}

ui::View EvalEvidencePanel::body(ui::Context&) const {
  // Gathered once for both the count in the header and the list, so the two agree. The selected
  // issue is looked up in the same item result further down.
  const auto gathered = issues(itemResult);
  // The binding can be unset, so it is tested before it is read, and its setter is tested again
  // before a tap uses it. Without a binding the list is still shown, but nothing can be selected.
  const std::optional<std::string> current = selectedIssueID ? selectedIssueID() : std::nullopt;
  ui::View list =
      gathered.empty()
          ? ui::View(EvalEmptySection{"checkmark.seal", "No Issues", "This item passed all quality checks."})
                .frame(ui::FrameBounds{.maxHeight = ui::infinity})
          : ui::View(EvalIssueListView{gathered, current, [set = selectedIssueID.set](std::optional<std::string> id) {
              if (set) set(std::move(id));
            }});
  ui::View column =
      ui::VStack(0, {ui::HStack(VAlign::center,
                                {ui::Text("Issues").font(Zolva::Font::subheading).foreground(Zolva::Color::textMuted), ui::Spacer(),
                                 ui::Text(std::to_string(gathered.size())).font(Zolva::Font::badge).foreground(Zolva::Color::textFaint)})
                         .padding(6),
                     ui::Rectangle().fill(Zolva::Color::border).frame(std::nullopt, 1), list})
          .frame(ui::FrameBounds{.minWidth = 200, .idealWidth = 260, .maxWidth = 260, .maxHeight = ui::infinity});

  ui::View detail;
  // Nothing is selected by default: with no id the detail side asks for a choice, even when the
  // list has issues. Gate violations fill the title, detail and recommendation but have no
  // evidence text, so the numbered view is left out for them.
  if (const auto selected = selectedIssue(itemResult, current)) {
    ui::Views parts{ui::Text(selected->title).font(Zolva::Font::heading).foreground(Zolva::Color::text),
                    ui::Text(selected->detail).font(Zolva::Font::body).foreground(Zolva::Color::textMuted),
                    ui::VStack(HAlign::leading, 4,
                               {ui::Text("Recommendation").font(Zolva::Font::subheading).foreground(Zolva::Color::textFaint),
                                ui::Text(selected->recommendation).font(Zolva::Font::body).foreground(Zolva::Color::textMuted)})
                        .padding(6)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                        .background(ui::Rectangle().fill(Zolva::Color::accent.opacity(0.06)))
                        .clipShape(ui::RoundedRectangle(4))};
    if (selected->evidenceText)
      parts.push_back(ui::View(EvalEvidenceTextView{*selected->evidenceText, selected->highlightRanges, "Evidence"}));
    detail = ui::ScrollView(ui::VStack(HAlign::leading, 10, std::move(parts)).padding(10));
  } else {
    detail = ui::View(EvalEmptySection{"doc.text.magnifyingglass", "Select an Issue", "Choose an issue from the list to view evidence."})
                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  }
  return ui::HStack(VAlign::top, 0,
                    {column, ui::Rectangle().fill(Zolva::Color::border).frame(1, std::nullopt),
                     detail.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})});
}

}  // namespace skorvel
