#include "Skorvel/Playgrounds/PlaygroundHarness.h"

#include <memory>

#include "Platform/Services/InMemorySecureStore.h"

namespace skorvel::playgrounds {

AppStateEnvironment harnessAppStateEnvironment(platform::foundation::Date now) {
  AppStateEnvironment environment;
  environment.secureStore = std::make_shared<platform::services::InMemorySecureStore>("com.zolva.Skorvel.playground");
  environment.demoData = ZolvaViewerDemoData::make(now);
  environment.startsLiveSources = false;
  // Discovery stays off even if something asks for it: no browser is ever made.
  environment.makeDnsSdBrowser = [] { return std::unique_ptr<platform::services::DnsSdBrowser>(); };
  return environment;
}

}  // namespace skorvel::playgrounds
