#pragma once
// Settings read from user defaults in memory, with the build settings a test gives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Skorvel/App/AppSettings.h"

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override { install(); }
  void TearDown() override { skorvel::AppSettings::resetSourcesForTesting(); }

  void install() {
    skorvel::AppSettings::Sources sources;
    sources.defaults = &defaults;
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    sources.arguments = {"skorvel"};
    sources.buildSettings = buildSettings;
    sources.tokenStore = std::make_shared<platform::services::InMemorySecureStore>("com.zolva.Skorvel");
    skorvel::AppSettings::overrideSourcesForTesting(std::move(sources));
  }

  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  std::map<std::string, skorvel::BuildSettingValue> buildSettings;
};
