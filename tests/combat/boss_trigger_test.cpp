/*
 * Takes an arena from its hidden start, through the player's entry, to the end of the fight inside
 * the boss's death event. The fixture sets player, boss and gates apart along x and MakeArena puts
 * a trigger box where a test wants it. WalkTo moves the player there and steps once, so that the
 * entry is noticed. Scene() sums up what is visible in one string, which tests compare before,
 * during and after the events. A second, smaller suite checks the bar that shows a boss's health.
 */
#include "combat/boss_trigger.h"

#include <gtest/gtest.h>

#include <vector>

#include "combat/health_slider.h"
#include "platform/ui/slider.h"
#include "support/combat_fixture.h"

namespace {

using platform::LogLevel;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

class BossTriggerTest : public testing_support::CombatTest {
  protected:
    void SetUp() override {
        player = Target("Player", {0, 1, 0}, "Player")->Object().Root();
        AddBody(player, false, true);
        // MakeArena does not hand the gun to the arena, which has to find it for itself.
        gun = Place("Gun", {0, 1, 0.5f}, player);
        gun->SetTag("PlayerWeapon");
        boss = MakeBoss("Boss", {10, 1, 0});
        bar = engine.CreateObject("BossBar");
        bar->AddComponent<platform::Slider>();
        bar->AddComponent<HealthSlider>()->_health =
            boss->Object().GetComponent<platform::Health>();
        gates = {Place("GateA", {4, 1, 0}), Place("GateB", {16, 1, 0})};
    }
    // Health and Boss sit on the same object, where the arena looks for the Health. With 100
    // health, one hit of 100 is deadly.
    Boss* MakeBoss(const std::string& name, const Vec3& at) {
        platform::Health* health = Target(name, at, "Enemy", 100);
        return health->Object().AddComponent<Boss>();
    }
    BossTrigger* MakeArena(const std::string& name, const Vec3& at, Boss* arenaBoss,
                           SceneObject* arenaBar) {
        // As a scene file builds it: the fields are set before the creation hook runs.
        platform::Engine::ConstructionScope scope(engine);
        SceneObject* zone = Place(name, at);
        AddBox(zone, {1, 3, 6}, true);
        auto* trigger = zone->AddComponent<BossTrigger>();
        trigger->_boss = arenaBoss;
        trigger->_bossHealthSlider = arenaBar;
        for (SceneObject* g : gates)
            trigger->Gates.push_back(g);
        return trigger;
    }
    // The player jumps to the point and touches nothing on the way. Without the step the arena
    // would not notice the move.
    void WalkTo(const Vec3& at) {
        player->GetTransform().SetPosition(at);
        engine.Step();
    }
    /// The arena's own complaints (the bosses here have no states and say so too).
    std::vector<std::string> ArenaErrors() const {
        std::vector<std::string> out;
        for (const std::string& e : Errors())
            if (e.rfind("BossTrigger", 0) == 0) out.push_back(e);
        return out;
    }
    /// What the player would see: which of boss, bar, gun and gates are shown.
    std::string Scene() const {
        // A null object counts as hidden, so something destroyed and something switched off read
        // the same here.
        auto shown = [](SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); };
        std::string s;
        // Object() may only be asked of a live boss, so the reference is tested first.
        s += shown(bossRef.Get() ? &bossRef->Object() : nullptr) ? "boss " : "- ";
        s += shown(barRef.Get()) ? "bar " : "- ";
        s += shown(gun) ? "gun " : "- ";
        // Both gates must be active to read as closed; with just one active this says open.
        s += shown(gates[0]) && shown(gates[1]) ? "closed" : "open";
        return s;
    }

    SceneObject* player = nullptr;
    SceneObject* gun = nullptr;
    Boss* boss = nullptr;
    SceneObject* bar = nullptr;
    std::vector<SceneObject*> gates;
    // Scene() goes through these references because boss and bar are destroyed when the fight
    // ends, and a plain pointer would dangle. They start empty, so a test must set them before it
    // calls Scene().
    Ref<Boss> bossRef;
    Ref<SceneObject> barRef;
    testing_support::EventWatch watch;
};

TEST_F(BossTriggerTest, TheArenaWaitsHiddenThenShutsThePlayerInOnTheFirstEntryOnly) {
    BossTrigger* arena = MakeArena("Arena", {5, 1, 0}, boss, bar);
    bossRef = boss;
    barRef = bar;
    arena->TriggerEnter.AddListener(nullptr, [&] { watch.Record("enter: " + Scene()); });
    engine.Step();
    EXPECT_EQ(Scene(), "- - - open");
    // Something else walking in does nothing.
    SceneObject* crate = Place("Crate", {8, 1, 0});
    // The crate gets a moving body just as the player does, so the arena must tell them apart by
    // what they are.
    AddBox(crate, {1, 1, 1});
    AddBody(crate, false, true);
    crate->GetTransform().SetPosition({5, 1, 0});
    engine.Step();
    EXPECT_EQ(Scene(), "- - - open");
    WalkTo({5, 1, 0});
    // The event fires before the arena shows or shuts anything, so the listener still saw the
    // waiting scene.
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"enter: - - - open"}));
    EXPECT_EQ(Scene(), "boss bar gun closed");
    EXPECT_TRUE(arena->Triggered());
    WalkTo({0, 1, 0});
    // One gate is opened by hand while the player is outside. A second run of the arena would shut
    // it again.
    gates[0]->SetActive(false);
    WalkTo({5, 1, 0});
    EXPECT_EQ(watch.Fired().size(), 1u);
    EXPECT_FALSE(gates[0]->ActiveSelf());
}

TEST_F(BossTriggerTest, TheBossesDeathEndsTheFightInsideItsDeathEventInTheOrderGiven) {
    BossTrigger* arena = MakeArena("Arena", {5, 1, 0}, boss, bar);
    bossRef = boss;
    barRef = bar;
    Ref<BossTrigger> arenaRef = arena;
    // The listener also notes the last info line, which shows that the message is logged before
    // this event and that the clean-up comes after it.
    arena->OnBossDefeated.AddListener(
        nullptr, [&] { watch.Record("defeated: " + Scene() + " after " + Infos().back()); });
    platform::Health* health = boss->Object().GetComponent<platform::Health>();
    // This listener is added once the arena is built and must find the clean-up done, so the arena
    // has to finish within the death event and not a frame later.
    health->OnDead.AddListener(nullptr, [&] { watch.Record("death event ends: " + Scene()); });
    engine.Step();
    WalkTo({5, 1, 0});
    health->ApplyDamage(100, Vec3::Zero());
    EXPECT_EQ(watch.Fired(),
              (std::vector<std::string>{"defeated: boss bar gun closed after Boss defeated",
                                        "death event ends: - - - open"}));
    // There was no step since the hit: boss, bar and the arena itself are already gone.
    EXPECT_FALSE(bossRef);
    EXPECT_FALSE(barRef);
    EXPECT_FALSE(arenaRef);
    engine.Step();
    EXPECT_NE(gun, nullptr);
    // The gun is only hidden again, and the gates are switched off, because both outlive the
    // arena.
    EXPECT_FALSE(gun->ActiveSelf());
    EXPECT_FALSE(gates[0]->ActiveSelf());
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Boss defeated"}));
}

TEST_F(BossTriggerTest, AGunHiddenAtCreationOrByAnEarlierArenaIsStillFoundAndShown) {
    // A search that skips inactive objects would miss the gun from here on.
    gun->SetActive(false);
    MakeArena("First", {5, 1, 0}, boss, bar);
    engine.Step();
    // A second arena copied in after the first one hid the gun.
    Boss* second = MakeBoss("Second", {-10, 1, 0});
    auto arenaTemplate = std::make_shared<platform::BuiltPrefab>("Arena2", [&](platform::Engine&) {
        return &MakeArena("Arena2", {-5, 1, 0}, second, nullptr)->Object();
    });
    arenaTemplate->Instantiate(engine, nullptr, std::nullopt, std::nullopt);
    engine.Step();
    EXPECT_FALSE(gun->ActiveSelf());
    WalkTo({-5, 1, 0});
    EXPECT_TRUE(gun->ActiveSelf());
    EXPECT_TRUE(second->Object().ActiveSelf());
    // The message is put together only if the check fails, and then the list has a first entry to
    // read.
    EXPECT_TRUE(ArenaErrors().empty()) << ArenaErrors()[0];
}

TEST_F(BossTriggerTest, AnArenaWithoutABossOrWithAHealthlessOneSaysSoAndStillRuns) {
    MakeArena("NoBoss", {5, 1, 0}, nullptr, nullptr);
    SceneObject* shell = Place("Shell", {20, 1, 0});
    MakeArena("Healthless", {5, 1, 5}, shell->AddComponent<Boss>(), nullptr);
    engine.GetTime().SetFrameTime(0.02);
    engine.RunFrames(2);
    WalkTo({5, 1, 0});
    const std::vector<std::string> errors = ArenaErrors();
    // Three steps have run and each arena has complained once, in the order they were made.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("_boss is not set"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("has no Health"), std::string::npos) << errors[1];
    EXPECT_TRUE(gun->ActiveSelf());
}

class HealthSliderTest : public testing_support::CombatTest {};

TEST_F(HealthSliderTest, FollowsTheHealthWithTheMaximumTakenAtItsFirstFrame) {
    platform::Health* health = Target("Boss", {0, 1, 0}, "Enemy", 80);
    SceneObject* o = engine.CreateObject("Bar");
    auto* slider = o->AddComponent<platform::Slider>();
    o->AddComponent<HealthSlider>()->_health = health;
    engine.Step();
    EXPECT_EQ(slider->MaxValue(), 80.0f);
    EXPECT_EQ(slider->MinValue(), 0.0f);
    EXPECT_EQ(slider->Value(), 80.0f);
    health->ApplyDamage(30, Vec3::Zero());
    // Raising the maximum after the first frame must not rescale the bar: 80 - 30 = 50 is shown
    // against the old 80.
    health->maxHealth = 200;
    engine.Step();
    EXPECT_EQ(slider->Value(), 50.0f);
    EXPECT_EQ(slider->MaxValue(), 80.0f);
}

TEST_F(HealthSliderTest, ABarWithoutHealthOrSliderSaysSoOnceAndShowsNothing) {
    SceneObject* o = engine.CreateObject("Bar");
    auto* slider = o->AddComponent<platform::Slider>();
    o->AddComponent<HealthSlider>();
    // The second bar has the opposite fault, a health but no slider. Two errors after five frames
    // mean one for each bar.
    engine.CreateObject("Bare")->AddComponent<HealthSlider>()->_health =
        Target("Boss", {0, 1, 0}, "Enemy", 80);
    engine.RunFrames(5);
    EXPECT_EQ(slider->Value(), 0.0f);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("_health is not set"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[1].find("no Slider"), std::string::npos) << Errors()[1];
}

}  // namespace
