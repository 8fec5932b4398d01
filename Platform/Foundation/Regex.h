#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

// An ICU regular expression (ICU syntax). Every match runs under a time limit, so a pathological
// pattern/input pair ends with "no match" instead of hanging. Ranges are byte offsets into the
// UTF-8 subject. A Regex is immutable and may be used from several threads.
class Regex {
public:
  struct Options {
    bool caseInsensitive = false;
    bool dotAll = false;     // '.' also matches line ends
    bool multiline = false;  // '^' and '$' match at line ends
    // Wall-clock budget of one search; past it the search ends as "no match".
    int timeLimitMilliseconds = 250;
  };

  struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t length() const { return end - begin; }
    bool operator==(const Range&) const = default;
  };

  struct Match {
    Range range;                              // the whole match
    std::vector<std::optional<Range>> groups;  // capture groups 1...n; nullopt when a group took no part
  };

  // Compiles `pattern`; the error text says why and where it failed.
  static std::expected<Regex, std::string> make(std::string_view pattern, Options options);
  static std::expected<Regex, std::string> make(std::string_view pattern) { return make(pattern, Options{}); }

  Regex(const Regex&);
  Regex& operator=(const Regex&);
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  ~Regex();

  // True when the pattern matches somewhere in `text`.
  bool matches(std::string_view text) const;

  // First match starting at or after `startByte` (which must be a character boundary).
  std::optional<Match> firstMatch(std::string_view text, std::size_t startByte = 0) const;

  // Every non-overlapping match, at most `limit`.
  std::vector<Match> allMatches(std::string_view text, std::size_t limit = SIZE_MAX) const;

  // True when the last call on this thread stopped because of the time limit.
  static bool lastMatchTimedOut();

  const std::string& pattern() const { return pattern_; }

private:
  struct Impl;
  explicit Regex(std::shared_ptr<const Impl> impl, std::string pattern);
  std::shared_ptr<const Impl> impl_;
  std::string pattern_;
};

}  // namespace platform::foundation
