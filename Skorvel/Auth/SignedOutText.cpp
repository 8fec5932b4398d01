#include "Skorvel/Auth/SignedOutText.h"

#include "Skorvel/App/AppSettings.h"

namespace skorvel {

std::string signedOutText(std::string_view invitation) {
  return AppSettings::isSignInConfigured() ? std::string(invitation) : std::string(signInNotSetUpText);
}

}  // namespace skorvel
