// Feeds arbitrary bytes to the input-script reader; what it accepts is played on the demo
// game's menu for a few frames. Bad lines must end in a load error, commands that find
// nothing in a logged error: never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/script.h"
#include "app/script_player.h"
#include "platform/calendar.h"
#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "platform/services.h"

namespace {

const std::shared_ptr<platform::GameData>& Game() {
    static const std::shared_ptr<platform::GameData> game = [] {
        try {
            return platform::GameData::Load(GAME_DEMO_DIR);
        } catch (const platform::LoadError&) {
            return platform::GameData::Empty();
        }
    }();
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::Script script;
    try {
        script =
            app::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const platform::LoadError&) {
        return 0;
    }
    platform::Engine engine;
    engine.GetLog().SetKeep(false);
    Game()->AddScenesTo(engine);
    engine.GetTime().SetFrameTime(0.25);
    platform::ServiceSettings services;
    services.today = platform::Date{2024, 5, 1};
    platform::InstallStandardServices(engine, services);
    auto& player =
        engine.AddExtension(std::make_unique<app::ScriptPlayer>(std::move(script), [] {}));
    if (engine.SceneCount() > 0) engine.RequestLoad(0);
    for (int frame = 0; frame < 40 && !player.QuitRequested(); ++frame)
        engine.Step();
    return 0;
}
