// Focus bound to a flag, placeholder redaction, and shortcuts of hidden zero-size buttons.
#include <gtest/gtest.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/DefaultFocus.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;
using platform::ui::test::role;

namespace {

// A search field whose focus follows `State::focused`, a button that sets the flag, another
// focusable view and a readout of the flag.
struct FocusForm {
  struct State {
    std::string text;
    bool focused = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return VStack({TextField("Search", ctx.binding(s, &State::text)).focused(ctx.binding(s, &State::focused)),
                   Button("Focus", [st] { st.update([](State& v) { v.focused = true; }); }),
                   Button("Blur", [st] { st.update([](State& v) { v.focused = false; }); }),
                   Text("elsewhere").frame(200, 40).focusable().onTapGesture([] {}),
                   Text(s.focused ? "flag on" : "flag off")});
  }
};

TEST(FocusBinding, FlagFocusesClickSetsAndFocusLossClears) {
  Harness h(FocusForm{}, {300, 300});
  auto field = h.find(role::textField);
  ASSERT_TRUE(field.exists());
  EXPECT_FALSE(field.isFocused());
  EXPECT_TRUE(h.findText("flag off").exists());

  // Setting the flag focuses the field: typed keys land in it.
  h.press("Focus");
  h.settle();
  EXPECT_TRUE(h.find(role::textField).isFocused());
  h.type("ab");
  EXPECT_EQ(h.find(role::textField).accessibilityValue(), "ab");

  // Focus moving elsewhere clears the flag.
  h.click(h.findText("elsewhere").frame().center());
  h.settle();
  EXPECT_TRUE(h.findText("flag off").exists());
  EXPECT_FALSE(h.find(role::textField).isFocused());

  // A click into the field sets it.
  h.click(h.find(role::textField).frame().center());
  h.settle();
  EXPECT_TRUE(h.findText("flag on").exists());

  // Clearing the flag takes the focus away: keys no longer edit the field.
  h.press("Blur");
  h.settle();
  EXPECT_FALSE(h.find(role::textField).isFocused());
  h.type("z");
  EXPECT_EQ(h.find(role::textField).accessibilityValue(), "ab");
}

// The same bound field in two layouts of a view-that-fits: only the one on show takes focus, and
// the other neither steals it nor clears the flag.
struct FittingForm {
  struct State {
    std::string text;
    bool focused = false;
  };
  View body(State& s, Context& ctx) const {
    auto field = [&] { return TextField("Search", ctx.binding(s, &State::text)).focused(ctx.binding(s, &State::focused)).frame(120, 24); };
    auto st = ctx.state(s);
    return VStack({ViewThatFits({HStack({field(), Text("wide").frame(100, 24)}), VStack({field(), Text("narrow")})}, ScrollAxes::horizontal),
                   Button("Focus", [st] { st.update([](State& v) { v.focused = true; }); }), Text(s.focused ? "flag on" : "flag off")});
  }
};

TEST(FocusBinding, OnlyTheLayoutOnShowTakesFocus) {
  Harness h(FittingForm{}, {300, 300});
  h.press("Focus");
  h.settle();
  EXPECT_TRUE(h.findText("flag on").exists());
  h.type("ab");
  EXPECT_EQ(h.find(role::textField).accessibilityValue(), "ab");
  EXPECT_TRUE(h.find(role::textField).isFocused());
}

TEST(Redaction, MarksTextsAndSymbolsInsideOnlyAndKeepsLayout) {
  auto content = [](bool redact) {
    return VStack({Text("Figure 42"), Image("scope")}).redacted(redact).overlay(Text("outside"));
  };
  Harness plain(content(false), {200, 100});
  Harness redacted(content(true), {200, 100});
  EXPECT_FALSE(plain.findText("Figure 42").isRedacted());
  EXPECT_TRUE(redacted.findText("Figure 42").isRedacted());
  EXPECT_TRUE(redacted.find(role::image).isRedacted());
  EXPECT_FALSE(redacted.findText("outside").isRedacted());
  EXPECT_EQ(plain.findText("Figure 42").frame(), redacted.findText("Figure 42").frame());
  // Painting a redacted tree works (bars instead of glyphs).
  EXPECT_FALSE(redacted.render(1).isNull());
}

TEST(HiddenShortcutButton, ZeroSizeTransparentButtonStillFiresItsShortcut) {
  int fired = 0;
  Harness h(ZStack({Text("content").frame(200, 100),
                    Button("", [&] { ++fired; })
                        .keyboardShortcut('f', EventModifiers::command)
                        .frame(0, 0)
                        .opacity(0)
                        .accessibilityLabel("Focus search")}),
            {200, 100});
  EXPECT_EQ(h.findLabel("Focus search").frame().size(), (Size{0, 0}));
  h.key('f', EventModifiers::command);
  EXPECT_EQ(fired, 1);
  h.key('f');  // without the modifier: not the shortcut
  EXPECT_EQ(fired, 1);
}

}  // namespace

namespace {

// A design that takes focus when it appears and counts the "a" keys it gets; other keys go on.
struct KeyCountingDesign {
  int* keys = nullptr;
  struct State {
    bool focused = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    int* counter = keys;
    return VStack({Text("old design"), Text("focus target")})
        .focusable()
        .focused(ctx.binding(s, &State::focused))
        .onKeyPress([counter](const KeyPress& k) {
          if (k.characters != "a") return KeyResult::ignored;
          ++*counter;
          return KeyResult::handled;
        })
        .onAppear([st] { st.update([](State& v) { v.focused = true; }); });
  }
};

// The design above inside a root whose "r" replaces it under an animated fade.
struct FadingFocusRoot {
  int* keysOfOld = nullptr;
  struct State {
    bool replaced = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    View shown = s.replaced ? Text("new design") : View(KeyCountingDesign{keysOfOld});
    return ZStack({shown.transition(Transition::opacity()).id(s.replaced ? "new" : "old")})
        .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity})
        .focusable()
        .onKeyPress([st](const KeyPress& k) {
          if (k.characters != "r") return KeyResult::ignored;
          withAnimation(Animation::easeInOut(0.5), [&] { st.update([](State& v) { v.replaced = true; }); });
          return KeyResult::handled;
        });
  }
};

}  // namespace

TEST(FocusBinding, AViewFadingOutTakesNoMoreKeys) {
  int keysOfOld = 0;
  Harness h(FadingFocusRoot{&keysOfOld}, {300, 200});
  EXPECT_TRUE(h.key(KeyEquivalent('a'), EventModifiers::none, "a"));
  EXPECT_EQ(keysOfOld, 1);
  EXPECT_TRUE(h.key(KeyEquivalent('r'), EventModifiers::none, "r"));
  h.advance(std::chrono::milliseconds(100));  // the old design is still fading
  EXPECT_TRUE(h.findText("new design").exists());
  EXPECT_FALSE(h.key(KeyEquivalent('a'), EventModifiers::none, "a"));
  EXPECT_EQ(keysOfOld, 1);
}

namespace {

// A key handler first in tree order, a pane that takes the default focus while `showsPane`, and a
// search field whose focus follows a flag.
struct DefaultFocusRoot {
  int* keysOfFirst = nullptr;
  int* keysOfPane = nullptr;
  struct State {
    bool showsPane = false;
    bool fieldFocused = false;
    std::string text;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    auto counting = [](int* count) {
      return [count](const KeyPress& k) {
        if (k.phase == KeyPhase::up || k.key != KeyEquivalent::downArrow) return KeyResult::ignored;
        ++*count;
        return KeyResult::handled;
      };
    };
    return VStack({Text("first").onKeyPress(counting(keysOfFirst)),
                   Button("Show pane", [st] { st.update([](State& v) { v.showsPane = true; }); }).keyboardShortcut(KeyEquivalent('p')),
                   Button("Focus field", [st] { st.update([](State& v) { v.fieldFocused = true; }); }),
                   TextField("Search", ctx.binding(s, &State::text)).focused(ctx.binding(s, &State::fieldFocused)),
                   If(s.showsPane, defaultFocus(Text("pane").frame(200, 40).focusable().onKeyPress(counting(keysOfPane))), EmptyView())});
  }
};

}  // namespace

TEST(DefaultFocus, AnAppearingPaneTakesFocusOnlyWhenNothingHoldsIt) {
  {
    int first = 0, pane = 0;
    Harness h(DefaultFocusRoot{&first, &pane}, {300, 300});
    h.key(KeyEquivalent::downArrow);
    EXPECT_EQ(first, 1);  // nothing focused: the first handler in tree order
    h.press("Show pane");
    h.settle();
    EXPECT_TRUE(h.findText("pane").isInFocusedView());
    h.key(KeyEquivalent::downArrow);
    EXPECT_EQ(pane, 1);
    EXPECT_EQ(first, 1);
  }
  int first = 0, pane = 0;
  Harness h(DefaultFocusRoot{&first, &pane}, {300, 300});
  h.press("Focus field");
  h.settle();
  ASSERT_TRUE(h.find(role::textField).isFocused());
  h.key(KeyEquivalent('p'), EventModifiers::command);  // a click would take the focus away itself
  h.settle();
  ASSERT_TRUE(h.findText("pane").exists());
  EXPECT_TRUE(h.find(role::textField).isFocused());
  EXPECT_FALSE(h.findText("pane").isInFocusedView());
}
