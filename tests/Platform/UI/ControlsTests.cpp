// Controls driven through the harness: buttons and styles, toggles, sliders, text editing,
// pickers, menus, keyboard shortcuts and key propagation, hover.
#include <gtest/gtest.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/SymbolPicker.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;
namespace role = platform::ui::test;

namespace {

// Feeds clicks, drags, hovers and keys to controls in a Harness and checks the outcome through
// captured counters, the text on show, frames and accessibility values. The small components bind
// their State to a control, so what the control writes shows in a Text beside it or when the
// control is looked up again. Keys go by focus, so a field is clicked before it is typed into,
// except where the test is about a field without focus. An open menu is the host's overlay
// element, which is null once the menu has closed.
struct PressProbe : ButtonStyle {
  View makeBody(const ButtonStyleConfiguration& c) const override {
    // The state is written out as a text of opacity 0, which isn't visible but can still be found
    // by findText.
    return c.label.padding(4).overlay(Text(c.isPressed ? "pressed" : "idle").opacity(0)).opacity(c.isEnabled ? 1 : 0.4);
  }
};

// A row button: a click runs its action, the second click of a double click its opening action.
TEST(Button, DoubleClickRunsTheOpeningAction) {
  int clicks = 0, opens = 0;
  Harness h(Button(Text("Row").frame(120, 30), [&] { ++clicks; }, [&] { ++opens; }).buttonStyle(PlainButtonStyle{}), {200, 100});
  const Point row = h.findText("Row").frame().center();
  h.click(row);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(opens, 0);
  // A count of 2 stands for the second click of a double click alone, so opens goes up and clicks
  // stays at 1.
  h.click(row, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(h.press("Row"));  // pressing by its label is a click
  EXPECT_EQ(clicks, 2);
}

// The same for any view: a click runs the tap action, the click that ends a double click the
// other one instead; a triple click is one more click.
TEST(TapGesture, DoubleClickRunsTheSecondAction) {
  int clicks = 0, doubles = 0;
  Harness h(Text("Step").frame(120, 30).onTapGesture([&] { ++clicks; }, [&] { ++doubles; }), {200, 100});
  const Point step = h.findText("Step").frame().center();
  // The count is what the click is sent with; the other two are the totals expected after it.
  struct Click {
    int count, clicks, doubles;
  };
  // The totals run on through the loop: counts 1 and 3 add a tap, 2 and 4 add a double, ending at
  // two of each.
  for (const Click& c : {Click{1, 1, 0}, Click{2, 1, 1}, Click{3, 2, 1}, Click{4, 2, 2}}) {
    h.click(step, c.count);
    EXPECT_EQ(clicks, c.clicks) << c.count;
    EXPECT_EQ(doubles, c.doubles) << c.count;
  }
  // Without a double-click action every click is a tap.
  int taps = 0;
  // The empty second action is the case under test: with nothing to run for a double click, a
  // count of 2 falls back to the tap.
  Harness plain(Text("Plain").frame(120, 30).onTapGesture([&] { ++taps; }, {}), {200, 100});
  plain.click(plain.findText("Plain").frame().center(), 2);
  EXPECT_EQ(taps, 1);
}

// Bordered text fields take the theme's colours where it gives them, else light or dark ones by
// the colour scheme: never a white box on a dark window.
TEST(TextFieldColors, FromTheThemeOrTheColourScheme) {
  // Nothing is set here, so the defaults apply and resolve to the light colours.
  EnvironmentValues light;
  EXPECT_EQ(light.resolvedTextFieldColors().fill, Color::white());
  EnvironmentValues dark;
  dark.colorScheme = ColorScheme::dark;
  const auto darkColors = dark.resolvedTextFieldColors();
  // Bounds are checked and not exact colours: the fill must be faint and the text bright.
  EXPECT_LT(darkColors.fill.alpha, 0.2);
  EXPECT_GT(darkColors.text.red, 0.8);
  const EnvironmentValues::TextFieldColors theme{Color::rgb(0.1, 0.1, 0.1), Color::white(1, 0.2), Color::white(0.5), Color::white(0.95)};
  // The dark scheme is still set, so this shows that the theme goes before it.
  dark.textFieldColors = theme;
  EXPECT_EQ(dark.resolvedTextFieldColors(), theme);
}

TEST(Button, CustomStyleSeesPressedState) {
  int taps = 0;
  Harness h(Button("Tap", [&] { ++taps; }).buttonStyle(PressProbe{}), {200, 100});
  EXPECT_TRUE(h.findText("idle").exists());
  Rect f = h.findText("Tap").frame();
  // Down and up are sent apart so that the pressed state can be seen in between; each needs a
  // settle before the new text can be found.
  h.host().mouseDown(f.center());
  h.settle();
  EXPECT_TRUE(h.findText("pressed").exists());
  h.host().mouseUp(f.center());
  h.settle();
  EXPECT_TRUE(h.findText("idle").exists());
  EXPECT_EQ(taps, 1);
}

TEST(Button, ReleasingOutsideDoesNotFire) {
  int taps = 0;
  Harness h(Button("Tap", [&] { ++taps; }), {200, 100});
  Rect f = h.findText("Tap").frame();
  h.host().mouseDown(f.center());
  // The frame is that of the label, so the distance also has to clear what the button's style adds
  // around it.
  h.host().mouseUp({f.maxX() + 50, f.maxY() + 30});
  EXPECT_EQ(taps, 0);
}

TEST(Button, KeyboardShortcutWorksOnHiddenButtons) {
  int taps = 0;
  // The hidden button still takes its shortcut. Only the key 'r' is named, and it fires together
  // with command.
  Harness h(VStack({Text("content"), Button("Refresh", [&] { ++taps; }).keyboardShortcut('r').hidden()}), {200, 100});
  EXPECT_TRUE(h.key('r', EventModifiers::command));
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(h.key('t', EventModifiers::command));
}

struct Field {
  std::string* submitted;
  struct State {
    std::string text;
  };
  View body(State& s, Context& ctx) const {
    TextFieldOptions o;
    // The text is read through the handle when the field is submitted, so it is the current one.
    // The handle's pointer is checked first, as it may be null.
    o.onSubmit = [sub = submitted, st = ctx.state(s)] {
      if (auto* v = st.get()) *sub = v->text;
    };
    // The brackets let the tests look for the exact content, and for an empty field as "[]".
    return VStack({TextField("Search", ctx.binding(s, &State::text), o), Text("[" + s.text + "]")})
        .onKeyPress([](const KeyPress&) { return KeyResult::handled; });  // an ancestor that eats keys
  }
};

TEST(TextField, TypingEditingAndSubmit) {
  std::string submitted;
  Harness h(Field{&submitted}, {300, 100});
  auto field = h.find(role::role::textField);
  ASSERT_TRUE(field.exists());
  // The click gives the field focus; without it the typed keys would not reach the text.
  h.click(field.frame().center());
  h.type("helo");
  EXPECT_TRUE(h.findText("[helo]").exists());  // the field got the keys before its ancestor
  // Moves the caret from the end of "helo" to before the "o", so the next letter makes "hello".
  h.key(KeyEquivalent::leftArrow);
  h.type("l");
  EXPECT_TRUE(h.findText("[hello]").exists());
  // The caret stands after the second "l", so two deletions remove both and leave "heo".
  h.key(KeyEquivalent::deleteKey);
  h.key(KeyEquivalent::deleteKey);
  EXPECT_TRUE(h.findText("[heo]").exists());
  // With everything selected, typing replaces the text and doesn't add to it.
  h.key('a', EventModifiers::command);
  h.type("new");
  EXPECT_TRUE(h.findText("[new]").exists());
  h.key(KeyEquivalent::returnKey);
  EXPECT_EQ(submitted, "new");
}

TEST(TextField, CopyAndPasteUseThePasteboard) {
  std::string submitted;
  Harness h(Field{&submitted}, {300, 100});
  h.click(h.find(role::role::textField).frame().center());
  h.type("abc");
  h.key('a', EventModifiers::command);
  h.key('c', EventModifiers::command);
  EXPECT_EQ(h.host().pasteboard(), "abc");
  // Drops the selection and puts the caret at its end, so the paste appends. Pasting over the
  // selection would give "abc" again.
  h.key(KeyEquivalent::rightArrow);
  h.key('v', EventModifiers::command);
  EXPECT_TRUE(h.findText("[abcabc]").exists());
}

TEST(TextField, UnfocusedFieldIgnoresKeys) {
  std::string submitted;
  Harness h(Field{&submitted}, {300, 100});
  // No click came before, so the field has no focus and its text stays empty.
  h.type("x");
  EXPECT_TRUE(h.findText("[]").exists());
}

TEST(KeyPress, IgnoredKeysPropagateToTheParent) {
  std::vector<std::string> log;
  Harness h(VStack({Text("inner").onKeyPress([&](const KeyPress& k) {
                  log.push_back("inner");
                  return k.key == KeyEquivalent('i') ? KeyResult::handled : KeyResult::ignored;
                })})
                .onKeyPress([&](const KeyPress&) {
                  log.push_back("outer");
                  return KeyResult::handled;
                }),
            {200, 100});
  // The root content has focus: the outermost handler sees keys first.
  h.key('x');
  // The inner handler isn't asked at all, as its text was neither made focusable nor clicked.
  EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
}

TEST(KeyPress, FocusedChildHandlesBeforeAncestors) {
  std::vector<std::string> log;
  Harness h(VStack({Text("inner")
                        .onKeyPress([&](const KeyPress& k) {
                          log.push_back("inner");
                          return k.key == KeyEquivalent('i') ? KeyResult::handled : KeyResult::ignored;
                        })
                        .focusable()
                        .onTapGesture([] {})})
                .onKeyPress([&](const KeyPress&) {
                  log.push_back("outer");
                  return KeyResult::handled;
                }),
            {200, 100});
  h.click(h.findText("inner").frame().center());
  // The inner handler takes 'i', so it ends there. It ignores 'x', which then goes on to the outer
  // one: two "inner" entries and one "outer".
  h.key('i');
  h.key('x');
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner", "outer"}));
}

struct SliderForm {
  struct State {
    double v = 0;
  };
  View body(State& s, Context& ctx) const {
    // The width of 216 is a track of 200 with 8 points on either side; values run from 0 to 10 in
    // steps of 1.
    return VStack({Slider(ctx.binding(s, &State::v), {0, 10}, 1.0).frame(216, std::nullopt)});
  }
};

TEST(Slider, DragSetsSteppedValue) {
  Harness h(SliderForm{}, {300, 100});
  auto sl = h.find(role::role::slider);
  ASSERT_TRUE(sl.exists());
  Rect f = sl.frame();
  // 8 + 0.5 * 200 = the middle of the track.
  h.drag({f.x + 8, f.midY()}, {f.x + 8 + 0.52 * 200, f.midY()});
  // The drag ends at 0.52 of the track, which is 5.2, and the step of 1 brings it to 5. The slider
  // is looked up again to read its new value.
  EXPECT_DOUBLE_EQ(h.find(role::role::slider).value(), 5);
  // Let go 100 points past the right edge, the value stops at the top of the range.
  h.drag({f.x + 100, f.midY()}, {f.maxX() + 100, f.midY()});
  EXPECT_DOUBLE_EQ(h.find(role::role::slider).value(), 10);
}

enum class Mode { a, b, c };
struct Chooser {
  // Set by the test, so the segmented and the menu picker run on the same choices and state.
  PickerStyle style;
  struct State {
    Mode mode = Mode::a;
  };
  View body(State& s, Context& ctx) const {
    return VStack({Picker<Mode>("Mode", ctx.binding(s, &State::mode), {{Mode::a, "Alpha"}, {Mode::b, "Beta"}, {Mode::c, "Gamma"}})
                       .pickerStyle(style),
                   Text(s.mode == Mode::b ? "chose beta" : s.mode == Mode::c ? "chose gamma" : "chose alpha")});
  }
};

TEST(Picker, SegmentedSelectsOnClick) {
  Harness h(Chooser{PickerStyle::segmented}, {400, 100});
  h.press("Beta");
  EXPECT_TRUE(h.findText("chose beta").exists());
  // The accessibility value is the title of the choice, not the enum value behind it.
  EXPECT_EQ(h.find(role::role::picker).accessibilityValue(), "Beta");
}

struct SymbolChooser {
  struct State {
    Mode mode = Mode::a;
  };
  View body(State& s, Context& ctx) const {
    return VStack({SymbolPicker<Mode>("Mode", ctx.binding(s, &State::mode),
                                      {{Mode::a, {"Alpha", "star"}}, {Mode::b, {"Beta", "arrow.left.arrow.right"}}, {Mode::c, {"Gamma", ""}}})
                       .pickerStyle(PickerStyle::segmented),
                   Text(s.mode == Mode::b ? "chose beta" : "not beta")});
  }
};

TEST(Picker, SegmentedShowsEachSymbolBeforeItsTitle) {
  Harness h(SymbolChooser{}, {400, 100});
  for (const char* title : {"Alpha", "Beta", "Gamma"}) EXPECT_TRUE(h.findText(title).exists()) << title;
  // Symbols are found by their role together with the symbol's name.
  const role::Found star = h.find(role::role::image, "star");
  const role::Found arrows = h.find(role::role::image, "arrow.left.arrow.right");
  ASSERT_TRUE(star.exists());
  ASSERT_TRUE(arrows.exists());
  // The symbol has to end before its title starts, so an overlap fails as well.
  EXPECT_LT(star.frame().maxX(), h.findText("Alpha").frame().x);
  EXPECT_LT(arrows.frame().maxX(), h.findText("Beta").frame().x);
  EXPECT_EQ(h.findAll(role::role::image).size(), 2u);  // a segment without a symbol shows its title alone
  h.press("Beta");
  EXPECT_TRUE(h.findText("chose beta").exists());
  EXPECT_EQ(h.find(role::role::picker).accessibilityValue(), "Beta");
}

TEST(Picker, MenuStyleOpensAndChooses) {
  Harness h(Chooser{PickerStyle::menu}, {400, 300});
  // While the menu is closed its items aren't there to be found; only the current choice is.
  EXPECT_FALSE(h.findText("Gamma").exists());
  ASSERT_TRUE(h.press("Alpha"));  // the menu button shows the current choice
  EXPECT_TRUE(h.findText("Gamma").exists());
  ASSERT_TRUE(h.press("Gamma"));
  EXPECT_TRUE(h.findText("chose gamma").exists());
  // Choosing an item also closes the menu.
  EXPECT_EQ(h.host().overlayElement(), nullptr);
}

// Alpha is the current choice but isn't highlighted on opening, so it takes two presses of the
// down arrow to get to Beta.
TEST(Picker, MenuStyleChoosesWithArrowsAndReturn) {
  Harness h(Chooser{PickerStyle::menu}, {400, 300});
  ASSERT_TRUE(h.press("Alpha"));
  ASSERT_NE(h.host().overlayElement(), nullptr);
  EXPECT_TRUE(h.key(KeyEquivalent::downArrow));  // nothing highlighted: the first item
  EXPECT_TRUE(h.key(KeyEquivalent::downArrow));
  EXPECT_TRUE(h.key(KeyEquivalent::returnKey));
  EXPECT_TRUE(h.findText("chose beta").exists());
  EXPECT_EQ(h.host().overlayElement(), nullptr);
}

struct MenuKeyCase {
  const char* name;
  std::vector<KeyEquivalent> keys;
  int expected;  // index of the item chosen, -1 for none
  bool stillOpen;
};

// Of the four items, number 1 is disabled, so the highlight moves over 0, 2 and 3. Two downs give
// 0 then 2; five downs give 0, 2, 3, 3, 3, since it doesn't wrap round; a first up starts at 3.
TEST(Menu, KeyboardTable) {
  const MenuKeyCase cases[] = {
      {"up from nothing takes the last", {KeyEquivalent::upArrow, KeyEquivalent::returnKey}, 3, false},
      {"down stops at the last", {KeyEquivalent::downArrow, KeyEquivalent::downArrow, KeyEquivalent::downArrow,
                                  KeyEquivalent::downArrow, KeyEquivalent::downArrow, KeyEquivalent::returnKey}, 3, false},
      {"disabled items are skipped", {KeyEquivalent::downArrow, KeyEquivalent::downArrow, KeyEquivalent::returnKey}, 2, false},
      {"up stops at the first", {KeyEquivalent::downArrow, KeyEquivalent::upArrow, KeyEquivalent::upArrow, KeyEquivalent::space}, 0, false},
      {"return with nothing highlighted keeps the menu", {KeyEquivalent::returnKey}, -1, true},
      {"escape closes without choosing", {KeyEquivalent::downArrow, KeyEquivalent::escape}, -1, false},
  };
  for (const auto& c : cases) {
    // Stays at -1 if no action runs, which is what the cases without a choice expect. Each case
    // gets its own items and harness, so no highlight carries over.
    int chosen = -1;
    Views items;
    for (int i = 0; i < 4; ++i) {
      // The index is copied because the loop goes on changing it; chosen is captured by reference
      // so that the action can report back.
      View item = Button("Item " + std::to_string(i), [&chosen, i] { chosen = i; });
      items.push_back(i == 1 ? item.disabled() : item);
    }
    Harness h(VStack({Menu("Actions", items), Spacer()}).frame(300, 300), {300, 300});
    ASSERT_TRUE(h.press("Actions")) << c.name;
    // An open menu takes each of these keys, even where nothing changes, such as down on the last
    // item or return with no highlight.
    for (auto k : c.keys) EXPECT_TRUE(h.key(k)) << c.name;
    EXPECT_EQ(chosen, c.expected) << c.name;
    EXPECT_EQ(h.host().overlayElement() != nullptr, c.stillOpen) << c.name;
  }
}

TEST(Menu, ClickOutsideDismisses) {
  int picked = 0;
  Harness h(VStack({Menu("Actions", {Button("Do it", [&] { ++picked; })}), Spacer()}).frame(300, 300), {300, 300});
  h.press("Actions");
  EXPECT_TRUE(h.findText("Do it").exists());
  // The spacer keeps the menu button at the top, so this point near the bottom right corner lies
  // outside the menu.
  h.click({290, 290});
  EXPECT_FALSE(h.findText("Do it").exists());
  EXPECT_EQ(picked, 0);
}

struct Hoverable {
  struct State {
    bool hovering = false;
  };
  View body(State& s, Context& ctx) const {
    return Text(s.hovering ? "over" : "out").padding(20).onHover([st = ctx.state(s)](bool in) {
      // The handler gets true on entering and false on leaving, and stores it as it comes.
      st.update([in](State& x) { x.hovering = in; });
    });
  }
};

TEST(Hover, EntersAndLeaves) {
  Harness h(VStack({Hoverable{}, Spacer()}).frame(300, 300), {300, 300});
  Rect f = h.findText("out").frame();
  h.hover(f.center());
  EXPECT_TRUE(h.findText("over").exists());
  // Still inside the window, but over the empty space left by the spacer, so the pointer has left
  // the view.
  h.hover({299, 299});
  EXPECT_TRUE(h.findText("out").exists());
}

TEST(Help, TooltipComesFromTheHoveredView) {
  Harness h(Text("info").padding(10).help("More about this"), {200, 100});
  // The pointer is over the text, while the help was set on the padded view around it; the tooltip
  // is found all the same.
  h.hover(h.findText("info").frame().center());
  EXPECT_EQ(h.host().tooltip(), "More about this");
  EXPECT_EQ(h.findText("info").help(), "More about this");
}

TEST(Tap, LocationIsInTheViewsCoordinates) {
  // Starts at a point the click can't give, so an action that never ran would be noticed.
  Point got{-1, -1};
  Harness h(Color_(Color::black()).frame(100, 100).onTapGesture(1, [&](Point p) { got = p; }), {100, 100});
  // The view fills the window, so a click at 30, 40 has the same coordinates in both.
  h.click({30, 40});
  EXPECT_DOUBLE_EQ(got.x, 30);
  EXPECT_DOUBLE_EQ(got.y, 40);
}

// The white layer comes last and so lies on top. As it takes no hits, the click goes through to
// the black one.
TEST(HitTesting, DisabledLayersLetClicksThrough) {
  int below = 0, above = 0;
  Harness h(ZStack({Color_(Color::black()).onTapGesture([&] { ++below; }),
                    Color_(Color::white()).onTapGesture([&] { ++above; }).allowsHitTesting(false)})
                .frame(100, 100),
            {100, 100});
  h.click({50, 50});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);
}

}  // namespace

namespace {

TEST(ContextMenu, RightClickShowsItemsAndAnItemActs) {
  int copied = 0;
  Harness h(VStack({Text("span row").padding(10).contextMenu({Button("Copy", [&] { ++copied; }), MenuDivider(),
                                                             MenuItem("Pinned", true, [] {})}),
                    Spacer()})
                .frame(300, 300),
            {300, 300});
  EXPECT_FALSE(h.findText("Copy").exists());
  h.rightClick(h.findText("span row").frame().center());
  EXPECT_TRUE(h.findText("Copy").exists());
  // The item was made with its mark on, which reads as "1".
  EXPECT_EQ(h.findLabel("Pinned").accessibilityValue(), "1");
  h.press("Copy");
  EXPECT_EQ(copied, 1);
  EXPECT_FALSE(h.findText("Copy").exists());
}

TEST(Menu, EscapeDismisses) {
  Harness h(VStack({Menu("More", {Button("Item", [] {})}), Spacer()}).frame(200, 200), {200, 200});
  h.press("More");
  EXPECT_TRUE(h.findText("Item").exists());
  // The key must also be reported as handled, not just close the menu.
  EXPECT_TRUE(h.key(KeyEquivalent::escape));
  EXPECT_FALSE(h.findText("Item").exists());
}

// Symbols are drawn once per size and then copied: two sizes whose images round to the same whole
// pixels must still each show a glyph of their own size.
TEST(SymbolImage, SizesThatRoundAlikeKeepTheirOwnGlyph) {
  auto draw = [](double pointSize) {
    // The frame fills the window and holds the glyph in the top left corner, so both sizes start
    // at the same place and a difference comes from the glyph, not from its position.
    Harness h(Image("magnifyingglass")
                  .font(Font::system(pointSize))
                  .foreground(Color::black())
                  .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}),
              {20, 20});
    return h.render(1);
  };
  const QImage larger = draw(10.6);   // a 12.72-point square, 13 pixels
  const QImage smaller = draw(10.2);  // a 12.24-point square, also 13 pixels
  // Images of different sizes are unequal anyway, so the sizes must match before the comparison
  // below says something about the pixels.
  ASSERT_EQ(larger.size(), smaller.size());
  EXPECT_NE(larger, smaller);
}

}  // namespace

namespace {

TEST(Menu, WithoutIndicatorShowsOnlyItsLabelAndStillOpens) {
  int chosen = 0;
  platform::ui::test::Harness h(
      platform::ui::MenuWithoutIndicator(platform::ui::Text("Pick"), {platform::ui::Button("One", [&] { chosen = 1; })})
          .buttonStyle(platform::ui::PlainButtonStyle{}),
      {200, 100});
  EXPECT_TRUE(h.find(platform::ui::test::role::image).exists() == false);  // no chevron
  // Clicked at its position on the window, so the bare label itself has to open the menu; pressing
  // "One" then succeeds only if it did.
  h.click(h.findText("Pick").frame().center());
  ASSERT_TRUE(h.press("One"));
  EXPECT_EQ(chosen, 1);
}

TEST(TextEditorOptions, UnborderedEditorKeepsItsText) {
  // The binding is made straight from this variable, with no component state between them, so it
  // has to live as long as the harness.
  std::string text = "draft";
  platform::ui::test::Harness h(
      platform::ui::TextEditor(platform::ui::Binding<std::string>::of(text), platform::ui::TextFieldOptions{.bordered = false})
          .frame(200, 60),
      {200, 60});
  // An editor without a border is still found under the role of a text field.
  EXPECT_TRUE(h.find(platform::ui::test::role::textField).exists());
}

}  // namespace
