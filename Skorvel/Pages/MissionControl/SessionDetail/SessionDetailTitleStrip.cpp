// The title strip: the session's trace, runtime, status and follow-up mark, and the actions.
// Also the keyboard help card.
#include <fmt/format.h>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Material.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailControls.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::sessiondetail {

namespace {

ui::View icon(const std::string& name, double size, ui::Color color) {
  return ui::Image(name).font(ui::Font::system(size, ui::FontWeight::semibold)).foreground(color);
}

// How far a narrow strip has folded its chips: each step leaves out more of their words.
enum class Fold { none, labels, all };

ui::View traceIdChip(const Frame& f, Fold fold) {
  const bool copied = f.s.copiedItem == "trace";
  auto copy = f.copy;
  const std::string id = VitalsSessionDetailView::traceIDText(f.view.session);
  ui::Views parts;
  if (fold == Fold::none) parts.push_back(ui::Text("TRACE").font(tok::labelFont()).tracking(1.4).foreground(tok::textMuted));
  parts.push_back(ui::Text(VitalsSessionDetailView::shortTraceID(id)).font(tok::mono(11, ui::FontWeight::medium)).foreground(tok::text));
  parts.push_back(icon(copied ? "checkmark" : "doc.on.doc", 8, copied ? tok::good : tok::textGhost));
  ui::View label = ui::HStack(ui::VAlign::center, 6, std::move(parts))
                       .fixedSize()  // the short id stays on one line; the title gives way first
                       .contentShape(ui::Rectangle());
  return ui::Button(label, [copy, id] { copy(id, "trace"); }).buttonStyle(ui::PlainButtonStyle{}).help("Copy trace ID");
}

ui::View runtimeChip(const Frame& f, Fold fold) {
  const auto accent = TraceRuntimeFilters::accentColor(f.view.session.runtime);
  const std::string name(TraceRuntimeFilters::title(f.view.session.runtime));
  std::string title = name;
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ui::View dot = ui::Circle().fill(ui::Color{float(accent.red), float(accent.green), float(accent.blue), 1}).frame(5, 5);
  if (fold != Fold::none) return dot.help(name).accessibilityLabel(name);
  return ui::HStack(ui::VAlign::center, 6, {dot, ui::Text(title).font(tok::labelFont()).tracking(1.4).foreground(tok::textPrimary)}).fixedSize();
}

ui::View statusChip(const Frame& f, Fold fold) {
  const auto& session = f.view.session;
  std::string text;
  ui::Color color = tok::good;
  if (session.errorCount == 1) text = "1 ERROR", color = tok::critical;
  else if (session.errorCount >= 2) text = fmt::format("{} ERRORS", session.errorCount), color = tok::critical;
  else if (f.severity == ObservatoryThresholdSeverity::nominal) text = "HEALTHY";
  else text = "DEGRADED", color = tok::amber;
  const bool active = session.errorCount >= 1 && f.model.firstFailureSpan;
  ui::Views mark{ui::Circle().fill(color).frame(6, 6)};
  if (color != tok::good) mark.push_back(ui::Circle().strokeBorder(color.opacity(0.45), 1).frame(14, 14));
  ui::Views row{ui::ZStack(std::move(mark)).frame(14, 14)};
  if (fold != Fold::all) row.push_back(ui::Text(text).font(tok::labelFont()).tracking(1.5).foreground(color));
  if (active) row.push_back(icon("arrow.down.right", 8, color.opacity(0.7)));
  ui::View label = ui::HStack(ui::VAlign::center, 6, std::move(row))
                       .fixedSize()
                       .padding(ui::EdgeInsets{4, 8, 4, 8})
                       .background(color.opacity(0.08), ui::RoundedRectangle(4))
                       .overlay(ui::RoundedRectangle(4).strokeBorder(color.opacity(0.22), 1))
                       .contentShape(ui::Rectangle());
  auto open = f.view.onOpenSpanInTraces;
  const zolva::tracekit::TelemetrySpan* failure = f.model.firstFailureSpan;
  auto model = f.modelPtr;  // owns the trace, so the failing span stays alive for the click
  ui::View chip = ui::Button(label, [open, failure, model, active] {
                    if (active && failure && open) open(*failure);
                  })
                      .buttonStyle(ui::PlainButtonStyle{})
                      .disabled(!active)
                      .help(active ? "Open first failure in Traces" : "Session status");
  return fold == Fold::all ? chip.accessibilityLabel(text) : chip;
}

ui::View followUpBadge(const Frame& f, Fold fold) {
  auto* store = f.followUp;
  const std::string id = f.view.session.id();
  ui::Views parts{icon("star.fill", 9, tok::amber)};
  if (fold == Fold::none) parts.push_back(ui::Text("FLAGGED").font(tok::labelFont()).tracking(1.4).foreground(tok::amber));
  ui::View label = ui::HStack(ui::VAlign::center, 5, std::move(parts))
                       .fixedSize()
                       .padding(ui::EdgeInsets{3, 7, 3, 7})
                       .background(tok::amber.opacity(0.10), ui::RoundedRectangle(3))
                       .overlay(ui::RoundedRectangle(3).strokeBorder(tok::amber.opacity(0.30), 1));
  return ui::Button(label, [store, id] {
           if (store) store->setMarked(false, id);
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .help("Unmark for follow-up");
}

ui::View toolbarButton(const std::string& systemImage, ui::Color tint, const std::string& help, std::function<void()> action) {
  ui::View face = icon(systemImage, 11, tint)
                      .frame(28, 28)
                      .background(tok::surface, ui::RoundedRectangle(4))
                      .overlay(ui::RoundedRectangle(4).strokeBorder(tok::ruleStrong, 1));
  return ui::Button(face, std::move(action)).buttonStyle(ui::PlainButtonStyle{}).help(help).accessibilityLabel(help);
}

// Folded, the eval-set button shows its icon alone; its help text still names it.
ui::View actionToolbar(const Frame& f, bool folded) {
  const auto& v = f.view;
  const bool copied = f.s.copiedItem == "trace";
  auto copy = f.copy;
  const std::string id = v.session.id();
  auto* store = f.followUp;
  const bool marked = f.marked;
  auto st = f.st;
  ui::Views evalParts{ui::Image("checklist").font(tok::labelFont())};
  if (!folded) evalParts.push_back(ui::Text("Create Eval Set").font(tok::labelFont()).tracking(1.1).lineLimit(1));
  ui::View evalLabel = ui::HStack(ui::VAlign::center, 6, std::move(evalParts))
                           .fixedSize()
                           .foreground(tok::cyan)
                           .padding(ui::EdgeInsets{0, folded ? 0.0 : 9.0, 0, folded ? 0.0 : 9.0})
                           .frame(folded ? std::optional(28.0) : std::nullopt, 28)
                           .background(tok::surface, ui::RoundedRectangle(4))
                           .overlay(ui::RoundedRectangle(4).strokeBorder(tok::cyan.opacity(0.42), 1));
  auto onEval = v.onCreateEvalSet;
  auto onOpen = v.onOpenTraceInTraces;
  const std::string markHelp = marked ? "Unmark for follow-up" : "Mark for follow-up";
  return ui::HStack(
      ui::VAlign::center, 4,
      {ui::Button(evalLabel, [onEval] { if (onEval) onEval(); })
           .buttonStyle(ui::PlainButtonStyle{})
           .help("Create eval set from this session")
           .accessibilityLabel("Create eval set from this session"),
       toolbarButton("point.3.connected.trianglepath.dotted", tok::cyan, "Open trace in Traces", [onOpen] { if (onOpen) onOpen(); }),
       toolbarButton(copied ? "checkmark" : "square.on.square", copied ? tok::good : tok::textMuted, "Copy trace ID",
                     [copy, traceID = VitalsSessionDetailView::traceIDText(v.session)] { copy(traceID, "trace"); }),
       toolbarButton(marked ? "star.fill" : "star", marked ? tok::amber : tok::textMuted, markHelp,
                     [store, id, marked] { if (store) store->setMarked(!marked, id); }),
       toolbarButton("questionmark", f.s.showHelpOverlay ? tok::cyan : tok::textMuted, "Keyboard shortcuts (?)",
                     [st] { st.update([](State& s) { s.showHelpOverlay = !s.showHelpOverlay; }); }),
       ui::Rectangle().fill(tok::ruleFaint).frame(1, 16).padding(ui::EdgeInsets{0, 2, 0, 2}),
       ui::View(SessionDetailCloseButton{v.onClose})})
      .fixedSize();
}

ui::View helpRow(const std::string& key, const std::string& description) {
  return ui::HStack(ui::VAlign::center, 10,
                    {ui::Text(key)
                         .font(tok::mono(10, ui::FontWeight::semibold))
                         .foreground(tok::text)
                         .padding(ui::EdgeInsets{2, 6, 2, 6})
                         .frame(ui::FrameBounds{.minWidth = 60, .alignment = ui::Alignment::leading()})
                         .background(tok::surface, ui::RoundedRectangle(3))
                         .overlay(ui::RoundedRectangle(3).strokeBorder(tok::ruleStrong, 1)),
                     ui::Text(description).font(tok::bodyFont()).foreground(tok::textPrimary).lineLimit(1), ui::Spacer(0)});
}

}  // namespace

ui::View titleStrip(const Frame& f) {
  // A narrow strip folds its chips to their marks, and the eval-set button to its icon, rather
  // than squeezing their words; the toolbar folds the actions before the chips.
  ui::Views chipFolds;
  for (Fold fold : {Fold::none, Fold::labels, Fold::all}) {
    ui::Views chips{traceIdChip(f, fold), runtimeChip(f, fold), statusChip(f, fold)};
    if (f.marked) chips.push_back(followUpBadge(f, fold));
    chipFolds.push_back(ui::HStack(ui::VAlign::center, 12, std::move(chips)));
  }
  ui::View metrics = ui::ViewThatFits(std::move(chipFolds), ui::ScrollAxes::horizontal);
  ui::View actions = ui::ViewThatFits({actionToolbar(f, false), actionToolbar(f, true)}, ui::ScrollAxes::horizontal);
  return ui::View(shell::CommandCenterTopToolbar{"scope", "Session", f.view.session.trace.displayName(), tok::severityColor(f.severity),
                                                 ui::Views{metrics}, ui::Views{actions}});
}

ui::View helpOverlay(const Frame& f) {
  auto st = f.st;
  auto rule = [] { return ui::Rectangle().fill(tok::ruleFaint).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); };
  const std::pair<std::string, std::string> keys[] = {
      {"Esc", "Close detail"},
      {platform::host::commandKeyHint("W"), "Close detail"},
      {", / .", "Previous / next session"},
      {platform::host::commandKeyHint("1\u20138"), "Switch variant"},
      {"?", "Show / hide this sheet"},
  };
  const std::pair<std::string, std::string> gestures[] = {
      {"click row", "Inspect span attributes"},
      {"status pill", "Jump to first failure"},
      {"hover wave", "Concurrency at this time"},
  };
  ui::Views first, second;
  for (const auto& [k, d] : keys) first.push_back(helpRow(k, d));
  for (const auto& [k, d] : gestures) second.push_back(helpRow(k, d));
  ui::View close = ui::Button(ui::Image("xmark").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(tok::textMuted).frame(18, 18),
                              [st] { st.update([](State& s) { s.showHelpOverlay = false; }); })
                       .buttonStyle(ui::PlainButtonStyle{})
                       .accessibilityLabel("Close keyboard help");
  return ui::VStack(ui::HAlign::leading, 12,
                    {ui::HStack(ui::VAlign::center, 0, {ui::Text("KEYBOARD").font(tok::labelFont()).tracking(1.6).foreground(tok::textMuted), ui::Spacer(), close}),
                     rule(), ui::VStack(ui::HAlign::leading, 8, std::move(first)), rule(), ui::VStack(ui::HAlign::leading, 8, std::move(second))})
      .padding(14)
      // 240 points cut the longer descriptions at this font; 288 holds them on one line.
      .frame(288)
      .background(ui::ZStack({ui::RoundedRectangle(6).fill(ui::Color::black().opacity(0.92)),
                              ui::materialFill(ui::RoundedRectangle(6), ui::Material::ultraThin, 0.4)}))
      .overlay(ui::RoundedRectangle(6).strokeBorder(ui::Color::white(1, 0.12), 1))
      .shadow(ui::Color::black().opacity(0.5), 16, 0, 6)
      .accessibilityLabel("Keyboard help");
}

}  // namespace skorvel::sessiondetail
