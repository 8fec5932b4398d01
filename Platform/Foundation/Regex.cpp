/*
 * Compiles patterns with ICU and searches UTF-8 through UText, so match ranges are byte offsets
 * into the caller's text. Copies of a Regex share one const Impl, and each search that runs
 * creates its own matcher. matches(), firstMatch() and allMatches() all end in search(), which
 * applies the pattern's time limit. A timeout is noted in a thread-local flag, so
 * lastMatchTimedOut() has to be read on the same thread before its next search.
 */
#include "Platform/Foundation/Regex.h"

#include <fmt/format.h>
#include <unicode/regex.h>
#include <unicode/utext.h>

#include <chrono>

namespace platform::foundation {

namespace {

// Shared by all Regex objects on the thread; each call of search() resets it.
thread_local bool tlsLastTimedOut = false;

// Handed to ICU's callbacks by address, so it must outlive the searches that use it.
struct Deadline {
  std::chrono::steady_clock::time_point at;
};

// ICU calls this every few thousand engine steps; returning false stops the search.
UBool U_CALLCONV checkDeadline(const void* context, int32_t /*steps*/) {
  const auto* deadline = static_cast<const Deadline*>(context);
  return std::chrono::steady_clock::now() < deadline->at;
}

struct UTextCloser {
  void operator()(UText* t) const { utext_close(t); }
};
using UTextPtr = std::unique_ptr<UText, UTextCloser>;

// The UText refers to the bytes of s without copying them, so they must outlive it. The null
// argument asks ICU to allocate the UText, which UTextCloser releases.
UTextPtr openUtf8(std::string_view s, UErrorCode& status) {
  return UTextPtr(utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status));
}

}  // namespace

struct Regex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
  int timeLimitMilliseconds = 250;
};

std::expected<Regex, std::string> Regex::make(std::string_view pattern, Options options) {
  UErrorCode status = U_ZERO_ERROR;
  UTextPtr text = openUtf8(pattern, status);
  if (U_FAILURE(status)) return std::unexpected(std::string("Pattern is not valid text"));
  uint32_t flags = 0;
  if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  if (options.dotAll) flags |= UREGEX_DOTALL;
  if (options.multiline) flags |= UREGEX_MULTILINE;
  UParseError parseError{};
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(text.get(), flags, parseError, status));
  if (U_FAILURE(status) || !compiled) {
    return std::unexpected(
        fmt::format("Invalid pattern ({}) at offset {}", u_errorName(status), parseError.offset));
  }
  auto impl = std::make_shared<Impl>();
  impl->pattern = std::move(compiled);
  // Zero or a negative limit becomes 1 ms, so the limit cannot be switched off.
  impl->timeLimitMilliseconds = options.timeLimitMilliseconds > 0 ? options.timeLimitMilliseconds : 1;
  return Regex(std::move(impl), std::string(pattern));
}

Regex::Regex(std::shared_ptr<const Impl> impl, std::string pattern)
    : impl_(std::move(impl)), pattern_(std::move(pattern)) {}
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;
// The move empties impl_ in the source, which must be assigned again before it can search.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

bool Regex::lastMatchTimedOut() { return tlsLastTimedOut; }

namespace {

Regex::Match currentMatch(icu::RegexMatcher& matcher, UErrorCode& status) {
  Regex::Match match;
  match.range = {static_cast<std::size_t>(matcher.start64(status)), static_cast<std::size_t>(matcher.end64(status))};
  const int32_t groups = matcher.groupCount();
  match.groups.reserve(static_cast<std::size_t>(groups));
  // Group 0 is the whole match, already in range, so groups[0] holds capture group 1.
  for (int32_t g = 1; g <= groups; ++g) {
    const int64_t begin = matcher.start64(g, status);
    const int64_t end = matcher.end64(g, status);
    // ICU gives -1 for a group that took no part, like (b) when (a)|(b) matches "a". An empty
    // entry keeps the numbering of later groups.
    if (begin < 0 || end < 0) {
      match.groups.emplace_back(std::nullopt);
    } else {
      match.groups.emplace_back(Regex::Range{static_cast<std::size_t>(begin), static_cast<std::size_t>(end)});
    }
  }
  return match;
}

// Runs up to `limit` searches from `startByte`; stops quietly at the deadline.
std::vector<Regex::Match> search(const icu::RegexPattern& pattern, int timeLimitMs, std::string_view text,
                                 std::size_t startByte, std::size_t limit) {
  tlsLastTimedOut = false;
  std::vector<Regex::Match> matches;
  // A start equal to the text's size is allowed, because an empty match can lie there.
  if (limit == 0 || startByte > text.size()) return matches;

  UErrorCode status = U_ZERO_ERROR;
  UTextPtr subject = openUtf8(text, status);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
  // ICU calls do nothing once status holds a failure, so this check also covers openUtf8().
  if (U_FAILURE(status) || !matcher) return matches;
  matcher->reset(subject.get());

  // One deadline covers the whole call, not each match, however many allMatches() finds.
  Deadline deadline{std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs)};
  // Both hooks are needed: this one fires during a match attempt, the next one between attempts as
  // find() moves through the text.
  matcher->setMatchCallback(checkDeadline, &deadline, status);
  matcher->setFindProgressCallback(
      [](const void* context, int64_t) -> UBool { return checkDeadline(context, 0); }, &deadline, status);
  if (U_FAILURE(status)) return matches;

  // Starting at an offset in the full text, not in a substring, keeps ranges relative to the
  // beginning of text.
  bool found = matcher->find(static_cast<int64_t>(startByte), status);
  while (found && U_SUCCESS(status)) {
    matches.push_back(currentMatch(*matcher, status));
    // Stops before the next find(), so firstMatch() spends no time looking for a second match.
    if (matches.size() >= limit) break;
    found = matcher->find(status);
  }
  if (status == U_REGEX_STOPPED_BY_CALLER || status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW) {
    // Exhausting the backtracking stack also drops the matches but is not flagged as a timeout.
    tlsLastTimedOut = status != U_REGEX_STACK_OVERFLOW;
    // A search cut short reports nothing rather than a partial answer.
    matches.clear();
  } else if (U_FAILURE(status)) {
    // Includes errors from currentMatch(), which reports through the same status.
    matches.clear();
  }
  return matches;
}

}  // namespace

// Also false when the deadline cut the search short; lastMatchTimedOut() tells that from a plain
// mismatch.
bool Regex::matches(std::string_view text) const { return firstMatch(text).has_value(); }

std::optional<Regex::Match> Regex::firstMatch(std::string_view text, std::size_t startByte) const {
  auto found = search(*impl_->pattern, impl_->timeLimitMilliseconds, text, startByte, 1);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

std::vector<Regex::Match> Regex::allMatches(std::string_view text, std::size_t limit) const {
  return search(*impl_->pattern, impl_->timeLimitMilliseconds, text, 0, limit);
}

}  // namespace platform::foundation
