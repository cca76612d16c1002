/*
 * Checks that a CompanionProbe brings a collider and an audio source to its object before its
 * creation hook runs, and that a registered method refuses a wrong argument. Added directly, the
 * probe gets missing companions during AddComponent; inside a ConstructionScope they wait until
 * the scope closes. Refused arguments show up as errors in the engine's log.
 */
#include "platform/registration.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/loading/load_probe.h"
#include "platform/physics/collider.h"

using namespace platform;
using testing_support::CompanionProbe;
using testing_support::LoadProbe;
using testing_support::ProbeState;

namespace {

TEST(Registry, CompanionsAddedByCodeArriveBeforeTheCreationHook) {
    Engine engine;
    SceneObject* bare = engine.CreateObject("Bare");
    SceneObject* withSound = engine.CreateObject("WithSound");
    // The changed pitch marks this source, so the checks below can tell reuse from replacement.
    withSound->AddComponent<AudioSource>()->pitch = 2.0f;
    SceneObject* off = engine.CreateObject("Off");
    off->SetActive(false);

    auto* onBare = bare->AddComponent<CompanionProbe>();
    auto* onSound = withSound->AddComponent<CompanionProbe>();
    off->AddComponent<CompanionProbe>();

    EXPECT_TRUE(onBare->hadColliderAtCreate);
    EXPECT_TRUE(onBare->hadAudioAtCreate);
    // With no collider present a box is supplied; a sphere meets the same need in the scope test.
    EXPECT_NE(bare->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(onSound->hadAudioAtCreate);
    ASSERT_EQ(withSound->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(withSound->GetComponent<AudioSource>()->pitch, 2.0f);
    // An inactive object gets them at once too, not when it is first switched on.
    EXPECT_EQ(off->GetComponents<Collider>().size(), 1u);
    EXPECT_EQ(off->GetComponents<AudioSource>().size(), 1u);
}

TEST(Registry, CompanionsOfObjectsBuiltInAScopeWaitForTheRestOfTheList) {
    Engine engine;
    SceneObject* o = nullptr;
    CompanionProbe* probe = nullptr;
    {
        Engine::ConstructionScope scope(engine);
        o = engine.CreateObject("Built");
        probe = o->AddComponent<CompanionProbe>();
        o->AddComponent<SphereCollider>();  // listed after the type that needs it
    }
    // A box added as soon as the probe arrived would make two colliders here.
    EXPECT_EQ(o->GetComponents<Collider>().size(), 1u);
    EXPECT_NE(o->GetComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(o->GetComponents<AudioSource>().size(), 1u);
    EXPECT_TRUE(probe->hadColliderAtCreate);
    EXPECT_TRUE(probe->hadAudioAtCreate);
}

TEST(Registry, AnAssetOfAnotherTypeIsRefusedNotPassed) {
    Engine engine;
    auto* probe = engine.CreateObject("P")->AddComponent<LoadProbe>();
    const MethodInfo* choose = Registry::Global().Find("LoadProbe")->FindMethod("Choose");
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->arg, ArgKind::Asset);

    auto state = std::make_shared<ProbeState>();
    state->SetAssetName("Walk");
    // Only the first call reaches Choose. The clip is an asset of another type and the string
    // merely equals the asset's name, so each of those two logs one error.
    choose->invoke(*probe, std::shared_ptr<Asset>(state));
    choose->invoke(*probe, std::shared_ptr<Asset>(std::make_shared<AudioClip>()));
    choose->invoke(*probe, std::string("Walk"));

    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Choose Walk"}));
    EXPECT_EQ(engine.GetLog().Texts(LogLevel::Error).size(), 2u);
}

}  // namespace
