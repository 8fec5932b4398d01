#pragma once
// Browser sign-in with the authorization-code grant and PKCE (RFC 7636, S256), redirected to a
// loopback listener (RFC 8252). The listener is bound before the browser opens; the returned
// state is checked before anything is handed on.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Skorvel/Auth/DesktopAuth.h"

namespace skorvel {

// Where the browser comes back to: plain http on a loopback host.
struct LoopbackRedirect {
  std::string text;      // the URL as configured, sent as redirect_uri
  std::string bindHost;  // "127.0.0.1" for localhost, "::1" for [::1]
  std::uint16_t port = 80;
  std::string path;  // decoded; "/" when the URL has none
  // None unless the text is http://<loopback host>[:port][/path] with no query or fragment.
  static std::optional<LoopbackRedirect> parse(std::string_view text);
};

struct DesktopPKCEConfiguration {
  std::string authorizeURL;  // https, or http to a loopback host
  std::string clientID;
  LoopbackRedirect redirect;
  std::string scope = "openid profile email";
  double callbackTimeout = 90;  // seconds

  // None unless the authorize URL is https (or loopback http) and the client id is not blank.
  static std::optional<DesktopPKCEConfiguration> make(std::string_view authorizeURL, std::string clientID,
                                                      std::string_view redirectURL);
};

class DesktopPKCEAuthenticator final : public DesktopIdentityAuthenticating {
 public:
  DesktopPKCEAuthenticator(DesktopPKCEConfiguration configuration, std::shared_ptr<BrowserOpening> opener,
                           std::shared_ptr<LoopbackCallbackListening> listener,
                           std::shared_ptr<PKCEMaterialGenerating> generator);

  // The authorize URL's own query and fragment are replaced by the sign-in parameters, each
  // percent-encoded as a query component.
  std::string buildAuthorizationURL(const PKCEMaterial& material, const DesktopAuthRequest& request) const;

  platform::concurrency::Task<AuthResult<AppIdentityExchangeRequest>> authenticate(DesktopAuthRequest request) override;

  const DesktopPKCEConfiguration& configuration() const { return configuration_; }

 private:
  DesktopPKCEConfiguration configuration_;
  std::shared_ptr<BrowserOpening> opener_;
  std::shared_ptr<LoopbackCallbackListening> listener_;
  std::shared_ptr<PKCEMaterialGenerating> generator_;
};

// The decoded value of the first query item named exactly `name`; none when absent or valueless.
std::optional<std::string> queryItemValue(std::string_view url, std::string_view name);

}  // namespace skorvel
