/*
 * Works out how to show a span's payload from its code lines, by text search and without a JSON
 * parser, so truncated or malformed payloads still yield something. payloadPresentation tries the
 * forms from most to least specific: a failure's message, role and content messages, key and value
 * fields, then plain text or raw code. Raw code is coloured by highlightJSON, which merges
 * separate searches for strings and literals. Most helpers pass views into the caller's lines, so
 * those lines must outlive the views.
 */
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPayload.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <cstring>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"

namespace skorvel::traceviewer {

namespace {

// Views into `lines`: a payload line can be megabytes, and these are only read.
std::vector<std::string_view> contentLinesOf(const std::vector<std::string>& lines) {
  // Only a line that is a lone bracket is dropped. "}," or "{}" stays and counts as content.
  std::vector<std::string_view> out;
  for (const auto& l : lines) {
    std::string_view t = trimmed(l);
    if (t.empty() || t == "{" || t == "}" || t == "[" || t == "]") continue;
    out.push_back(t);
  }
  return out;
}

std::vector<std::string_view> viewsOf(const std::vector<std::string>& lines) {
  return std::vector<std::string_view>(lines.begin(), lines.end());
}

// Strips any of the given characters from both ends, in whatever order they come; a text made only
// of them gives an empty view.
std::string_view trimChars(std::string_view s, std::string_view chars) {
  size_t b = s.find_first_not_of(chars);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(chars);
  return s.substr(b, e - b + 1);
}

// Unicode white space as a regular expression's \s reads it.
size_t skipSpaces(std::string_view s, size_t i) {
  // ASCII is settled byte by byte. Beyond it, one grapheme is taken at a time and counts as space
  // when trimming leaves nothing of it.
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (platform::foundation::isAsciiWhitespace(c)) { ++i; continue; }
    if (c < 0x80) break;
    std::string_view rest = s.substr(i);
    size_t next = platform::foundation::nextGraphemeBoundary(rest, 0);
    if (next == 0 || !platform::foundation::trimWhitespace(rest.substr(0, next)).empty()) break;
    i += next;
  }
  return i;
}

// \w: letters, marks, digits and the connector punctuation (the underscore).
bool isWordAt(std::string_view s, size_t i) {
  // Needs i inside the text and at the start of a character; wordAt and wordBefore see to the
  // range.
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return std::isalnum(c) || c == '_';
  // Decode one code point.
  char32_t cp = 0;
  // The lead byte gives the length. A stray continuation byte or a sequence cut off by the end of
  // the text is no word character, which also keeps the loop below within the text.
  size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (len == 1 || i + len > s.size()) return false;
  // Shifting the mask removes the length bits: for C3 A9 the length is 2, C3 & 1F gives 3, and (3
  // << 6) | 29 hex gives E9, the letter é.
  cp = c & (0x3F >> (len - 1));
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return platform::foundation::isAlphanumeric(cp);
}

// Whether `text` lower-cased holds `lowerPart` (ASCII, lower case). Compared byte by byte with
// ASCII letters folded: no other character lower-cases to the ASCII letters and marks of these
// parts, so this agrees with searching the lower-cased copy without making one.
bool containsFolded(std::string_view text, std::string_view lowerPart) {
  if (lowerPart.empty()) return true;
  if (text.size() < lowerPart.size()) return false;
  const char first = lowerPart.front();
  const char firstUpper = first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first;
  // The last position where the part still fits; the size check above keeps this subtraction from
  // wrapping.
  const size_t last = text.size() - lowerPart.size();
  // Candidates by the first character in either case, found with the library's (vectorised) search.
  size_t nextLower = text.find(first), nextUpper = first == firstUpper ? std::string_view::npos : text.find(firstUpper);
  // Takes the nearer of the two candidates and moves only that search on, so positions are tried
  // in ascending order and none is skipped. The inner comparison starts at 1 because the first
  // character already matched.
  while (true) {
    const size_t i = std::min(nextLower, nextUpper);
    if (i == std::string_view::npos || i > last) return false;
    if (i == nextLower) nextLower = text.find(first, i + 1);
    else nextUpper = text.find(firstUpper, i + 1);
    size_t k = 1;
    for (; k < lowerPart.size(); ++k) {
      char c = text[i + k];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      if (c != lowerPart[k]) break;
    }
    if (k == lowerPart.size()) return true;
  }
}

// Steps back from a continuation byte to its character's lead byte, so that the character before a
// position can be decoded whole.
size_t charStart(std::string_view s, size_t i) {
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

bool wordBefore(std::string_view s, size_t i) { return i > 0 && isWordAt(s, charStart(s, i - 1)); }
bool wordAt(std::string_view s, size_t i) { return i < s.size() && isWordAt(s, i); }
// True where exactly one side is a word character; both ends of the text count as non-word. There
// is a boundary in "1," after the digit, but none in "1a".
bool boundary(std::string_view s, size_t i) { return wordBefore(s, i) != wordAt(s, i); }
bool digit(std::string_view s, size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

// The end of a literal starting at `p` (a boundary), or npos.
size_t literalAt(std::string_view s, size_t p) {
  // A word counts only when a boundary follows it, so "nullable" holds no literal.
  for (std::string_view word : {"true", "false", "null"})
    if (s.substr(p).starts_with(word) && boundary(s, p + word.size())) return p + word.size();
  if (!digit(s, p)) return std::string_view::npos;
  size_t e = p;
  while (digit(s, e)) ++e;
  // Greedy: the fraction first, then without it, then fewer digits.
  if (e < s.size() && s[e] == '.' && digit(s, e + 1)) {
    size_t f = e + 1;
    while (digit(s, f)) ++f;
    // In "3.14x" no fraction ending works: after "3.14" comes a letter, and "3.1" is followed by a
    // digit. The loop below then accepts "3", which the point closes off.
    for (size_t g = f; g > e + 1; --g)
      if (boundary(s, g)) return g;
  }
  for (size_t g = e; g > p; --g)
    if (boundary(s, g)) return g;
  return std::string_view::npos;
}

}  // namespace

// Ranges are half-open byte offsets that include both quotes, in ascending order and without
// overlap. An opening quote with no partner ends the search.
std::vector<std::pair<size_t, size_t>> jsonStringMatches(std::string_view s) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t i = s.find('"');
  while (i != std::string_view::npos) {
    size_t j = s.find('"', i + 1);
    if (j == std::string_view::npos) break;
    if (j == i + 1) {  // two quotes hold nothing: the second may open a string
      i = j;
      continue;
    }
    out.emplace_back(i, j + 1);
    i = s.find('"', j + 1);
  }
  return out;
}

std::vector<std::pair<size_t, size_t>> jsonLiteralMatches(std::string_view s) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t p = 0;
  while (p < s.size()) {
    if (boundary(s, p)) {
      size_t e = literalAt(s, p);
      if (e != std::string_view::npos) {
        out.emplace_back(p, e);
        // Continues after the match, so matches cannot overlap. literalAt returns a position
        // beyond p on success, which guarantees progress.
        p = e;
        continue;
      }
    }
    // Moves on by a whole character, since boundary must not be asked in the middle of a UTF-8
    // sequence.
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
  }
  return out;
}

std::vector<JsonRun> highlightJSON(std::string_view line) {
  // Paint both passes into a colour per byte, literals last, then read the runs back.
  std::vector<std::uint8_t> tone(line.size(), 0);
  // Because literals are painted over strings, a number inside a string splits it: the five bytes
  // of "a 1" with its quotes become string 0 to 3, literal 3 to 4 and string 4 to 5.
  for (auto [b, e] : jsonStringMatches(line)) std::fill(tone.begin() + long(b), tone.begin() + long(e), 1);
  for (auto [b, e] : jsonLiteralMatches(line)) std::fill(tone.begin() + long(b), tone.begin() + long(e), 2);
  std::vector<JsonRun> runs;
  for (size_t i = 0; i < line.size();) {
    if (!tone[i]) { ++i; continue; }
    size_t j = i;
    while (j < line.size() && tone[j] == tone[i]) ++j;
    runs.push_back({i, j, tone[i] == 1 ? JsonRun::Kind::string : JsonRun::Kind::literal});
    i = j;
  }
  return runs;
}

// Finds the quoted key, then a colon, then a quoted value, with white space allowed around the
// colon. An occurrence that does not fit is passed over: in "type": "role", "role": "user" the
// first "role" is followed by a comma, so the second one supplies user. Values without quotes,
// such as numbers, are not found.
std::optional<std::string> quotedValue(std::string_view key, std::string_view line) {
  std::string needle;
  needle.reserve(key.size() + 2);
  needle += '"';
  needle.append(key);
  needle += '"';
  for (size_t at = line.find(needle); at != std::string_view::npos; at = line.find(needle, at + 1)) {
    size_t i = skipSpaces(line, at + needle.size());
    if (i >= line.size() || line[i] != ':') continue;
    i = skipSpaces(line, i + 1);
    if (i >= line.size() || line[i] != '"') continue;
    size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) continue;
    return std::string(line.substr(i + 1, close - i - 1));
  }
  return std::nullopt;
}

namespace {

// Role and content must stand on the same line; a line lacking either gives no message.
std::vector<InferencePayloadMessage> messagesOf(const std::vector<std::string_view>& contentLines) {
  std::vector<InferencePayloadMessage> out;
  for (const auto& l : contentLines) {
    auto role = quotedValue("role", l);
    if (!role) continue;
    auto content = quotedValue("content", l);
    if (!content) continue;
    out.push_back({std::move(*role), std::move(*content)});
  }
  return out;
}

}  // namespace

std::vector<InferencePayloadMessage> payloadMessages(const std::vector<std::string>& contentLines) {
  return messagesOf(viewsOf(contentLines));
}

PayloadFieldTone payloadFieldTone(std::string_view value) {
  if (value == "true" || value == "false") return PayloadFieldTone::boolean;
  // Tested before the number check, where an empty text would end at its own end and pass as a
  // number.
  if (value.empty()) return PayloadFieldTone::normal;
  // strtod needs a terminated string, which a view does not promise. Only a value consumed to its
  // end is a number: "12.5" is one, "12ms" is not.
  const std::string copy(value);
  char* end = nullptr;
  std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() ? PayloadFieldTone::number : PayloadFieldTone::normal;
}

namespace {

std::vector<PayloadField> fieldsOf(const std::vector<std::string_view>& contentLines) {
  std::vector<PayloadField> out;
  for (const std::string_view l : contentLines) {
    // Splits at the first colon, so later ones stay in the value: "url": "a:b", gives the key url
    // and the value a:b. Lines with an empty key or value are left out.
    const size_t colon = l.find(':');
    if (colon == std::string::npos) continue;
    std::string_view key = trimChars(std::string_view(l).substr(0, colon), " \t\"");
    if (key.empty()) continue;
    std::string_view value = trimChars(std::string_view(l).substr(colon + 1), " \t,");
    // The size check keeps a lone quote from being taken as both the opening and the closing one.
    if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty()) continue;
    out.push_back({std::string(key), std::string(value), payloadFieldTone(value)});
  }
  return out;
}

}  // namespace

std::vector<PayloadField> payloadFields(const std::vector<std::string>& contentLines) { return fieldsOf(viewsOf(contentLines)); }

// Returns nothing unless some line mentions a failure. A message on one line is preferred;
// otherwise the lines are joined. The result can be present yet empty, which still means that the
// call failed.
std::optional<std::string> failureSummary(const std::vector<std::string>& lines) {
  bool failed = false;
  for (const auto& l : lines) {
    if (containsFolded(l, "call failed") || containsFolded(l, "\"error\"")) {
      failed = true;
      break;
    }
  }
  if (!failed) return std::nullopt;
  for (const auto& l : lines) {
    const size_t at = l.find("\"message\"");
    if (at == std::string::npos) continue;
    // Skips the nine characters of the quoted key. The text then runs from the first quote to the
    // last one on the line, so escaped quotes inside the message are kept.
    std::string_view rest = std::string_view(l).substr(at + 9);
    const size_t first = rest.find('"'), last = rest.rfind('"');
    if (first != std::string_view::npos && first < last) return std::string(rest.substr(first + 1, last - first - 1));
    // Only the first line with the key is considered; if it holds no quoted text, the joined lines
    // serve instead.
    break;
  }
  std::string out;
  for (const auto& l : lines) {
    std::string_view t = trimmed(l);
    if (t.empty() || t.starts_with("{") || t.starts_with("}") || t.starts_with("\"error\"")) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

// Drops blank lines but keeps the indentation of the others, since trimming is used only for the
// test.
std::string fallbackText(const std::vector<std::string>& lines) {
  std::string out;
  bool any = false;
  for (const auto& l : lines) {
    if (trimmed(l).empty()) continue;
    if (any) out += '\n';
    out += l;
    any = true;
  }
  return out;
}

PayloadPresentation payloadPresentation(const std::vector<std::string>& lines, CodeSyntax syntax) {
  PayloadPresentation p;
  const std::vector<std::string_view> content = contentLinesOf(lines);
  // Failure comes first because an error's lines would also read as fields. It looks at the full
  // lines, not the filtered ones.
  if (auto failure = failureSummary(lines)) {
    p.kind = PayloadPresentation::Kind::text;
    p.text = std::move(*failure);
    return p;
  }
  if (auto messages = messagesOf(content); !messages.empty()) {
    p.kind = PayloadPresentation::Kind::messages;
    p.messages = std::move(messages);
    return p;
  }
  if (auto fields = fieldsOf(content); !fields.empty()) {
    p.kind = PayloadPresentation::Kind::fields;
    p.fields = std::move(fields);
    return p;
  }
  // Fewer than three content lines are shown as text even when the syntax is JSON.
  if (syntax == CodeSyntax::plain || content.size() < 3) {
    p.kind = PayloadPresentation::Kind::text;
    if (content.empty()) {
      p.text = "// no payload";
    } else {
      for (size_t i = 0; i < content.size(); ++i) {
        if (i) p.text += '\n';
        p.text += content[i];
      }
    }
    return p;
  }
  // Only the kind is set: the caller draws the code from the original lines.
  p.kind = PayloadPresentation::Kind::rawCode;
  return p;
}

}  // namespace skorvel::traceviewer
