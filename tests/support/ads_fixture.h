#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/data_folder.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace testing_support {

/// An engine with the simulated ad network and a fresh data folder, as the runner installs
/// them.
class AdsTest : public EngineTest {
  protected:
    static constexpr const char* kAppKey = "00112233445566778899aabbccddeeff0011223344556677";

    AdsTest() {
        ads = &engine.AddExtension(
            std::make_unique<platform::AdNetwork>(engine.GetLog(), std::string(kAppKey)));
        folder = &engine.AddExtension(std::make_unique<platform::DataFolder>(data.Path()));
    }

    /// The network calls made since the last ClearCalls.
    const std::vector<std::string>& Calls() const { return ads->Calls(); }
    std::vector<std::string> Warnings() const { return Texts(platform::LogLevel::Warning); }
    std::filesystem::path SaveFile() const { return data.Path() / "save.json"; }

    TempFolder data;
    platform::AdNetwork* ads = nullptr;
    platform::DataFolder* folder = nullptr;
};

}  // namespace testing_support
