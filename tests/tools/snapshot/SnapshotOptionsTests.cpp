// The command line of skorvel-snapshot and its key names, without starting the application.
#include <gtest/gtest.h>

#include "tools/snapshot/SnapshotKeys.h"
#include "tools/snapshot/SnapshotOptions.h"

using namespace skorvel;
using namespace skorvel::snapshot;
using platform::host::Key;
using platform::host::Modifiers;

namespace {

// Takes the vector by value so a test can pass a braced list, and hands the parser a named object
// that outlives the call. The lists hold only the options, without a program name in front. The
// expected comes back untouched, so each test can look at either the options or the error text.
std::expected<SnapshotOptions, std::string> parse(std::vector<std::string> arguments) {
  return parseSnapshotArguments(arguments);
}

TEST(SnapshotOptions, DefaultsAndEveryOption) {
  auto plain = parse({"--png", "out.png"});
  // The assertion stops the test before the result is dereferenced, because reading the options of
  // a failed expected is undefined. The error text is streamed only when the assertion fails,
  // which is also the only time an error exists.
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_FALSE(plain->demo);
  EXPECT_FALSE(plain->page);
  EXPECT_EQ(plain->size.width, 1440);
  EXPECT_EQ(plain->size.height, 900);
  EXPECT_EQ(plain->scale, 1);
  EXPECT_EQ(plain->waitMs, 10'000);
  EXPECT_EQ(plain->afterMs, 0);
  EXPECT_FALSE(plain->receiver);
  EXPECT_FALSE(plain->text);

  // Mixes the two ways of giving a value, as a separate argument and joined with an equals sign,
  // so both paths of the parser run in one command line.
  auto all = parse({"--demo", "--page", "traceTree", "--surface", "timeline", "--trace", "1000000000000", "--span=00000000000000AB",
                    "--session", "1000000000000-ab",
                    "--keys", "Down,Cmd+F", "--keys=Escape", "--size", "800x600", "--scale", "2", "--theme",
                    "soft-light", "--receiver", "--wait-ms", "500", "--after-ms", "9000", "--png=a.png", "--text", "a.txt"});
  ASSERT_TRUE(all) << all.error();
  EXPECT_TRUE(all->demo);
  EXPECT_EQ(all->page, AppPage::traceTree);
  EXPECT_EQ(all->surface, TraceWorkspaceSurface::timeline);
  EXPECT_EQ(all->trace, "1000000000000");
  EXPECT_EQ(all->span, "00000000000000AB");
  EXPECT_EQ(all->session, "1000000000000-ab");
  // A repeated --keys adds to the list instead of replacing it: "Down,Cmd+F" gives two keys and
  // the later "Escape" a third, which therefore sits at index 2.
  ASSERT_EQ(all->keys.size(), 3u);
  EXPECT_EQ(all->keys[2].code, Key::escape);
  EXPECT_EQ(all->size.width, 800);
  EXPECT_EQ(all->scale, 2);
  EXPECT_EQ(all->theme, ZolvaThemeMode::softUI(ZolvaThemeAppearance::light));
  EXPECT_TRUE(all->receiver);
  EXPECT_EQ(all->waitMs, 500);
  EXPECT_EQ(all->afterMs, 9000);
  EXPECT_EQ(all->png, "a.png");
  EXPECT_EQ(all->text, "a.txt");

  // Help succeeds alone, although a command line with neither --png nor --text is otherwise
  // refused with "missing --png".
  auto help = parse({"--help"});
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
  // The usage names every option of the table.
  const std::string usage = snapshotUsage();
  // Walking the table instead of a written list means that an option added to the table but left
  // out of the usage fails here by its name.
  for (const auto& option : snapshotOptionTable()) EXPECT_NE(usage.find(option.name), std::string::npos) << option.name;
}

TEST(SnapshotOptions, WorkspaceLayoutByName) {
  // The three lines cover the option left out, the value that turns the flag on and the value that
  // leaves it off, with both the separate and the joined form.
  EXPECT_FALSE(parse({"--png", "a.png"})->workspacePlayground);
  EXPECT_EQ(parse({"--png", "a.png", "--workspace-layout", "playground"})->workspacePlayground, true);
  EXPECT_EQ(parse({"--png", "a.png", "--workspace-layout=production"})->workspacePlayground, false);
}

TEST(SnapshotOptions, PlaygroundsAndClicksInOrderWithKeys) {
  // Keys and clicks alternate here so that a parser which gathered all keys first, or all clicks
  // first, would put the wrong kind at some index of actions.
  auto parsed = parse({"--playground", "onboarding", "--keys", "Ctrl+3", "--click", "Create workspace", "--keys=Period",
                       "--click=Back", "--text", "t.txt"});
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->playground, "onboarding");
  EXPECT_EQ(parsed->variant, std::nullopt);
  // The four steps are Ctrl+3, the click on "Create workspace", Period and the click on "Back", in
  // the order they were typed.
  ASSERT_EQ(parsed->actions.size(), 4u);
  ASSERT_TRUE(parsed->actions[0].key);
  // A character key carries its character as the code, so the digit 3 is '3' and not the number 3;
  // Ctrl doesn't change it.
  EXPECT_EQ(parsed->actions[0].key->code, std::uint32_t('3'));
  EXPECT_EQ(parsed->actions[1].click, "Create workspace");
  // An action is either a key press or a click, so a click leaves the key empty. Code that runs
  // the actions can tell the two apart by this.
  EXPECT_FALSE(parsed->actions[1].key);
  ASSERT_TRUE(parsed->actions[2].key);
  EXPECT_EQ(parsed->actions[2].key->code, std::uint32_t('.'));
  EXPECT_EQ(parsed->actions[3].click, "Back");
  // Key presses are also kept in a list of their own, which skips the clicks: two of the four
  // actions.
  EXPECT_EQ(parsed->keys.size(), 2u);

  // Clicks work on pages too.
  auto page = parse({"--demo", "--click", "Settings", "--png", "a.png"});
  ASSERT_TRUE(page) << page.error();
  ASSERT_EQ(page->actions.size(), 1u);
  EXPECT_TRUE(snapshotUsage().find("Playgrounds: dashboard,") != std::string::npos) << snapshotUsage();
  // The size has a default of 1440 by 900, so its value alone can't show whether the user asked
  // for it; this flag does.
  EXPECT_FALSE(page->sizeGiven);
  // A section is accepted here with the settings playground and its "vercel" variant; the next
  // test shows the same option refused with "linear" and with another playground.
  auto section = parse({"--playground", "settings", "--variant", "vercel", "--section=preferences", "--text", "t.txt"});
  ASSERT_TRUE(section) << section.error();
  EXPECT_EQ(section->section, "preferences");
  // Like help, listing needs no output file.
  auto listed = parse({"--list-playgrounds"});
  ASSERT_TRUE(listed) << listed.error();
  EXPECT_TRUE(listed->listPlaygrounds);
  // Only what is built, each on a line with its variants (onboarding has none).
  const std::string list = builtPlaygroundList();
  // The line break right after the name is what proves that no variant follows it.
  EXPECT_NE(list.find("onboarding\n"), std::string::npos) << list;
  EXPECT_NE(list.find("dashboard linear liveOps observatory edge flow"), std::string::npos) << list;
}

// Each row pairs a command line that must be refused with the pieces of text its error must hold.
// The pieces name the wrong value or option and, where there is a choice, what could be used
// instead.
TEST(SnapshotOptions, PlaygroundMistakesExitWithTheirChoices) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {{"--playground", "nosuch", "--png", "a.png"}, {"unknown playground \"nosuch\"", "dashboard", "onboarding"}},
      {{"--playground", "onboarding", "--variant", "Flux", "--png", "a.png"}, {"\"Flux\"", "no designs"}},
      {{"--variant", "Flux", "--png", "a.png"}, {"--variant", "--playground NAME"}},
      {{"--playground", "onboarding", "--demo", "--page", "dashboard", "--png", "a.png"},
       {"--demo, --page", "beside --playground onboarding"}},
      {{"--session", "1", "--playground", "onboarding", "--png", "a.png"}, {"--session"}},
      {{"--playground", "onboarding", "--receiver", "--png", "a.png"}, {"--receiver"}},
      {{"--playground", "onboarding", "--click", "  ", "--png", "a.png"}, {"--click wants"}},
      {{"--playground", "onboarding"}, {"missing --png"}},
      {{"--playground", "settings", "--variant", "vercel", "--section", "Profile", "--png", "a.png"},
       {"unknown section \"Profile\"", "profile, preferences, notifications, security, connectedAccounts, privacy, dangerZone"}},
      {{"--playground", "settings", "--variant", "linear", "--section", "profile", "--png", "a.png"}, {"\"vercel\"", "\"linear\""}},
      {{"--playground", "onboarding", "--section", "profile", "--png", "a.png"}, {"--section has no place"}},
      {{"--section", "profile", "--png", "a.png"}, {"--section", "--playground settings"}},
  };
  for (const auto& c : cases) {
    auto parsed = parse(c.arguments);
    // Two arguments label the row, which is possible because each row has at least two; a shorter
    // row would make the index run past the end.
    ASSERT_FALSE(parsed) << c.arguments.front() << " " << c.arguments[1];
    // The message has to stay on one line, even when it lists many choices.
    EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << parsed.error();
    // Each piece is searched for on its own and by exact case, so the wording around the pieces
    // may change freely, as may their order.
    for (const auto& mention : c.mentions)
      EXPECT_NE(parsed.error().find(mention), std::string::npos) << parsed.error() << " should mention " << mention;
  }
}

TEST(SnapshotOptions, TextAloneNeedsNoPicture) {
  // One output is enough: with --text given, the missing --png is no error and the picture path
  // stays empty.
  auto textOnly = parse({"--page", "dashboard", "--size", "1040x680", "--text", "t.txt"});
  ASSERT_TRUE(textOnly) << textOnly.error();
  EXPECT_TRUE(textOnly->png.empty());
  EXPECT_EQ(textOnly->text, std::optional<std::string>("t.txt"));
}

TEST(SnapshotOptions, BadArgumentsNameTheValueAndTheChoices) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> mentions;
  };
  // Names are matched by exact case, so "Dashboard" is refused while "dashboard" is a page.
  // Numbers are checked for range as well as form: "0x900" has the right shape but a width of
  // zero, and a scale of 100 is refused where 2 is accepted.
  const Case cases[] = {
      {{"--png", "a.png", "--frobnicate"}, {"\"--frobnicate\"", "--page", "--png"}},
      {{"--png", "a.png", "--page", "home"}, {"\"home\"", "dashboard", "apiKeys", "settings"}},
      {{"--png", "a.png", "--page", "Dashboard"}, {"\"Dashboard\""}},
      {{"--png", "a.png", "--surface", "Timeline"}, {"\"Timeline\"", "timeline", "agentTrace", "diagnostics"}},
      {{"--png", "a.png", "--page"}, {"--page needs a value"}},
      {{"--png", "a.png", "--workspace-layout", "Playground"}, {"\"Playground\"", "production", "playground"}},
      {{"--png", "a.png", "--size", "1440"}, {"\"1440\"", "WIDTHxHEIGHT"}},
      {{"--png", "a.png", "--size", "0x900"}, {"\"0x900\""}},
      {{"--png", "a.png", "--size", "10x10x10"}, {"\"10x10x10\""}},
      {{"--png", "a.png", "--scale", "zero"}, {"\"zero\""}},
      {{"--png", "a.png", "--scale", "100"}, {"\"100\""}},
      {{"--png", "a.png", "--theme", "neon"}, {"\"neon\"", "glass", "soft-dark", "soft-light"}},
      {{"--png", "a.png", "--wait-ms", "-5"}, {"\"-5\""}},
      {{"--png", "a.png", "--after-ms", "soon"}, {"\"soon\"", "milliseconds"}},
      {{"--png", "a.png", "--after-ms", "-1"}, {"\"-1\""}},
      {{"--png", "a.png", "--span", "xyz"}, {"\"xyz\"", "16-digit"}},
      {{"--png", "a.png", "--keys", "Down,Hyper+X"}, {"\"Hyper+X\"", "Return"}},
      {{"--png", "a.png", "--demo=yes"}, {"--demo takes no value"}},
      {{"--page", "dashboard"}, {"missing --png"}},
  };
  for (const auto& c : cases) {
    auto parsed = parse(c.arguments);
    ASSERT_FALSE(parsed) << c.arguments.back();
    EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << parsed.error();
    for (const auto& mention : c.mentions)
      EXPECT_NE(parsed.error().find(mention), std::string::npos) << parsed.error() << " should mention " << mention;
  }
}

TEST(SnapshotKeys, NamesModifiersAndTypedText) {
  struct Case {
    const char* name;
    std::uint32_t code;
    Modifiers modifiers;
    const char* text;
  };
  // A capital letter alone means Shift, so "A" and "Shift+a" give the same code, modifier and
  // text. After Cmd the case is ignored: "Cmd+F" is 'f' without Shift, and types no text. In
  // "Cmd++" the last plus is the key itself, and "é" is several bytes in UTF-8 but one code, 0xE9.
  const Case cases[] = {
      {"Down", Key::downArrow, Modifiers::none, ""},
      {"return", Key::returnKey, Modifiers::none, ""},
      {"Escape", Key::escape, Modifiers::none, ""},
      {"Space", Key::space, Modifiers::none, " "},
      {"a", 'a', Modifiers::none, "a"},
      {"A", 'a', Modifiers::shift, "A"},
      {"Cmd+F", 'f', Modifiers::command, ""},
      {"Cmd+f", 'f', Modifiers::command, ""},
      {"Shift+a", 'a', Modifiers::shift, "A"},
      {"Ctrl+Shift+Tab", Key::tab, Modifiers::command | Modifiers::shift, ""},
      {"Alt+Left", Key::leftArrow, Modifiers::option, ""},
      {"Cmd++", '+', Modifiers::command, ""},
      {"Comma", ',', Modifiers::none, ","},
      {"Period", '.', Modifiers::none, "."},
      {".", '.', Modifiers::none, "."},
      {"Cmd+Period", '.', Modifiers::command, ""},
      {"/", '/', Modifiers::none, "/"},
      {"é", 0xE9, Modifiers::none, "é"},
  };
  for (const auto& c : cases) {
    auto key = parseKeyName(c.name);
    ASSERT_TRUE(key) << c.name << ": " << key.error();
    EXPECT_EQ(key->code, c.code) << c.name;
    // Compared as plain numbers, so a failure prints the modifier bits.
    EXPECT_EQ(unsigned(key->modifiers), unsigned(c.modifiers)) << c.name;
    EXPECT_EQ(key->text, c.text) << c.name;
  }
  // These fail for different reasons: no name at all, a modifier without a key, words that are
  // neither a key name nor a single character, an unknown modifier and a control character.
  for (const char* bad : {"", "Cmd+", "Foo", "ab", "Super+a", "\x01"}) EXPECT_FALSE(parseKeyName(bad)) << bad;

  // Repeats are kept, since pressing Down twice differs from pressing it once.
  auto list = parseKeyList("Down,Down,Return");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 3u);
  EXPECT_FALSE(parseKeyList(""));
  // An empty entry between commas fails the whole list instead of being skipped.
  EXPECT_FALSE(parseKeyList("Down,,Return"));
}

}  // namespace
