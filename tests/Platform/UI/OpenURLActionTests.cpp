// The open-URL action of the environment, as a view's button reaches it.
#include <gtest/gtest.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/OpenURLAction.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

struct LinkButton {
  std::string url;
  View body(Context& ctx) const {
    // The handler is looked up while the body runs, and the closure keeps its own copies of it and
    // the URL, so a later press needs neither the context nor this struct.
    return Button("Open", [open = openURLHandler(ctx), url = url] { open(url); });
  }
};

TEST(OpenURLAction, ButtonsReachTheNearestAction) {
  std::vector<std::string> opened;
  OpenURLAction outer{[&](const std::string& url) {
    opened.push_back("outer " + url);
    return true;
  }};
  OpenURLAction inner{[&](const std::string& url) {
    opened.push_back("inner " + url);
    return true;
  }};
  // The inner action sits closer to the button and wins. The single expected entry also shows that
  // the press is not passed on to the outer one.
  Harness h(VStack({View(LinkButton{"https://a.example"}).environment(inner)}).environment(outer), {200, 100});
  ASSERT_TRUE(h.press("Open"));
  EXPECT_EQ(opened, (std::vector<std::string>{"inner https://a.example"}));
}

TEST(OpenURLAction, WithoutAnActionNothingOpens) {
  Harness h(View(LinkButton{"https://a.example"}), {200, 100});
  EXPECT_TRUE(h.press("Open"));  // the press lands; the link goes nowhere and nothing fails
  // A default-constructed action can still be called and answers false.
  OpenURLAction empty;
  EXPECT_FALSE(empty("https://a.example"));
}

}  // namespace
