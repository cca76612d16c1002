/*
 * Checks the trace lines that instantiating a prefab leaves in the engine log: "spawn", the new
 * object's path from its root, then the prefab's name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/asset.h"
#include "support/engine_fixture.h"

namespace {

class PrefabTest : public testing_support::EngineTest {};

TEST_F(PrefabTest, ACopyPlacedByCodeIsTracedWithItsPathAndTemplate) {
    auto prefab = std::make_shared<platform::BuiltPrefab>(
        "Bullet", [](platform::Engine& e) { return e.CreateObject("Bullet(Clone)"); });
    auto broken = std::make_shared<platform::BuiltPrefab>(
        "Broken", [](platform::Engine&) -> platform::SceneObject* { return nullptr; });
    platform::SceneObject* gun = engine.CreateObject("Gun");
    // Switched on only after the gun exists, so the list below holds nothing but the prefab
    // copies.
    engine.GetLog().SetTracing(true);
    prefab->Instantiate(engine, gun, platform::Vec3{1, 2, 3}, std::nullopt);
    prefab->Instantiate(engine, nullptr, std::nullopt, std::nullopt);
    // A builder's null is handed back to the caller and leaves no spawn line.
    EXPECT_EQ(broken->Instantiate(engine, nullptr, std::nullopt, std::nullopt), nullptr);
    EXPECT_EQ(
        Texts(platform::LogLevel::Trace),
        (std::vector<std::string>{"spawn Gun/Bullet(Clone) Bullet", "spawn Bullet(Clone) Bullet"}));
}

}  // namespace
