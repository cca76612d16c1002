/*
 * Fills an engine with its standard services from one settings object, passing ownership of each
 * extension built here to the engine and leaving the rest to install functions.
 */
#include "platform/services.h"

#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_actions.h"
#include "platform/nav/path_planner.h"
#include "platform/physics/physics_world.h"
#include "platform/screen.h"

namespace platform {

void InstallStandardServices(Engine& engine, const ServiceSettings& settings) {
    engine.AddExtension(std::make_unique<Screen>(settings.screenWidth, settings.screenHeight));
    engine.AddExtension(std::make_unique<Calendar>(settings.today));
    engine.AddExtension(std::make_unique<AdNetwork>(engine.GetLog(), settings.adsAppKey));
    // Without a folder the extension is absent altogether, so code that uses it has to cope with
    // not finding one.
    if (!settings.dataFolder.empty())
        engine.AddExtension(std::make_unique<DataFolder>(settings.dataFolder));
    engine.AddExtension(std::make_unique<Input>());
    InstallInputActions(engine);
    if (settings.physics) InstallPhysics(engine);
    InstallNavigation(engine, nullptr);
}

}  // namespace platform
