#pragma once

#include <filesystem>
#include <string>

#include "platform/calendar.h"

namespace platform {

class Engine;

/// What InstallStandardServices adds, and how it sets them up.
struct ServiceSettings {
    /// The screen's size in pixels.
    int screenWidth = 1920;
    int screenHeight = 1080;
    /// The local date the game sees.
    Date today;
    /// The application key the ad network knows the game by (the game's setting).
    std::string adsAppKey;
    /// The app's persistent data folder for whole files; none is added when empty.
    std::filesystem::path dataFolder;
    /// Whether the physics is added: a test of code that must not depend on it leaves it out.
    bool physics = true;
};

/// Adds the engine's standard services, the one place that knows them: the screen, the
/// calendar, the simulated ad network, the input layer with its input actions, the physics and
/// the navigation (straight lines). Each runs in the frame phases it declares, so the order here
/// does not decide the order of a frame. The runner, the test fixtures, the benchmarks and the
/// fuzz target all start an engine with this; a new standard service is added here and nowhere
/// else.
void InstallStandardServices(Engine& engine, const ServiceSettings& settings = {});

}  // namespace platform
