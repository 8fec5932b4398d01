/*
 * Runs one browser sign-in from configured URLs to a request ready for the session exchange. The
 * configuration is checked once, when it is made, and the authenticator relies on that. An attempt
 * generates its secrets, binds the listener, opens the browser, waits for the callback and then
 * checks state before code. The same material serves both ends: its state and challenge go out in
 * the URL, and its state and verifier are used when the browser returns.
 */
#include "Skorvel/Auth/DesktopPKCEAuthenticator.h"

#include <chrono>
#include <utility>
#include <vector>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/ControlPlane/ControlPlaneURL.h"

namespace skorvel {

namespace cp = controlplane;
namespace pc = platform::concurrency;

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowercased(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Decoded; a broken escape leaves the text as written.
std::string percentDecoded(std::string_view s) { return cp::percentDecoded(s).value_or(std::string(s)); }

std::string_view trimmedBlanks(std::string_view s) { return platform::foundation::trimWhitespace(s); }

}  // namespace

std::optional<LoopbackRedirect> LoopbackRedirect::parse(std::string_view text) {
  text = trimmedBlanks(text);
  // A text shorter than seven characters yields a shorter prefix that cannot match, so the next
  // `substr(7)` never starts past the end.
  if (lowercased(text.substr(0, 7)) != "http://") return std::nullopt;
  std::string_view rest = text.substr(7);
  // An '@' would put user information before the host. With it, blanks, query and fragment ruled
  // out, the rest splits into host, port and path at plain delimiters.
  if (rest.find_first_of("?# \t\r\n@") != std::string_view::npos) return std::nullopt;
  const auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  std::string_view host = authority, port;
  // An IPv6 literal has colons of its own, so the port is looked for only behind the bracket:
  // "[::1]:8123" gives host "[::1]" and port "8123".
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (!after.starts_with(':')) return std::nullopt;
      port = after.substr(1);
    }
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  LoopbackRedirect r;
  const std::string h = lowercased(host);
  // "localhost" is bound by number, with no name lookup here, while `text` keeps the name as
  // configured.
  if (h == "localhost" || h == "127.0.0.1") r.bindHost = "127.0.0.1";
  else if (h == "[::1]") r.bindHost = "::1";
  else return std::nullopt;
  // No port, or a colon with nothing after it, leaves the default of 80.
  if (!port.empty()) {
    // Five digits at most keep the value at 99999 or below, so it cannot overflow before the range
    // check. That check then refuses 65536, and also an explicit 0, which would ask for a port the
    // redirect text does not name.
    if (port.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + unsigned(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    r.port = static_cast<std::uint16_t>(value);
  }
  r.text = std::string(text);
  // Decoded for the listener's expected path: "/a%20b" becomes "/a b", while `text` keeps the
  // escape.
  r.path = percentDecoded(path);
  return r;
}

std::optional<DesktopPKCEConfiguration> DesktopPKCEConfiguration::make(std::string_view authorizeURL,
                                                                       std::string clientID,
                                                                       std::string_view redirectURL) {
  authorizeURL = trimmedBlanks(authorizeURL);
  // Cut off here so that buildAuthorizationURL can append its own '?' to the stored text.
  const std::string_view withoutQuery = authorizeURL.substr(0, authorizeURL.find_first_of("?#"));
  auto parsed = cp::ControlPlaneBaseURL::parse(withoutQuery);
  // The authorize page is where the user types a password: https, or a local development server.
  if (!parsed || !parsed->mayCarryCredentials()) return std::nullopt;
  auto redirect = LoopbackRedirect::parse(redirectURL);
  if (!redirect || trimmedBlanks(clientID).empty()) return std::nullopt;
  DesktopPKCEConfiguration c;
  c.authorizeURL = std::string(withoutQuery);
  c.clientID = std::move(clientID);
  c.redirect = std::move(*redirect);
  return c;
}

// The first item with the name decides. For "state", "?state=a&state=b" gives "a", "?state=" gives
// an empty string, and "?state&state=b" gives none, since the bare item ends the search.
std::optional<std::string> queryItemValue(std::string_view url, std::string_view name) {
  const auto mark = url.find('?');
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view query = url.substr(mark + 1);
  query = query.substr(0, query.find('#'));
  // With "code=x&" the second pass starts at 7, equal to the size, and sees an empty item; `start`
  // then becomes 8 and the loop ends. `start` has to move on before the `continue`, or a
  // non-matching item would be examined forever.
  for (std::size_t start = 0; start <= query.size();) {
    const auto end = std::min(query.find('&', start), query.size());
    const std::string_view item = query.substr(start, end - start);
    start = end + 1;
    const auto equals = item.find('=');
    // Names are compared after decoding, so "st%61te" matches "state". Without '=' the whole item
    // is the name.
    if (percentDecoded(item.substr(0, equals)) != name) continue;
    if (equals == std::string_view::npos) return std::nullopt;
    return percentDecoded(item.substr(equals + 1));
  }
  return std::nullopt;
}

DesktopPKCEAuthenticator::DesktopPKCEAuthenticator(DesktopPKCEConfiguration configuration,
                                                   std::shared_ptr<BrowserOpening> opener,
                                                   std::shared_ptr<LoopbackCallbackListening> listener,
                                                   std::shared_ptr<PKCEMaterialGenerating> generator)
    : configuration_(std::move(configuration)),
      opener_(std::move(opener)),
      listener_(std::move(listener)),
      generator_(std::move(generator)) {}

std::string DesktopPKCEAuthenticator::buildAuthorizationURL(const PKCEMaterial& material,
                                                            const DesktopAuthRequest& request) const {
  // Only the challenge goes through the browser; the verifier stays out of this URL until the
  // exchange request carries it.
  std::vector<std::pair<std::string, std::string>> items{
      {"client_id", configuration_.clientID},
      {"redirect_uri", configuration_.redirect.text},
      {"response_type", "code"},
      {"scope", configuration_.scope},
      {"state", material.state},
      {"code_challenge", material.codeChallenge},
      {"code_challenge_method", "S256"},
  };
  if (request.loginHint) {
    const std::string_view hint = trimmedBlanks(*request.loginHint);
    // A blank hint is left out instead of being sent as an empty parameter.
    if (!hint.empty()) items.emplace_back("login_hint", std::string(hint));
  }
  if (request.providerStrategy) items.emplace_back("strategy", std::string(rawValue(*request.providerStrategy)));
  return configuration_.authorizeURL + "?" + cp::queryString(items);
}

pc::Task<AuthResult<AppIdentityExchangeRequest>> DesktopPKCEAuthenticator::authenticate(DesktopAuthRequest request) {
  // Everything the wait needs is copied: the authenticator may go away while the browser is open.
  const DesktopPKCEConfiguration configuration = configuration_;
  auto opener = opener_;
  auto listener = listener_;
  const PKCEMaterial material = generator_->generate();
  // The last use of the object itself: from here on only locals of the coroutine are touched.
  const std::string url = buildAuthorizationURL(material, request);

  // Bound first: a busy port fails here and no browser opens.
  auto wait = co_await listener->listen(configuration.redirect.bindHost, configuration.redirect.port,
                                        configuration.redirect.path);
  if (!wait) co_return std::unexpected(std::move(wait.error()));
  // The port is already bound at this point, so a failed launch has to close the listener before
  // returning.
  if (!opener->open(url)) {
    (*wait)->cancel();
    co_return std::unexpected(AuthFailure(DesktopIdentityAuthError::browserLaunchFailed));
  }
  // A zero, negative or NaN setting becomes a wait of zero length.
  const auto timeout = std::chrono::duration_cast<pc::Duration>(std::chrono::duration<double>(
      configuration.callbackTimeout > 0 ? configuration.callbackTimeout : 0.0));
  auto callback = co_await (*wait)->result(timeout);
  if (!callback) co_return std::unexpected(std::move(callback.error()));

  // Checked before the code is looked at, so a callback belonging to another attempt is refused
  // whatever it carries. A missing state counts as a mismatch.
  const auto state = queryItemValue(*callback, "state");
  if (!state || *state != material.state)
    co_return std::unexpected(AuthFailure(DesktopIdentityAuthError::callbackStateMismatch));
  const auto code = queryItemValue(*callback, "code");
  // A refusal such as "?error=access_denied" with the right state also ends here, as it brings no
  // code.
  if (!code || code->empty()) co_return std::unexpected(AuthFailure(DesktopIdentityAuthError::callbackMissingCode));
  AppIdentityExchangeRequest exchange;
  exchange.authorizationCode = *code;
  exchange.codeVerifier = material.codeVerifier;
  // OAuth requires the exchange to repeat the redirect_uri of the authorization request, so both
  // take the same configured text.
  exchange.redirectURI = configuration.redirect.text;
  co_return exchange;
}

}  // namespace skorvel
