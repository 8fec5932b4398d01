#include "Skorvel/Pages/Evals/LinearWorkspaceInspector.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/EvalLinearVisual.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pf = platform::foundation;
using ui::HAlign;
using ui::VAlign;
using RunRow = EvalLinearWorkspaceState::RunRow;

namespace {

struct StatusLook {
  const char* label;
  LinearStatusPill::Tone tone;
};

StatusLook statusLook(const RunRow* run) {
  if (!run) return {"Backlog", LinearStatusPill::Tone::warning};
  switch (run->status) {
    case EvalLinearStatus::passed: return {"Done", LinearStatusPill::Tone::nominal};
    case EvalLinearStatus::failed: return {"Triage", LinearStatusPill::Tone::danger};
    case EvalLinearStatus::queued: return {"Backlog", LinearStatusPill::Tone::warning};
    case EvalLinearStatus::running: return {"In Progress", LinearStatusPill::Tone::info};
  }
  return {"Backlog", LinearStatusPill::Tone::warning};
}

ui::View inlineChip(const std::string& text, ui::Color color) {
  return ui::HStack(VAlign::center, 4,
                    {ui::Circle().fill(color).frame(6, 6),
                     ui::Text(text).font(LinearType::body).foreground(LinearPalette::text).lineLimit(1).truncationMode(
                         ui::TruncationMode::middle).cutsOnPurpose()})
      .padding(ui::EdgeInsets{2, 6, 2, 6})
      .overlay(ui::RoundedRectangle(4).strokeBorder(color.opacity(0.24), 1));
}

ui::View priorityBars(int level, ui::Color color) {
  ui::Views bars;
  const double heights[] = {4, 6, 8, 10};
  for (int i = 0; i < 4; ++i)
    bars.push_back(ui::RoundedRectangle(1).fill(i < level ? color : ui::Color::white(1, 0.08)).frame(2, heights[i]));
  return ui::HStack(VAlign::bottom, 2, std::move(bars));
}

ui::View propertyRow(const char* label, ui::View value) {
  return ui::HStack(VAlign::center,
                    {ui::Text(label)
                         .font(ui::Font::system(11))
                         .foreground(LinearPalette::textFaint)
                         .frame(92, std::nullopt, ui::Alignment::leading()),
                     ui::Spacer(0), value.font(ui::Font::system(12, ui::FontWeight::medium)).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose()})
      .padding(12, 0)
      .frame(std::nullopt, 28);
}

ui::View eyebrowText(const char* text) {
  return ui::Text(text).font(LinearType::eyebrow).tracking(1.2).foreground(LinearPalette::textFaint);
}

}  // namespace

const RunRow* LinearWorkspaceInspector::inspectedRun(const EvalLinearWorkspaceState& state) {
  if (state.runs.empty()) return nullptr;
  if (state.selectedRunID)
    for (const auto& r : state.runs)
      if (r.id == *state.selectedRunID) return &r;
  return &state.runs.front();
}

bool LinearWorkspaceInspector::showsTheSame(const EvalLinearWorkspaceState& a, const EvalLinearWorkspaceState& b) {
  if (&a == &b) return true;
  const RunRow* ra = inspectedRun(a);
  const RunRow* rb = inspectedRun(b);
  if (bool(ra) != bool(rb) || (ra && !(*ra == *rb))) return false;
  return a.snapshotCount == b.snapshotCount && a.breadcrumbSetName == b.breadcrumbSetName && a.evidence == b.evidence &&
         a.activity == b.activity && a.actionAvailability == b.actionAvailability;
}

std::string LinearWorkspaceInspector::modelInitials(std::string_view name) {
  size_t start = 0;
  while (start < name.size()) {
    const size_t end = std::min(name.find('-', start), name.size());
    if (end > start) {
      const std::string_view piece = name.substr(start, end - start);
      return pf::uppercased(pf::prefixGraphemes(piece, 2));
    }
    start = end + 1;
  }
  return "AI";
}

double LinearWorkspaceInspector::assigneeTintOpacity(std::string_view name) {
  std::uint64_t sum = 0;
  for (size_t pos = 0; pos < name.size();) {
    const auto cp = pf::decodeUtf8(name, pos);
    if (!cp) {
      ++pos;
      continue;
    }
    sum += *cp;
  }
  const double tints[] = {0.08, 0.10, 0.12, 0.14};
  return tints[sum % 4];
}

ui::View LinearWorkspaceInspector::body(ui::Context&) const {
  const EvalLinearWorkspaceState& state = *snapshot;
  const RunRow* run = inspectedRun(state);
  const StatusLook look = statusLook(run);
  const auto status = run ? run->status : EvalLinearStatus::queued;
  const auto& avail = state.actionAvailability;

  // ---- Header -------------------------------------------------------------------------------------
  ui::View collapse = ui::View(LinearIconButton{"sidebar.right", 12, false, {}})
                          .accessibilityLabel("Collapse inspector")
                          .help("Inspector collapse is not available in this route");
  ui::View exportButton =
      ui::View(LinearIconButton{"square.and.arrow.up", 12, avail.canExportRun, actions.exportRun}).accessibilityLabel("Export eval run");
  ui::View revealButton = ui::View(LinearIconButton{"folder", 12, avail.canRevealArtifacts, actions.revealArtifacts})
                              .accessibilityLabel("Reveal eval artifacts");
  auto na = [run](const std::string RunRow::*field) { return run ? run->*field : std::string("n/a"); };
  const std::string meta = "Started " + na(&RunRow::started) + " \u00B7 " + na(&RunRow::runtime) + " \u00B7 " + na(&RunRow::model);
  const std::string shownID = pf::uppercased(run ? run->id : "no-run");
  auto idText = [&shownID] {
    return ui::Text(shownID).font(LinearType::monoSm).foreground(LinearPalette::textFaint).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose().help(shownID);
  };
  auto topRow = [&](std::optional<ui::View> id) {
    ui::Views items{ui::View(LinearStatusIcon{status, 14})};
    if (id) items.push_back(*id);
    items.insert(items.end(), {ui::View(LinearStatusPill{look.label, look.tone}).fixedSize(), ui::Spacer(), collapse, exportButton, revealButton});
    return ui::HStack(VAlign::center, 10, std::move(items));
  };
  // The id beside the status where the row holds it whole, else on a line of its own under it.
  ui::View idAndStatus = ui::ViewThatFits({topRow(idText().fixedSize()), ui::VStack(HAlign::leading, 8, {topRow(std::nullopt), idText()})},
                                          ui::ScrollAxes::horizontal);
  ui::View header =
      ui::VStack(HAlign::leading, 8,
                 {idAndStatus,
                  ui::HStack(VAlign::firstTextBaseline, 6,
                             {ui::Text(run ? run->evaluator : "No run selected")
                                  .font(LinearType::titleLg)
                                  .tracking(-0.3)
                                  .foreground(LinearPalette::text)
                                  .lineLimit(1),
                              ui::Text(run ? run->suite : state.breadcrumbSetName)
                                  .font(LinearType::body)
                                  .foreground(LinearPalette::textMuted)
                                  .lineLimit(1)}),
                  ui::HStack(VAlign::center, 4,
                             {ui::Image("clock").font(ui::Font::system(9)).foreground(LinearPalette::textFaint),
                              ui::Text(meta)
                                  .font(LinearType::monoSm)
                                  .foreground(LinearPalette::textFaint)
                                  // A narrow inspector wraps the model onto a second line rather than cut the runtime.
                                  .lineLimit(2)
                                  .fixedSize(false, true)
                                  .help(meta)})})
          .padding(ui::EdgeInsets{12, 16, 12, 16})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
          .background(ui::Rectangle().fill(EvalLinearVisual::sectionBandFill));

  // ---- Scrolling sections --------------------------------------------------------------------------
  ui::Views sections;
  if (!run) {
    sections.push_back(
        ui::VStack(HAlign::leading, 8,
                   {ui::Text("No run selected").font(LinearType::label).foreground(LinearPalette::text),
                    ui::Text("Select a persisted eval run to inspect properties, result evidence, and activity.")
                        .font(LinearType::body)
                        .foreground(LinearPalette::textMuted)})
            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
  } else {
    const bool failed = run->status == EvalLinearStatus::failed;
    const double score = std::isfinite(run->score) ? run->score : 0;
    const ui::Color scoreColor = run->status == EvalLinearStatus::passed ? EvalLinearVisual::success
                                 : failed                                 ? EvalLinearVisual::danger
                                                                          : EvalLinearVisual::warning;
    ui::Views rows;
    rows.push_back(propertyRow("Status", ui::HStack(VAlign::center, 6,
                                                    {ui::View(LinearStatusIcon{run->status, 12}),
                                                     ui::Text(look.label).font(LinearType::body).foreground(LinearPalette::text)})));
    rows.push_back(propertyRow("Priority", failed ? priorityBars(4, EvalLinearVisual::danger) : priorityBars(2, EvalLinearVisual::accent)));
    rows.push_back(propertyRow(
        "Assignee",
        ui::HStack(VAlign::center, 6,
                   {ui::RoundedRectangle(4)
                        .fill(ui::Color::white(1, assigneeTintOpacity(run->model)))
                        .frame(16, 16)
                        .overlay(ui::Text(modelInitials(run->model))
                                     .font(ui::Font::system(9, ui::FontWeight::bold))
                                     .foreground(ui::Color::white())),
                    ui::Text(run->model).font(LinearType::body).foreground(LinearPalette::text).lineLimit(1).truncationMode(
                        ui::TruncationMode::middle).cutsOnPurpose()})));
    rows.push_back(propertyRow("Runtime", inlineChip(run->runtime, LinearPalette::textMuted)));
    rows.push_back(propertyRow("Suite", inlineChip(run->suite, EvalLinearVisual::accentHi)));
    rows.push_back(propertyRow(
        "Cycle", ui::Text(state.snapshotCount < 1 ? std::string("No snapshots") : fmt::format("{} snapshots", state.snapshotCount))
                     .font(LinearType::body)
                     .foreground(EvalLinearVisual::accentHi)
                     .overlay(ui::Rectangle().fill(EvalLinearVisual::accentHi.opacity(0.35)).frame(std::nullopt, 1),
                              ui::Alignment::bottom())));
    rows.push_back(propertyRow(
        "Score", ui::HStack(VAlign::center, 6,
                            {ui::ZStack(ui::Alignment::leading(),
                                        {ui::Capsule().fill(ui::Color::white(1, 0.06)).frame(40, 3),
                                         ui::Capsule().fill(scoreColor).frame(std::max(score * 40, 2.0), 3)})
                                 .frame(40, std::nullopt, ui::Alignment::leading()),
                             ui::Text(fmt::format("{:.2f}", score)).font(LinearType::mono).monospacedDigit().foreground(LinearPalette::text)})));
    rows.push_back(propertyRow("Latency", ui::Text(run->latency).font(LinearType::mono).monospacedDigit().foreground(
                                              failed ? EvalLinearVisual::danger : LinearPalette::text)));
    rows.push_back(propertyRow("Started", ui::Text(run->started).font(LinearType::mono).foreground(LinearPalette::textMuted)));
    rows.push_back(propertyRow("Issues", ui::Text(std::to_string(run->issues)).font(LinearType::mono).monospacedDigit().foreground(
                                             run->issues >= 1 ? EvalLinearVisual::danger : LinearPalette::textMuted)));
    sections.push_back(ui::VStack(HAlign::leading, 2, std::move(rows))
                           .padding(0, 6)
                           .background(ui::Rectangle().fill(EvalLinearVisual::sectionBandFill)));

    // Sub-issues: the evidence of the selected item or of the run's first items.
    ui::Views evidence;
    if (state.evidence.empty()) {
      evidence.push_back(ui::Text("No sub-issues for the selected run.")
                             .font(LinearType::meta)
                             .foreground(LinearPalette::textFaint)
                             .padding(8, 10)
                             .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
    }
    for (size_t i = 0; i < state.evidence.size(); ++i) {
      const auto& ev = state.evidence[i];
      const std::string n = std::to_string(i + 1);
      ui::View select =
          ui::Button(ui::HStack(VAlign::center, 8,
                                {ui::View(LinearStatusIcon{ev.tone, 13}),
                                 // A title longer than the pane is wide goes on to a second line.
                                 ui::Text(ev.title).font(LinearType::body).foreground(LinearPalette::text).fixedSize(false, true),
                                 ui::Spacer(), ui::Text("EV-" + n).font(LinearType::monoSm).foreground(LinearPalette::textFaint).fixedSize()})
                         .contentShape(ui::Rectangle()),
                     [pick = actions.selectItem, item = ev.itemID] { if (pick) pick(item); })
              .buttonStyle(ui::PlainButtonStyle{})
              .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
              .accessibilityLabel("Select evidence " + n + ": " + ev.title);
      ui::Views entry{select};
      if (ev.sourceTraceID)
        entry.push_back(ui::Button(ui::Image("arrow.up.forward.square")
                                       .font(ui::Font::system(10, ui::FontWeight::semibold))
                                       .foreground(EvalLinearVisual::accentHi)
                                       .frame(22, 22),
                                   [open = actions.openTrace, id = ev.sourceTraceID] { if (open) open(id); })
                            .buttonStyle(ui::PlainButtonStyle{})
                            .help("Open source trace")
                            .accessibilityLabel("Open source trace for evidence " + n));
      evidence.push_back(
          linearHoverTint(ui::HStack(VAlign::center, 6, std::move(entry)).padding(8, 7).contentShape(ui::Rectangle()), 5).id(ev.id));
    }
    sections.push_back(ui::VStack(
        HAlign::leading, 6,
        {ui::HStack(VAlign::center,
                    {eyebrowText("SUB-ISSUES"),
                     ui::Text("\u00B7 " + std::to_string(state.evidence.size()))
                         .font(LinearType::monoSm)
                         .monospacedDigit()
                         .foreground(LinearPalette::textGhost),
                     ui::Spacer(), ui::Image("checklist").font(ui::Font::system(10, ui::FontWeight::semibold)).foreground(LinearPalette::textGhost)}),
         ui::VStack(HAlign::center, 2, std::move(evidence))
             .padding(0, 6)
             .background(ui::Rectangle().fill(EvalLinearVisual::sectionBandFill))}));

    // Activity: a timeline of recent runs and queue jobs.
    ui::Views entries;
    for (const auto& a : state.activity) {
      entries.push_back(
          ui::HStack(VAlign::top, 10,
                     {ui::ZStack({ui::Circle().fill(EvalLinearVisual::panelHi).frame(11, 11), ui::Circle().fill(a.tint).frame(7, 7)})
                          .padding(ui::EdgeInsets{2, 0, 0, 0}),
                      ui::VStack(HAlign::leading, 1,
                                 {ui::HStack(VAlign::firstTextBaseline, 4,
                                             {ui::Text("Zolva Bot").font(LinearType::bodyEm).foreground(LinearPalette::text).fixedSize(),
                                              ui::Text(pf::lowercased(a.title)).font(LinearType::body).foreground(LinearPalette::textMuted).lineLimit(1)}),
                                  ui::Text(a.detail).font(LinearType::meta).foreground(LinearPalette::textFaint).lineLimit(1)}),
                      ui::Spacer(), ui::Text(a.time).font(LinearType::monoSm).foreground(LinearPalette::textGhost).fixedSize()})
              .id(a.id));
    }
    ui::View timeline = ui::ZStack(ui::Alignment::topLeading(),
                                   {ui::Rectangle()
                                        .fill(EvalLinearVisual::divider)
                                        .frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity})
                                        .padding(ui::EdgeInsets{0, 5, 0, 0}),
                                    ui::VStack(HAlign::leading, 14, std::move(entries))});
    sections.push_back(ui::VStack(HAlign::leading, 8, {eyebrowText("ACTIVITY"), timeline}));
  }

  // ---- Composer (disabled until annotations are stored) ----------------------------------------------
  const EvalComposerTab tab = composerTab ? composerTab() : EvalComposerTab::comment;
  auto tabButton = [this, tab](const char* titleText, EvalComposerTab which) {
    const bool selected = tab == which;
    ui::View b = ui::Button(ui::VStack(HAlign::center, 4,
                                       {ui::Text(titleText).font(LinearType::metaEm).foreground(selected ? LinearPalette::text
                                                                                                         : LinearPalette::textMuted),
                                        ui::Rectangle()
                                            .fill(selected ? EvalLinearVisual::accent : ui::Color::clear())
                                            .frame(std::nullopt, 2)})
                                .padding(ui::EdgeInsets{2, 0, 0, 0})
                                .fixedSize(),
                            [set = composerTab.set, which] { if (set) set(which); })
                     .buttonStyle(ui::PlainButtonStyle{})
                     .accessibilityLabel(titleText);
    return selected ? b.accessibilityAddTraits("selected") : b;
  };
  const bool note = tab == EvalComposerTab::note;
  auto disabledIcon = [](const char* name, const char* label) {
    return ui::View(LinearIconButton{name, 12, false, [] {}}).accessibilityLabel(label);
  };
  const std::string draft = commentDraft ? commentDraft() : std::string();
  ui::View editor =
      ui::ZStack(ui::Alignment::topLeading(),
                 {ui::If(draft.empty(),
                         ui::Text(avail.commentComposerMessage)
                             .font(LinearType::body)
                             .foreground(LinearPalette::textFaint)
                             .padding(ui::EdgeInsets{8, 11, 0, 11}),
                         ui::EmptyView()),
                  ui::TextEditor(commentDraft ? commentDraft : ui::Binding<std::string>::constant(""),
                                 ui::TextFieldOptions{.bordered = false})
                      .font(LinearType::body)
                      .foreground(LinearPalette::text)
                      .frame(ui::FrameBounds{.minHeight = 56, .maxHeight = 70})
                      .padding(ui::EdgeInsets{2, 6, 0, 6})
                      .disabled(true)});
  ui::View composer =
      ui::VStack(0,
                 {ui::HStack(VAlign::center, 14, {tabButton("Comment", EvalComposerTab::comment), tabButton("Internal note", EvalComposerTab::note), ui::Spacer()})
                      .padding(ui::EdgeInsets{8, 10, 0, 10}),
                  editor,
                  ui::HStack(VAlign::center, 4,
                             {disabledIcon("paperclip", "Attach"), disabledIcon("at", "Mention"),
                              disabledIcon("face.smiling", "Insert emoji"), ui::Spacer(),
                              ui::Button(ui::Text(note ? "Save note" : "Comment")
                                             .font(ui::Font::system(12, ui::FontWeight::semibold))
                                             .foreground(ui::Color::white())
                                             .padding(12, 0)
                                             .frame(std::nullopt, 28)
                                             .background(ui::RoundedRectangle(6).fill(EvalLinearVisual::accent)),
                                         [] {})
                                  .buttonStyle(ui::PlainButtonStyle{})
                                  .disabled(true)
                                  .opacity(0.45)
                                  .help(avail.commentComposerMessage)
                                  .accessibilityLabel(note ? "Save internal note" : "Post comment")})
                      .padding(8, 6)})
          .padding(0, 6)
          .background(ui::Rectangle().fill(EvalLinearVisual::sectionBandFill));

  // Stacked under the board the pane is a short band: there the composer scrolls with the
  // sections, which would otherwise get no room between it and the header.
  if (isCompact) sections.push_back(composer.frame(ui::FrameBounds{.maxWidth = ui::infinity}));
  sections.push_back(ui::Rectangle().fill(ui::Color::clear()).frame(std::nullopt, 8));
  ui::View scroll = ui::ScrollView(ui::VStack(HAlign::leading, 16, std::move(sections)).padding(16), ui::ScrollAxes::vertical, false);
  ui::View pane = isCompact ? ui::VStack(HAlign::center, 0, {header, scroll.layoutPriority(1)})
                            : ui::VStack(HAlign::center, 0, {header, scroll.layoutPriority(1), composer.padding(12)});
  pane = isCompact ? pane.frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity})
                   : pane.frame(ui::FrameBounds{.minWidth = 300, .idealWidth = 320, .maxWidth = 340, .maxHeight = ui::infinity});
  return pane.background(ui::Rectangle().fill(EvalLinearVisual::panelHi));
}

}  // namespace skorvel
