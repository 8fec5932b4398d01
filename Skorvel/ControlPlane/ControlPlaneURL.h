#pragma once
// The control plane's base URL and the URLs of its operations. A path is written "/v1/me" and
// joined under the base URL's own path with exactly one "/"; characters a URL path may not hold
// are percent-encoded, so a "?" inside a path never starts a query.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skorvel::controlplane {

class ControlPlaneBaseURL {
 public:
  // An absolute http or https URL with a host; anything else (blank, relative, other schemes,
  // a query or fragment, credentials in it) gives nothing.
  static std::optional<ControlPlaneBaseURL> parse(std::string_view text);

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }  // lower case, brackets kept for IPv6
  // Whether a bearer token may go there: https, or plain http to this computer.
  bool mayCarryCredentials() const;

  // The URL of `path` (leading and trailing "/" ignored).
  std::string join(std::string_view path) const;
  // As join(), but a "?" ends the path: what follows is the query, exactly as written.
  std::string joinWithQuery(std::string_view pathAndQuery) const;

 private:
  std::string scheme_, authority_, host_, path_;  // path_ without a trailing "/"
};

// One path segment of an outside value (a server id): everything but the unreserved characters
// is percent-encoded, "/" included ("a/b" gives "a%2Fb").
std::string escapedSegment(std::string_view value);

// `text` with its "%XX" escapes decoded ("+" stays a plus sign); none when an escape is broken.
std::optional<std::string> percentDecoded(std::string_view text);

// "name=value&..." with names and values percent-encoded (everything but the unreserved characters).
std::string queryString(const std::vector<std::pair<std::string, std::string>>& items);

}  // namespace skorvel::controlplane
