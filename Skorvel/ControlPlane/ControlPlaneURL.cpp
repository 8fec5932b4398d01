/*
 * Takes a base URL apart once and builds operation URLs from its parts. parse() stores a
 * lower-case scheme, authority and host and an encoded path, and the joins rely on that form
 * without checking it again. Two encoding rules are at work: the path rule keeps "/" and "%",
 * while the stricter one for segments and query items keeps only unreserved characters. An id is
 * therefore escaped first with escapedSegment() and then passes through join() unchanged.
 */
#include "Skorvel/ControlPlane/ControlPlaneURL.h"

namespace skorvel::controlplane {

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// What may stand in a path as it is: the unreserved characters, sub-delimiters, ":", "@", "/" and
// an escape's "%".
bool staysInPath(unsigned char c) {
  // Since "%" is kept, "a%2Fb" is not encoded a second time into "a%252Fb". "?" and "#" are not in
  // the list, so they become "%3F" and "%23".
  if (isUnreserved(c)) return true;
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';':
    case '=': case ':': case '@': case '/': case '%':
      return true;
    default:
      return false;
  }
}

// Takes an unsigned char so that both halves are valid indexes: 0xE9 gives 14 and 9, hence "%E9".
// Text in UTF-8 is escaped byte by byte.
void percentEncode(unsigned char c, std::string& out) {
  static constexpr char digits[] = "0123456789ABCDEF";
  out += '%';
  out += digits[c >> 4];
  out += digits[c & 0xF];
}

std::string encoded(std::string_view text, bool (*keep)(unsigned char)) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) out += ch;
    else percentEncode(c, out);
  }
  return out;
}

std::string_view trimmedSlashes(std::string_view s) {
  while (!s.empty() && s.front() == '/') s.remove_prefix(1);
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowercased(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string_view trimmedBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<ControlPlaneBaseURL> ControlPlaneBaseURL::parse(std::string_view text) {
  text = trimmedBlanks(text);
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  ControlPlaneBaseURL url;
  url.scheme_ = lowercased(text.substr(0, schemeEnd));
  if (url.scheme_ != "http" && url.scheme_ != "https") return std::nullopt;
  std::string_view rest = text.substr(schemeEnd + 3);
  const auto authorityEnd = rest.find('/');
  std::string_view authority = rest.substr(0, authorityEnd);
  // Without a "/" after the host, the authority is all of the rest and the path is empty.
  std::string_view path = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  // Looks at the path as well as the authority: a query or fragment in the base would otherwise
  // end up in front of the joined path.
  if (rest.find_first_of("?# \t\r\n") != std::string_view::npos) return std::nullopt;
  for (char c : rest)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) == 0x7F) return std::nullopt;
  std::string_view host = authority;
  if (host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = host.substr(0, close + 1);
  } else if (auto colon = host.rfind(':'); colon != std::string_view::npos) {
    // "example.com:8080" gives the host "example.com"; the port stays in authority_, which is what
    // the joins write out.
    host = host.substr(0, colon);
  }
  if (host.empty()) return std::nullopt;
  url.authority_ = lowercased(authority);
  url.host_ = lowercased(host);
  // Stored without outer slashes, so "/base/" becomes "base" and a lone "/" becomes empty; join()
  // adds the separators itself.
  url.path_ = encoded(trimmedSlashes(path), staysInPath);
  return url;
}

bool ControlPlaneBaseURL::mayCarryCredentials() const {
  if (scheme_ == "https") return true;
  return host_ == "localhost" || host_ == "[::1]" || host_.starts_with("127.");
}

std::string ControlPlaneBaseURL::join(std::string_view path) const {
  std::string url = scheme_ + "://" + authority_;
  if (!path_.empty()) url += "/" + path_;
  const std::string_view trimmed = trimmedSlashes(path);
  url += "/";
  url += encoded(trimmed, staysInPath);
  return url;
}

std::string ControlPlaneBaseURL::joinWithQuery(std::string_view pathAndQuery) const {
  const auto mark = pathAndQuery.find('?');
  if (mark == std::string_view::npos) return join(pathAndQuery);
  std::string url = join(pathAndQuery.substr(0, mark));
  const std::string_view query = pathAndQuery.substr(mark + 1);
  // A query that could not stand in a URL as written is left off.
  for (char c : query) {
    const auto u = static_cast<unsigned char>(c);
    // The whole query is dropped, not just the offending character, and the URL of the path is
    // still returned.
    if (u <= 0x20 || u >= 0x7F || c == '#') return url;
  }
  // A "?" with nothing after it is dropped too.
  if (!query.empty()) url += "?" + std::string(query);
  return url;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // An escape needs two more characters: "%4" at the end of the text fails here, while "%41"
    // goes on to give 4 * 16 + 1 = 65, the letter "A".
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string escapedSegment(std::string_view value) { return encoded(value, isUnreserved); }

std::string queryString(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out;
  for (const auto& [name, value] : items) {
    // Each item adds at least its "=", so out is empty only before the first one. The pairs ("a",
    // "b c") and ("d", "") give "a=b%20c&d=".
    if (!out.empty()) out += '&';
    out += encoded(name, isUnreserved) + "=" + encoded(value, isUnreserved);
  }
  return out;
}

}  // namespace skorvel::controlplane
