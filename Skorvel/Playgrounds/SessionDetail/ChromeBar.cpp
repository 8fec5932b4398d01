/*
 * Draws a floating bar with one button per design variant and a stepper through the sessions. The
 * bar keeps no selection itself: variant and session index are bindings, read while building and
 * written by the button actions, so whoever owns them sees each change. The index functions are
 * plain arithmetic that wraps at both ends, and the counter text is derived from the same index
 * and count. Shortcut keys appear only as labels and help texts; no key is handled in this code.
 */
#include "Skorvel/Playgrounds/SessionDetail/ChromeBar.h"

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Material.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

const ui::Color kWhite = ui::Color::white();

// The content shape makes the whole 22 by 22 square clickable, not just the strokes of the symbol.
// The help text doubles as the accessibility label.
ui::View chevron(const char* systemName, std::string help, std::function<void()> action) {
  auto label = ui::Image(systemName)
                   .font(ui::Font::system(10, ui::FontWeight::semibold))
                   .foreground(kWhite.opacity(0.6))
                   .frame(22, 22)
                   .contentShape(ui::Rectangle());
  return ui::Button(std::move(label), std::move(action))
      .buttonStyle(ui::PlainButtonStyle{})
      .help(help)
      .accessibilityLabel(help);
}

}  // namespace

// Counts from 1 for display, and gives 0 when there are no sessions, which also avoids a remainder
// by zero. The remainder brings an index past the end back into range: index 4 of 3 sessions shows
// as 2.
std::int64_t ChromeBar::displayIndex() const {
  if (sessionCount < 1) return 0;
  return sessionIndex() % sessionCount + 1;
}

// Reads "2/3" followed by the runtime's short name, or "0/0" with a count of zero; without a
// current session the name is left off.
std::string ChromeBar::counterText() const {
  std::string text = std::to_string(displayIndex()) + "/" + std::to_string(sessionCount);
  if (sessionCount > 0 && currentSession)
    text += " \u00B7 " + std::string(TraceRuntimeFilters::shortName(currentSession->runtime));
  return text;
}

// In C++ the remainder of a negative number is negative, so the count is added and the remainder
// taken again: index 0 of 3 gives -1, then 2, the last session. Without sessions the index comes
// back unchanged.
std::int64_t ChromeBar::previousIndex(std::int64_t index, std::int64_t count) {
  if (count <= 0) return index;
  return ((index - 1) % count + count) % count;
}

// Index 2 of 3 wraps to 0. The second remainder matters for negative indexes: -5 gives -4 % 3 = -1
// and then 2.
std::int64_t ChromeBar::nextIndex(std::int64_t index, std::int64_t count) {
  if (count <= 0) return index;
  return ((index + 1) % count + count) % count;
}

// The index counts from 0 and the keys from 1, so the first pill shows the hint for key 1.
std::string ChromeBar::keyHint(std::size_t shortcutIndex) {
  return platform::host::commandKeyHint(std::to_string(shortcutIndex + 1));
}

// One shape serves the background, the border and the clickable area, so they can't drift apart.
// An unselected pill keeps a background and border in clear colour, which leaves its structure the
// same in both states.
ui::View ChromeBar::pill(SessionDetailVariant pillVariant, std::size_t shortcutIndex) const {
  const auto& f = facts(pillVariant);
  const bool selected = variant() == pillVariant;
  auto shape = ui::RoundedRectangle(6);
  auto label = ui::HStack(ui::VAlign::center, 6, {
                              ui::Text(std::string(f.glyph))
                                  .font(ui::Font::system(11, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                                  .foreground(selected ? kWhite : kWhite.opacity(0.45)),
                              ui::Text(std::string(f.title))
                                  .font(ui::Font::system(11, ui::FontWeight::medium))
                                  .foreground(selected ? kWhite : kWhite.opacity(0.6)),
                              ui::Text(keyHint(shortcutIndex))
                                  .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                  .foreground(kWhite.opacity(0.25)),
                          })
                   .padding(10, 7)
                   .background(selected ? kWhite.opacity(0.08) : ui::Color::clear(), shape)
                   .overlay(shape.strokeBorder(selected ? kWhite.opacity(0.18) : ui::Color::clear(), 1))
                   .contentShape(shape);
  // Captures the binding and the variant by value, not `this`, since the click comes after the bar
  // has been built.
  return ui::Button(std::move(label), [binding = variant, pillVariant] {
           // A click on the current variant ends here, so it neither writes the binding nor starts
           // an animation.
           if (binding() == pillVariant) return;
           // The binding is set inside the callback so that the switch happens as part of the
           // animation.
           playgrounds::withVariantAnimation(0.22, [&] { binding.set(pillVariant); });
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .help(std::string(f.description));
}

// The position in kAllSessionDetailVariants sets both the order of the pills and the digit in
// their hints, so reordering that list changes the hints too. Each pill is identified by its raw
// value, not its position.
ui::View ChromeBar::variantPills() const {
  ui::Views pills;
  for (std::size_t i = 0; i < kAllSessionDetailVariants.size(); ++i)
    pills.push_back(pill(kAllSessionDetailVariants[i], i).id(rawValue(kAllSessionDetailVariants[i])));
  return ui::HStack(ui::VAlign::center, 4, std::move(pills));
}

ui::View ChromeBar::divider() const { return ui::Fill(kWhite.opacity(0.12)).frame(1, 22); }

ui::View ChromeBar::sessionPicker() const {
  // Makes the action for either direction. The index is read at the click, so repeated clicks go
  // on from the current session, while the count is the one from when the bar was built.
  auto step = [index = sessionIndex, count = sessionCount](bool forward) {
    return [index, count, forward] {
      if (count <= 0) return;
      index.set(forward ? nextIndex(index(), count) : previousIndex(index(), count));
    };
  };
  // The minimum width of 110 keeps the chevrons in place while the text inside grows from "9/12"
  // to "10/12".
  auto counter = ui::VStack(ui::HAlign::center, 1, {
                                ui::Text("SESSION")
                                    .font(ui::Font::system(8, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                                    .tracking(1.2)
                                    .foreground(kWhite.opacity(0.35)),
                                ui::Text(counterText())
                                    .font(ui::Font::system(10, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                    .monospacedDigit()
                                    .foreground(kWhite.opacity(0.85)),
                            })
                     .frame(ui::FrameBounds{.minWidth = 110});
  return ui::HStack(ui::VAlign::center, 8, {
                        chevron("chevron.left", "Previous session  (,)", step(false)),
                        counter,
                        chevron("chevron.right", "Next session  (.)", step(true)),
                    })
      .padding(6, 0);
}

// The material is laid over the dark fill, and both use the shape of the border, so the corners
// coincide.
ui::View ChromeBar::body(ui::Context&) const {
  auto shape = ui::RoundedRectangle(10);
  return ui::HStack(ui::VAlign::center, 14, {variantPills(), divider(), sessionPicker()})
      .padding(6, 5)
      .background(ui::ZStack({shape.fill(ui::Color::black().opacity(0.78)),
                              ui::materialFill(shape, ui::Material::ultraThin, 0.55)}))
      .overlay(shape.strokeBorder(kWhite.opacity(0.1), 1))
      .shadow(ui::Color::black().opacity(0.5), 18, 0, 8);
}

}  // namespace skorvel
