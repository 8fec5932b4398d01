// Components: state kept by identity, bindings, environment objects, observation that re-renders
// only the readers, coalesced writes, appear/disappear and change actions.
#include <gtest/gtest.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

// Runs small components inside a Harness, which takes a view and a size, acts on it by pressing
// buttons or settling, and is then searched for the text now on show. Components with a State
// receive it by reference in body and change it later through a handle from ctx.state, whose
// update leads to a new render. The observation tests write to a Model owned by the test instead
// and count body runs through int pointers. Models, counters and logs are declared before the
// Harness that uses them, so they are destroyed after it.
struct Counter {
  std::string name;
  int* renders = nullptr;
  struct State {
    int count = 0;
  };
  View body(State& s, Context& ctx) const {
    // The counter is optional: Counter{"a"} leaves the pointer null and nothing is counted.
    if (renders) ++*renders;
    // The action runs after body has returned, so it captures a handle to the state and not the
    // reference s.
    return HStack({Text(name + ": " + std::to_string(s.count)),
                   Button("Add " + name, [st = ctx.state(s)] { st.update([](State& x) { ++x.count; }); })});
  }
  // Only the name counts, so two Counters that differ just in their renders pointer are equal.
  bool operator==(const Counter& o) const { return name == o.name; }
};

// The second press must find the 1 left by the first; a state built anew on each render would end
// at "a: 1".
TEST(Component, StateSurvivesReRenders) {
  Harness h(Counter{"a"}, {400, 100});
  EXPECT_TRUE(h.findText("a: 0").exists());
  ASSERT_TRUE(h.press("Add a"));
  ASSERT_TRUE(h.press("Add a"));
  EXPECT_TRUE(h.findText("a: 2").exists());
}

struct Switcher {
  struct State {
    bool showFirst = true;
  };
  View body(State& s, Context& ctx) const {
    // Both branches hold a Counter, so the type alone can't tell their states apart.
    return VStack({If(s.showFirst, View(Counter{"first"}), View(Counter{"second"})),
                   Button("Switch", [st = ctx.state(s)] { st.update([](State& x) { x.showFirst = !x.showFirst; }); })});
  }
};

// The first counter is raised to 1 before switching, so a state shared by the branches would show
// up as "second: 1".
TEST(Component, BranchesHaveTheirOwnIdentity) {
  Harness h(Switcher{}, {400, 200});
  h.press("Add first");
  EXPECT_TRUE(h.findText("first: 1").exists());
  h.press("Switch");
  EXPECT_TRUE(h.findText("second: 0").exists());
  h.press("Switch");
  // Coming back is a new identity: the old state is gone.
  EXPECT_TRUE(h.findText("first: 0").exists());
}

struct Listing {
  std::vector<std::string> names;
  View body(Context&) const {
    // The first function gives an item's identity, here the name itself, so names in the list have
    // to differ; the second builds its view.
    return VStack({ForEach(names, [](const std::string& n) { return n; }, [](const std::string& n) { return View(Counter{n}); })});
  }
};

struct ListingHost {
  struct State {
    std::vector<std::string> names{"x", "y", "z"};
  };
  View body(State& s, Context& ctx) const {
    return VStack({Listing{s.names}, Button("Reverse", [st = ctx.state(s)] {
                     st.update([](State& x) { std::reverse(x.names.begin(), x.names.end()); });
                   })});
  }
};

// The counts 0, 1 and 2 differ so that a mix-up shows. Kept by position, they would read z: 0 and
// x: 2 after the reversal, while y in the middle would read 1 either way.
TEST(Component, ForEachKeepsStateByItemIdentity) {
  Harness h(ListingHost{}, {400, 300});
  h.press("Add y");
  h.press("Add z");
  h.press("Add z");
  h.press("Reverse");
  EXPECT_TRUE(h.findText("x: 0").exists());
  EXPECT_TRUE(h.findText("y: 1").exists());
  EXPECT_TRUE(h.findText("z: 2").exists());
  // And z now comes first.
  EXPECT_LT(h.findText("z: 2").frame().y, h.findText("x: 0").frame().y);
}

TEST(Component, ExplicitIdChangeResetsState) {
  struct Wrapper {
    struct State {
      int generation = 0;
    };
    View body(State& s, Context& ctx) const {
      // The generation is the identity: going from 0 to 1 makes this a new Counter with fresh
      // state, although its name stays "c".
      return VStack({View(Counter{"c"}).id(uint64_t(s.generation)),
                     Button("Next", [st = ctx.state(s)] { st.update([](State& x) { ++x.generation; }); })});
    }
  };
  Harness h(Wrapper{}, {400, 200});
  h.press("Add c");
  EXPECT_TRUE(h.findText("c: 1").exists());
  h.press("Next");
  EXPECT_TRUE(h.findText("c: 0").exists());
}

// ---- observation ----

class Model : public Observable {
 public:
  // Fields are tracked one by one, so a write to hovered doesn't re-render a view that has read
  // only title.
  Tracked<int> hovered{0};
  Tracked<std::string> title{std::string("T")};
};

struct TitleView {
  Model* model;
  int* renders;
  View body(Context&) const {
    ++*renders;
    // Reading the field through get inside body is what makes this view one of its readers.
    return Text(model->title.get());
  }
  bool operator==(const TitleView& o) const { return model == o.model; }
};

struct HoverView {
  Model* model;
  int* renders;
  View body(Context&) const {
    ++*renders;
    return Text("hover " + std::to_string(model->hovered.get()));
  }
  bool operator==(const HoverView& o) const { return model == o.model; }
};

// Hands the model on without reading a field of it, so a write to the model leaves this body alone
// and re-renders a child directly.
struct Screen {
  Model* model;
  int* screenRenders;
  int* titleRenders;
  int* hoverRenders;
  View body(Context&) const {
    ++*screenRenders;
    return VStack({TitleView{model, titleRenders}, HoverView{model, hoverRenders}});
  }
};

TEST(Observation, OnlyReadersReRender) {
  Model m;
  int screen = 0, title = 0, hover = 0;
  Harness h(Screen{&m, &screen, &title, &hover}, {300, 100});
  EXPECT_EQ(screen, 1);
  m.hovered.set(3);
  // A write only asks for a render; settling carries it out, so the counts are read after it.
  h.settle();
  EXPECT_TRUE(h.findText("hover 3").exists());
  EXPECT_EQ(hover, 2);
  EXPECT_EQ(title, 1);
  EXPECT_EQ(screen, 1);
}

TEST(Observation, SameValueDoesNotNotify) {
  Model m;
  int screen = 0, title = 0, hover = 0;
  Harness h(Screen{&m, &screen, &title, &hover}, {300, 100});
  // This is the value the title already holds. The later write of "New" shows that the counter
  // does move on a real change.
  m.title.set("T");
  h.settle();
  EXPECT_EQ(title, 1);
  m.title.set("New");
  h.settle();
  EXPECT_EQ(title, 2);
  EXPECT_TRUE(h.findText("New").exists());
}

TEST(Observation, WritesCoalesceIntoOneRender) {
  Model m;
  int screen = 0, title = 0, hover = 0;
  Harness h(Screen{&m, &screen, &title, &hover}, {300, 100});
  // Five writes come before one settle: the count goes from 1 to 2, not to 6, and the last value
  // is the one shown.
  for (int i = 1; i <= 5; ++i) m.hovered.set(i);
  h.settle();
  EXPECT_EQ(hover, 2);
  EXPECT_TRUE(h.findText("hover 5").exists());
}

struct WritesDuringRender {
  Model* model;
  int* renders;
  View body(Context&) const {
    ++*renders;
    // The value is read before the write, so a render shows the old one. Bodies run with 0, 1, 2
    // and 3, which makes four renders; at 3 nothing is written and the chain ends.
    int v = model->hovered.get();
    if (v < 3) model->hovered.set(v + 1);  // a write during the render lands in the next frame
    return Text("v " + std::to_string(v));
  }
};

TEST(Observation, WriteDuringRenderIsNotRecursive) {
  Model m;
  int renders = 0;
  Harness h(WritesDuringRender{&m, &renders}, {300, 100});
  h.settle();
  EXPECT_TRUE(h.findText("v 3").exists());
  EXPECT_EQ(renders, 4);
}

// ---- environment ----

struct Theme {
  std::string name;
};

struct ThemedLabel {
  View body(Context& ctx) const { return Text("theme " + ctx.environment<Theme>().name); }
};

// The first label has only the outer theme above it, the second has both and takes the closer one.
TEST(Environment, NearestObjectWins) {
  Theme outer{"outer"}, inner{"inner"};
  Harness h(VStack({View(ThemedLabel{}), View(ThemedLabel{}).environment(inner)}).environment(outer), {300, 100});
  EXPECT_TRUE(h.findText("theme outer").exists());
  EXPECT_TRUE(h.findText("theme inner").exists());
}

// Disabling is set on the stack and not on the button, so it has to come down through the
// environment.
TEST(Environment, DisabledReachesControls) {
  int taps = 0;
  Harness h(VStack({Button("Go", [&] { ++taps; })}).disabled(), {200, 100});
  h.press("Go");
  EXPECT_EQ(taps, 0);
}

// ---- lifecycle ----

struct Lifecycle {
  std::vector<std::string>* log;
  struct State {
    bool shown = true;
    int value = 0;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    // The callbacks copy the log pointer, as they run after body has returned.
    return VStack({If(s.shown, Text("child").onAppear([l = log] { l->push_back("appear"); }).onDisappear([l = log] {
                                 l->push_back("disappear");
                               })),
                   Text("value").onChange(s.value, std::function<void(const int&, const int&)>([l = log](const int& o, const int& n) {
                                             // The old value comes first, so the first bump logs
                                             // "change 0->1".
                                             l->push_back("change " + std::to_string(o) + "->" + std::to_string(n));
                                           })),
                   Button("Hide", [st] { st.update([](State& x) { x.shown = false; }); }),
                   Button("Bump", [st] { st.update([](State& x) { ++x.value; }); })});
  }
};

// Comparing the whole log also proves the order, and that the renders caused by the bumps don't
// log a second "appear".
TEST(Lifecycle, AppearDisappearAndChangeNotOnTheFirstValue) {
  std::vector<std::string> log;
  Harness h(Lifecycle{&log}, {300, 200});
  EXPECT_EQ(log, (std::vector<std::string>{"appear"}));
  h.press("Bump");
  h.press("Bump");
  h.press("Hide");
  EXPECT_EQ(log, (std::vector<std::string>{"appear", "change 0->1", "change 1->2", "disappear"}));
}

TEST(Binding, ControlsWriteThroughBindings) {
  struct Form {
    struct State {
      bool on = false;
    };
    View body(State& s, Context& ctx) const {
      // The binding names a member of the state: the toggle writes to it, and the text beside it
      // is rendered again from the new value.
      return VStack({Toggle("Enabled", ctx.binding(s, &State::on)), Text(s.on ? "is on" : "is off")});
    }
  };
  Harness h(Form{}, {300, 100});
  EXPECT_TRUE(h.findText("is off").exists());
  h.press("Enabled");
  EXPECT_TRUE(h.findText("is on").exists());
}

TEST(Component, HandlesOutliveTheirComponentSafely) {
  // Declared outside the block below, so the handle is still there once the harness and its
  // component are destroyed.
  StateHandle<Counter::State> kept;
  struct Outer {
    StateHandle<Counter::State>* out;
    struct State {
      Counter::State inner;
    };
    View body(State& s, Context& ctx) const {
      *out = ctx.state(s.inner);
      return Text("o");
    }
  };
  {
    Harness h(Outer{&kept}, {100, 100});
  }
  kept.update([](Counter::State& x) { ++x.count; });  // no crash, nothing happens
  EXPECT_FALSE(kept.alive());
}

// A re-render that grows a row must lay it out anew: sizes measured for the old content are
// forgotten, whatever order the new proposals come in.
struct GrowingTabs {
  struct State {
    int tabs = 1;
  };
  View body(State& s, Context& ctx) const {
    Views tabs;
    for (int i = 0; i < s.tabs; ++i) {
      Views row{Text("Tab " + std::to_string(i)).lineLimit(1), Spacer(0)};
      // The box appears only from two tabs on, so the row of tab 0, already measured without one,
      // has to grow.
      if (s.tabs > 1) row.push_back(Rectangle().frame(22, 22).accessibilityLabel("close " + std::to_string(i)));
      // The index as identity keeps tab 0 the same row before and after the press.
      tabs.push_back(HStack(VAlign::center, 7, std::move(row)).padding(EdgeInsets{0, 14, 0, 8}).frame(280, 32).id(uint64_t(i)));
    }
    return HStack(8, {HStack(8, std::move(tabs)),
                      Button("more", [st = ctx.state(s)] { st.update([](State& x) { ++x.tabs; }); })});
  }
};

TEST(Component, ReRenderedRowsAreMeasuredAfresh) {
  Harness h(HStack(0, {Text("lead").frame(240, std::nullopt), GrowingTabs{}, Spacer()}), {1200, 100});
  ASSERT_TRUE(h.press("more"));
  // Box 0 joins a row that was laid out before, box 1 comes with a new row.
  for (const char* label : {"close 0", "close 1"}) {
    Rect box = h.findLabel(label).frame();
    Rect row = box;
    // Climbs from the box to the nearest HStack, which is the tab's own row and not the stack
    // around the tabs.
    Element* e = h.findLabel(label).element();
    while (e && std::string(e->node->debugName()) != "HStack") e = e->parent;
    ASSERT_NE(e, nullptr);
    row = e->frame;
    EXPECT_NEAR(row.height, 22, 1e-9) << label;  // the row holds its new 22-point box
    EXPECT_GE(box.y, row.y - 1e-9) << label;
  }
}

}  // namespace
