// Feeds arbitrary bytes to the scene loader as a scene file of the demo game (so its
// templates and assets can be named), then plays a few frames of whatever got built: bad
// data must end in a load error or a logged error, never in a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/json_file.h"
#include "platform/loading/load_error.h"
#include "platform/services.h"

namespace {

const platform::GameData& Game() {
    static const std::shared_ptr<platform::GameData> game = [] {
        try {
            return platform::GameData::Load(GAME_DEMO_DIR);
        } catch (const platform::LoadError&) {
            return platform::GameData::Empty();
        }
    }();
    return *game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::GameData& game = Game();
    nlohmann::json doc;
    try {
        doc = platform::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size),
                                      "fuzz.json");
    } catch (const platform::LoadError&) {
        return 0;
    }
    platform::Engine engine;
    engine.GetLog().SetKeep(false);
    platform::InstallStandardServices(engine);
    {
        platform::Engine::ConstructionScope scope(engine);
        try {
            game.BuildScene(engine, doc, "fuzz.json");
        } catch (const platform::LoadError&) {
            return 0;
        }
    }
    engine.RunFrames(3);
    return 0;
}
