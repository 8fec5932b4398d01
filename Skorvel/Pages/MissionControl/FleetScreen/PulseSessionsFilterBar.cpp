/*
 * Builds the session filter controls over a shared PulseSessionsModel. body reads the current
 * values, draws each control from them and attaches actions that write back to the model, so the
 * bar itself holds no filter choice. Values are read with get() while building and with peek() in
 * callbacks that run later. The finished controls are then offered in several arrangements, from
 * widest to narrowest, and ViewThatFits picks one for the width at hand.
 */
#include "Skorvel/Pages/MissionControl/FleetScreen/PulseSessionsFilterBar.h"

#include <cctype>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetScreenParts.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace fleetscreen;
using Model = PulseSessionsModel;

namespace {

constexpr ui::Color rule = ui::Color::white(1, 0.08);
constexpr ui::Color accentBlue = colorFromHex(0x0070F3u);
constexpr ui::Color surface = ui::Color::white(1, 0.04);
// Serves both the focused search field and the selected segment of a group.
constexpr ui::Color surfaceFocus = ui::Color::white(1, 0.08);

ui::Font controlLabel() { return mono(9, ui::FontWeight::semibold); }

// The plain style leaves the look to the label, which brings its own padding, fill and border.
ui::View plainButton(ui::View label, std::function<void()> action) {
  return ui::Button(std::move(label), std::move(action)).buttonStyle(ui::PlainButtonStyle{});
}

// Segments or pills that touch, with one border around the group.
ui::View group(ui::Views items) {
  // With no spacing the items touch, and the clip rounds just the outer corners of the row. The
  // border is laid on after the clip, so the items' fills do not cover it.
  return ui::HStack(ui::VAlign::center, 0, std::move(items))
      .clipShape(ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(rule, 1));
}

// One choice in a group. The text stays on one line at its natural width, so a tight row cannot
// shorten it. Selection shows as brighter text and a fill, and is also given as an accessibility
// trait, since colour alone does not reach a screen reader.
ui::View segment(const std::string& text, double tracking, bool selected, double insetX, std::string label,
                 std::function<void()> action) {
  ui::View body = ui::Text(text)
                      .font(controlLabel())
                      .tracking(tracking)
                      .lineLimit(1)
                      .fixedSize()
                      .foreground(selected ? white() : white(0.55))
                      .padding(insetX, 6)
                      .background(selected ? surfaceFocus : ui::Color::clear());
  ui::View b = plainButton(body, std::move(action)).accessibilityLabel(std::move(label));
  return selected ? b.accessibilityAddTraits("selected") : b;
}

std::string upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast. The conversion goes byte by byte, so it suits ASCII titles and not multi-byte
  // letters.
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ui::View PulseSessionsFilterBar::body(ui::Context&) const {
  // The callbacks capture this local handle to the model instead of the view.
  auto m = model;
  const bool focused = searchFocus.get();
  const std::string& text = m->searchText.get();

  // Search field.
  ui::TextFieldOptions fieldOptions;
  fieldOptions.bordered = false;
  fieldOptions.placeholderColor = white(0.32);
  // Edits go straight into the model, so the field and the session filter share one text and there
  // is nothing to submit.
  ui::Binding<std::string> textBinding{[m] { return m->searchText.peek(); }, [m](std::string v) { m->searchText = std::move(v); }};
  // One slot serves two purposes: a clear button once there is text, the shortcut hint while the
  // field is empty. The hint is hidden from accessibility because it is only a visual cue.
  ui::View trailing =
      !text.empty()
          ? plainButton(ui::Image("xmark.circle.fill").font(sans(12)).foreground(white(0.45)), [m] { m->searchText = std::string(); })
                .accessibilityLabel("Clear search")
          : ui::Text(searchKeyHint)
                .font(mono(9, ui::FontWeight::medium))
                .tracking(0.6)
                .foreground(white(0.3))
                .fixedSize()
                .padding(6, 2)
                .overlay(ui::RoundedRectangle(3).strokeBorder(white(0.15), 1))
                .accessibilityHidden();
  // The animation is keyed on focus and emptiness, not on the text. Going from an empty field to
  // "a" eases the change over 0.16 s, while going from "a" to "ab" leaves the key as it was.
  ui::View searchField =
      ui::HStack(ui::VAlign::center, 10,
                 {ui::Image("magnifyingglass").font(sans(11, ui::FontWeight::medium)).foreground(focused ? accentBlue : white(0.45)).accessibilityHidden(),
                  ui::TextField(searchPrompt, textBinding, fieldOptions)
                      .font(mono(12))
                      .foreground(white())
                      .focused(searchFocus)
                      .accessibilityLabel("Search sessions"),
                  trailing})
          .padding(12, 9)
          .background(focused ? surfaceFocus : surface, ui::RoundedRectangle(6))
          .overlay(ui::RoundedRectangle(6).strokeBorder(focused ? accentBlue.opacity(0.55) : rule, 1))
          .frame(ui::FrameBounds{.maxWidth = 420})
          .animation(ui::Animation::easeInOut(0.16), ui::AnyValue(std::make_pair(focused, text.empty())));

  // Error state.
  static const std::pair<Model::ErrorState, const char*> errorCases[] = {
      {Model::ErrorState::any, "ANY"}, {Model::ErrorState::withErrors, "ERRORS"}, {Model::ErrorState::clean, "CLEAN"}};
  // The table gives the order on screen. Each segment compares its own state with the model's
  // single value, so choosing one deselects the others without further code.
  ui::Views segments;
  const auto errorState = m->errorState.get();
  for (const auto& [state, title] : errorCases)
    segments.push_back(segment(title, 1, errorState == state, 11, std::string("Error state ") + title,
                               [m, state] { m->errorState = state; }));

  // Notable only.
  const bool notable = m->notableOnly.get();
  const ui::Color notableColor = notable ? accentBlue : white(0.55);
  // The action flips the value the model holds at the time of the click, not the one captured when
  // the view was built, so two quick clicks cancel out even if no rebuild came between them.
  ui::View notableToggle =
      plainButton(ui::HStack(ui::VAlign::center, 6,
                             {ui::Image(notable ? "flag.fill" : "flag").font(sans(9, ui::FontWeight::semibold)),
                              ui::Text("NOTABLE").font(controlLabel()).tracking(1)})
                      .foreground(notableColor)
                      .padding(11, 6)
                      .background(notable ? accentBlue.opacity(0.15) : ui::Color::clear(), ui::RoundedRectangle(4))
                      .overlay(ui::RoundedRectangle(4).strokeBorder(notable ? accentBlue.opacity(0.55) : rule, 1)),
                  [m] { m->notableOnly = !m->notableOnly.peek(); })
          .accessibilityLabel("Notable sessions only")
          .accessibilityValue(notable ? "on" : "off");

  // Runtimes.
  static const TraceRuntimeFilter chipOrder[] = {
      TraceRuntimeFilter::coreML,           TraceRuntimeFilter::ollama,   TraceRuntimeFilter::mlx,
      TraceRuntimeFilter::llamaCpp,         TraceRuntimeFilter::foundationModels, TraceRuntimeFilter::lmStudio,
      TraceRuntimeFilter::openClawGateway, TraceRuntimeFilter::httpAPI};
  // Unlike the error states and time windows, runtimes are a set: each chip toggles its own entry
  // and several can be on together.
  const auto& selection = m->runtimeSelection.get();
  // The caption is the first element of chips, so it wraps with them and counts as an item when
  // the rows are divided below.
  ui::Views chips{ui::Text("RUNTIMES").font(mono(9, ui::FontWeight::semibold)).tracking(1.4).foreground(white(0.32)).padding(ui::EdgeInsets{0, 0, 0, 4})};
  for (TraceRuntimeFilter r : chipOrder) {
    const bool on = selection.contains(r);
    // The runtime's own colour appears only in the dot, dimmed to 0.55 when off; text, fill and
    // border use neutral tones.
    const ui::Color accent = colorFromHex(TraceRuntimeFilters::accentColorHex(r));
    // Kept in its original case for the accessibility label; only the visible text is upper-cased.
    const std::string title(TraceRuntimeFilters::title(r));
    chips.push_back(
        plainButton(ui::HStack(ui::VAlign::center, 6,
                               {ui::Circle().fill(accent.opacity(on ? 1 : 0.55)).frame(5, 5),
                                ui::Text(upper(title)).font(controlLabel()).tracking(0.8).foreground(on ? white() : white(0.55)).fixedSize()})
                        .padding(9, 5)
                        .background(on ? white(0.06) : ui::Color::clear(), ui::RoundedRectangle(4))
                        .overlay(ui::RoundedRectangle(4).strokeBorder(on ? white(0.2) : rule, 1)),
                    [m, r] { m->toggleRuntime(r); })
            .accessibilityLabel("Runtime " + title)
            .accessibilityValue(on ? "on" : "off"));
  }

  // Time window.
  static const std::pair<Model::TimeWindow, const char*> windows[] = {
      {Model::TimeWindow::m5, "5m"}, {Model::TimeWindow::h1, "1h"}, {Model::TimeWindow::h24, "24h"}, {Model::TimeWindow::all, "ALL"}};
  // A single choice like the error states, with tighter tracking and padding.
  ui::Views pills;
  const auto window = m->timeWindow.get();
  for (const auto& [w, title] : windows)
    pills.push_back(segment(title, 0.8, window == w, 10, std::string("Time window ") + title, [m, w] { m->timeWindow = w; }));

  // The search field keeps room for its prompt: a narrow bar moves the toggles and the time
  // pills onto a row of their own. The runtime chips take the whole width and wrap.
  ui::View errorGroup = group(std::move(segments)), timeGroup = group(std::move(pills)).fixedSize();
  // The minimum of 300 on the search field is what makes the one-row layout fail in a narrow bar.
  // Without it the field could be squeezed and the row would still count as fitting. The two-row
  // fallback sets no minimum.
  ui::View firstRows =
      ui::ViewThatFits({ui::HStack(ui::VAlign::center, 16,
                                   {searchField.frame(ui::FrameBounds{.minWidth = 300, .maxWidth = 420}), ui::Spacer(), errorGroup,
                                    notableToggle, timeGroup}),
                        ui::VStack(ui::HAlign::leading, 10,
                                   {searchField, ui::HStack(ui::VAlign::center, 16, {errorGroup, notableToggle, ui::Spacer(), timeGroup})})},
                       ui::ScrollAxes::horizontal);
  // The chips in as few even rows as the width takes; each choice states its own height, so the
  // rows below never run under them.
  ui::Views chipLayouts;
  // Candidates run from one row upwards, so the layout with the fewest rows is offered first.
  for (std::size_t rows = 1; rows <= 4; ++rows) {
    // Division rounded up, so the items never need more than the given number of rows. The caption
    // and eight chips make nine items: two rows give (9 + 1) / 2 = 5, a line of five and one of
    // four; three rows give 11 / 3 = 3, three lines of three.
    const std::size_t perRow = (chips.size() + rows - 1) / rows;
    ui::Views lines;
    // The end is capped at the item count for a short last line: with five per row, the second
    // line runs from 5 to 9, not 10. The items are copied, since each candidate needs the full
    // set.
    for (std::size_t start = 0; start < chips.size(); start += perRow)
      lines.push_back(ui::HStack(ui::VAlign::center, 6,
                                 ui::Views(chips.begin() + std::ptrdiff_t(start), chips.begin() + std::ptrdiff_t(std::min(chips.size(), start + perRow)))));
    chipLayouts.push_back(ui::VStack(ui::HAlign::leading, 8, std::move(lines)));
  }
  // The frame lets the chips shrink below their natural width or fill the bar, and keeps them at
  // the leading edge.
  return ui::VStack(ui::HAlign::leading, 12,
                    {firstRows, ui::ViewThatFits(std::move(chipLayouts), ui::ScrollAxes::horizontal)
                                    .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})});
}

}  // namespace skorvel
