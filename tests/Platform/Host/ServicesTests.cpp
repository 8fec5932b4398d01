// Pasteboard, opening URLs and key mapping.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QKeyEvent>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "Platform/Host/Application.h"
#include "Platform/Host/KeyMapping.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/Workspace.h"
#include "tests/Platform/Host/HostTestSupport.h"
#include "tests/Platform/Services/ScopedEnvironment.h"
#include "tests/Platform/Services/TemporaryFolder.h"

using namespace platform::host;

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { hosttest::app(); }
  // The opener outlives a test, and the one set below refers to a local vector of its test, so it
  // must not stay behind.
  void TearDown() override { Workspace::setOpener(nullptr); }
};

TEST_F(ServicesTest, PasteboardRoundTrip) {
  Pasteboard::setString("http://127.0.0.1:4318/v1/traces");
  EXPECT_EQ(Pasteboard::string(), "http://127.0.0.1:4318/v1/traces");
  Pasteboard::setString("naïve — 日本語 ✓");
  EXPECT_EQ(Pasteboard::string(), "naïve — 日本語 ✓");
  Pasteboard::setString("");
  // An empty string is still a value: if the pasteboard reported nothing, value_or would give "x"
  // here. Only clearContents() leaves it without a string.
  EXPECT_EQ(Pasteboard::string().value_or("x"), "");
  Pasteboard::clearContents();
  EXPECT_FALSE(Pasteboard::string().has_value());
}

TEST_F(ServicesTest, OpensOnlyPlainLinks) {
  std::vector<std::string> opened;
  // Stands in for the desktop's opener and notes what reaches it, so a refused URL shows both as a
  // false answer and as no call.
  Workspace::setOpener([&](const QUrl& u) {
    opened.push_back(u.toString().toStdString());
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://127.0.0.1:8787/callback", true},
      {"mailto:support@example.com", true},
      {"file:///tmp/traces", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"javascript:alert(1)", false},
      {"ftp://example.com/file", false},
      {"vscode://open?file=/etc/passwd", false},
      {"https://", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    EXPECT_EQ(Workspace::openURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
}

TEST_F(ServicesTest, HarnessNotesURLsInsteadOfStartingABrowser) {
  const char* before = std::getenv("ZOLVAVIEWER_RUNNING_TESTS");
  // Copied before setenv, which may change or free the text that getenv pointed to.
  const std::string saved = before ? before : "";
  setenv("ZOLVAVIEWER_RUNNING_TESTS", "1", 1);
  EXPECT_TRUE(Workspace::openURL("https://example.com/eula"));
  EXPECT_EQ(Workspace::lastNotedURL(), "https://example.com/eula");
  EXPECT_FALSE(Workspace::openURL("javascript:alert(1)"));
  // The refused URL is not noted, so the one before it is still the last.
  EXPECT_EQ(Workspace::lastNotedURL(), "https://example.com/eula");
  if (before) {
    setenv("ZOLVAVIEWER_RUNNING_TESTS", saved.c_str(), 1);
  } else {
    // A variable that was not set is removed rather than set to empty, since getenv tells the two
    // apart.
    unsetenv("ZOLVAVIEWER_RUNNING_TESTS");
  }
}

// xdg-open's exit status is the answer: a desktop with nothing to open folders with says so.
TEST_F(ServicesTest, OpeningWithAnAnswerReportsWhetherTheHandlerOpenedIt) {
  TemporaryFolder bin;
  int argc = 0;
  Application application(argc, nullptr);  // over the tests' QApplication
  // With the variable at "1" a URL is only noted, and the script below would never be started.
  ScopedEnvironment harnessOff("ZOLVAVIEWER_RUNNING_TESTS", "0");
  // The temporary folder comes first, so its xdg-open is found before an installed one. The system
  // folders stay for dirname, which the script calls.
  ScopedEnvironment path("PATH", bin.path().string() + ":/usr/bin:/bin");
  struct Case {
    const char* script;
    bool opened;
  };
  // Only a normal exit with status 0 counts as opened; another status and death by a signal both
  // answer false.
  const Case cases[] = {
      {"exit 0", true},
      {"echo 'xdg-open: no method available' >&2\nexit 3", false},
      {"kill -KILL $$", false},
  };
  for (const Case& c : cases) {
    const auto handler = bin / "xdg-open";
    // The script writes its argument to "asked" beside itself before the case's own ending runs,
    // so even the one that kills itself leaves a record of what it was asked.
    TemporaryFolder::writeText(handler, std::string("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n") +
                                            c.script + "\n");
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    std::optional<bool> answer;
    Workspace::openURL("file:///tmp/traces", [&](bool opened) { answer = opened; });
    // The answer comes once the process has ended, so events must run meanwhile. The optional
    // keeps "no answer yet" apart from "answered false".
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << c.script;
    EXPECT_EQ(*answer, c.opened) << c.script;
    std::ifstream asked(bin / "asked");
    std::string url;
    std::getline(asked, url);
    EXPECT_EQ(url, "file:///tmp/traces");
  }
  // A folder whose name holds a space and a '#' reaches the handler whole, by its escaped URL.
  std::optional<bool> folderOpened;
  const auto odd = bin.path() / "my traces #1";
  Workspace::openURL(Workspace::fileURL(odd), [&](bool opened) { folderOpened = opened; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return folderOpened.has_value(); }, 10000));
  EXPECT_EQ(folderOpened, false);  // the last script fails; it was still asked
  {
    std::ifstream asked(bin / "asked");
    std::string url;
    std::getline(asked, url);
    // The space becomes %20 and the '#' becomes %23; a bare '#' would start the URL's fragment and
    // cut the path to "my traces ".
    EXPECT_EQ(url, "file://" + bin.path().string() + "/my%20traces%20%231");
    EXPECT_EQ(QUrl(QString::fromStdString(url)).toLocalFile().toStdString(), odd.string());
  }
  // A URL of a refused form is answered at once, and nothing runs.
  std::filesystem::remove(bin / "asked");
  std::optional<bool> refused;
  Workspace::openURL("javascript:alert(1)", [&](bool opened) { refused = opened; });
  // Checked without running events: the callback must have been called before openURL returned.
  EXPECT_EQ(refused, false);
  EXPECT_FALSE(std::filesystem::exists(bin / "asked"));
}

// A capital letter brings Shift with it, so "O" with command is Ctrl+Shift+O. Command takes Ctrl,
// which leaves Qt's Meta for control. An empty key gives an empty sequence, while "ab" and "é"
// give no sequence at all.
TEST_F(ServicesTest, KeySequencesFromKeyEquivalents) {
  struct Case {
    const char* key;
    Modifiers modifiers;
    const char* expected;  // nullptr: not a key
  };
  const Case cases[] = {
      {"o", Modifiers::command, "Ctrl+O"},
      {"O", Modifiers::command, "Ctrl+Shift+O"},
      {",", Modifiers::command, "Ctrl+,"},
      {"1", Modifiers::command | Modifiers::option, "Ctrl+Alt+1"},
      {"return", Modifiers::command, "Ctrl+Return"},
      {"left", Modifiers::none, "Left"},
      {"k", Modifiers::control, "Meta+K"},
      {"", Modifiers::command, ""},
      {"ab", Modifiers::command, nullptr},
      {"é", Modifiers::command, nullptr},
  };
  for (const auto& c : cases) {
    const auto seq = keySequence(c.key, c.modifiers);
    if (!c.expected) {
      EXPECT_FALSE(seq.has_value()) << c.key;
      continue;
    }
    ASSERT_TRUE(seq.has_value()) << c.key;
    // PortableText has the same spelling in every locale; the native form may be translated.
    EXPECT_EQ(seq->toString(QKeySequence::PortableText).toStdString(), c.expected) << c.key;
  }
}

TEST_F(ServicesTest, KeysFromQtEvents) {
  QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(keyOf(ret).code, static_cast<std::uint32_t>(Key::returnKey));
  EXPECT_EQ(keyOf(ret).text, "");
  // Qt reports the letter as capital 'C' whether or not Shift is held; keyOf gives the small
  // letter, and Ctrl becomes command.
  QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
  EXPECT_EQ(keyOf(ctrlC).code, static_cast<std::uint32_t>('c'));
  EXPECT_EQ(keyOf(ctrlC).text, "");  // control characters are not text
  EXPECT_EQ(keyOf(ctrlC).modifiers, Modifiers::command);
  QKeyEvent meta(QEvent::KeyPress, Qt::Key_K, Qt::MetaModifier | Qt::AltModifier, "k");
  EXPECT_EQ(keyOf(meta).modifiers, Modifiers::control | Modifiers::option);
  // Qt turns Shift+Tab into a key of its own. keyOf makes it tab with shift again, even though
  // this event carries no Shift modifier.
  QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::NoModifier);
  EXPECT_EQ(keyOf(backtab).code, static_cast<std::uint32_t>(Key::tab));
  EXPECT_TRUE(has(keyOf(backtab).modifiers, Modifiers::shift));
  // With no Qt key code the code is taken from the text: "é" is U+00E9.
  QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, "é");
  EXPECT_EQ(keyOf(accented).code, 0xE9u);
  EXPECT_EQ(keyOf(accented).text, "é");
  // The last argument marks the event as an auto-repeat.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
  EXPECT_TRUE(keyOf(repeat).isRepeat);
  EXPECT_EQ(keyOf(repeat).code, static_cast<std::uint32_t>(Key::downArrow));
  // A modifier pressed alone is not a key of its own, so its code is none.
  QKeyEvent shiftOnly(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(keyOf(shiftOnly).code, static_cast<std::uint32_t>(Key::none));
}

}  // namespace
