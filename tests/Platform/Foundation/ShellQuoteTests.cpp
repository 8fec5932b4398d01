/*
 * Checks that quoted text survives the shell as one word, first against the expected spelling and
 * then by letting a real shell print it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Platform/Foundation/ShellQuote.h"

namespace pf = platform::foundation;

// Nothing can be escaped inside single quotes, so an apostrophe closes them, adds \' and opens
// them again.
TEST(ShellQuote, EveryTextComesBackAsOneWord) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "''"},
      {"export.json", "'export.json'"},
      {"a b", "'a b'"},
      {"it's", "'it'\\''s'"},
      {"$(exit 3);`id`\n\"", "'$(exit 3);`id`\n\"'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pf::shellQuoted(c.text), c.quoted) << c.text;
    // The shell itself reads it back unchanged, running nothing.
    const std::string command = "printf %s " + pf::shellQuoted(c.text);
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(out, c.text);
  }
}
