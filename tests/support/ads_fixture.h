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
/// The data folder comes first, so that the engine's services can be given its path.
struct DataFolderHolder {
    TempFolder data;
};

class AdsTest : private DataFolderHolder, public EngineTest {
  protected:
    static constexpr const char* kAppKey = "00112233445566778899aabbccddeeff0011223344556677";

    AdsTest() : EngineTest(Services(data)) {
        ads = engine.Extension<platform::AdNetwork>();
        folder = engine.Extension<platform::DataFolder>();
    }
    static platform::ServiceSettings Services(const TempFolder& folder) {
        platform::ServiceSettings s;
        s.adsAppKey = kAppKey;
        s.dataFolder = folder.Path();
        s.physics = false;
        return s;
    }

    /// The network calls made since the last ClearCalls.
    const std::vector<std::string>& Calls() const { return ads->Calls(); }
    std::vector<std::string> Warnings() const { return Texts(platform::LogLevel::Warning); }
    std::filesystem::path SaveFile() const { return data.Path() / "save.json"; }

    using DataFolderHolder::data;
    platform::AdNetwork* ads = nullptr;
    platform::DataFolder* folder = nullptr;
};

}  // namespace testing_support
