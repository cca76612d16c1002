/*
 * Checks a menu object that outlives scene loads and can kill the player. The menu acts on a
 * player it has stored, which it looks up when FindPlayer is called or when the active scene
 * changes; a menu made by a load does not hear the change of that same load. The tests therefore
 * either load a second scene or call FindPlayer themselves before they kill. The kill itself
 * raises no death: that follows in the next step, so the engine is stepped before deaths are
 * counted.
 */
#include <gtest/gtest.h>

#include "level/fast_menu.h"
#include "level/player_death_listener.h"
#include "platform/registration.h"
#include "support/engine_fixture.h"

using namespace platform;
using testing_support::EventWatch;

class FastMenuTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // A level that holds its own quick menu, and a scene without a player.
        AddScene("Level", [this](Engine& e) {
            MakePlayer(e);
            e.CreateObject("Deaths")->AddComponent<PlayerDeathListener>();
            e.CreateObject("Menu")->AddComponent<FastMenu>();
        });
        AddScene("Empty", [](Engine&) {});
    }
    /// The first quick menu, the one made by the first load.
    FastMenu* FirstMenu() { return engine.FindAllComponents<FastMenu>().front(); }
    // Looks the player up afresh on each call, because a reload replaces it. The scene must have a
    // tagged player, as the result of the lookup is used unchecked.
    Health* PlayerHealth() { return engine.FindWithTag("Player")->GetComponent<Health>(); }
};

TEST_F(FastMenuTest, FindsThePlayerOnlyOnceTheActiveSceneHasChanged) {
    Load("Level");
    FastMenu* menu = FirstMenu();
    EXPECT_TRUE(menu->Object().KeptAcrossLoads());
    // The menu has no player stored yet, so this does nothing and the health stays at 100.
    menu->KillCharacter();
    engine.Step();
    EXPECT_FLOAT_EQ(PlayerHealth()->CurrentHealth(), 100);

    Load("Level");  // a restart: the kept menu hears the change, the new one was made by it
    ASSERT_EQ(engine.FindAllComponents<FastMenu>().size(), 2u);
    EXPECT_EQ(menu->Player(), engine.FindWithTag("Player"));
    EventWatch watch;
    // Attached after the second load, because the listener found now belongs to the reloaded scene
    // and the first one went with its scene.
    watch.Watch(engine.FindComponent<PlayerDeathListener>()->OnDeath, "OnDeath");
    menu->KillCharacter();
    EXPECT_FALSE(PlayerHealth()->IsDead()) << "the death waits for the kit's next health check";
    engine.Step();
    EXPECT_EQ(watch.Fired(), std::vector<std::string>{"OnDeath"});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FastMenuTest, KillsNothingAfterAChangeToASceneWithoutAPlayer) {
    Load("Level");
    FastMenu* menu = FirstMenu();
    // Gives the menu a player to lose; without this, the null after the next load would prove
    // nothing.
    menu->FindPlayer();
    ASSERT_NE(menu->Player(), nullptr);
    Load("Empty");
    EXPECT_EQ(menu->Player(), nullptr);
    menu->KillCharacter();
    engine.Step();
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Texts(LogLevel::Warning).empty());
}

TEST_F(FastMenuTest, KillingADeadPlayerAgainRaisesNoSecondDeath) {
    Load("Level");
    FastMenu* menu = FirstMenu();
    menu->FindPlayer();
    EventWatch watch;
    watch.Watch(PlayerHealth()->OnDead, "dead");
    menu->KillCharacter();
    engine.Step();
    // The health is already 0 here. The three frames that follow give its check the chance to
    // raise a second death, which must not come.
    menu->KillCharacter();
    engine.RunFrames(3);
    EXPECT_EQ(watch.Count("dead"), 1);
    EXPECT_FLOAT_EQ(PlayerHealth()->CurrentHealth(), 0);
}

TEST_F(FastMenuTest, PlayerWithoutHealthIsReportedAndLeftAlone) {
    AddScene("Bare", [](Engine& e) {
        // Tagged "Player" but named otherwise, which shows that the lookup goes by the tag and
        // that the message carries the object's name.
        e.CreateObject("Hero")->SetTag("Player");
        e.CreateObject("Menu")->AddComponent<FastMenu>();
    });
    Load("Bare");
    FastMenu* menu = engine.FindComponent<FastMenu>();
    menu->FindPlayer();
    menu->KillCharacter();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "FastMenu on 'Menu': the player 'Hero' has no Health; there is nothing to kill");
}

TEST_F(FastMenuTest, PlayerRemovedAfterItWasFoundIsNotTouched) {
    Load("Level");
    FastMenu* menu = FirstMenu();
    menu->FindPlayer();
    engine.Destroy(engine.FindWithTag("Player"));
    // The step lets the removal finish. The stored reference then reads as null instead of
    // pointing at an object that is gone, and the kill below finds nothing to act on.
    engine.Step();
    EXPECT_EQ(menu->Player(), nullptr);
    menu->KillCharacter();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FastMenuTest, EntryPointsAreCallableFromSceneData) {
    Load("Level");
    FastMenu* menu = FirstMenu();
    const TypeInfo* info = Registry::Global().Find("FastMenu");
    ASSERT_NE(info, nullptr);
    // Called by name through the registry, as scene data does; the empty braces stand for the
    // argument these methods do not take.
    info->FindMethod("FindPlayer")->invoke(*menu, {});
    info->FindMethod("KillCharacter")->invoke(*menu, {});
    engine.Step();
    EXPECT_TRUE(PlayerHealth()->IsDead());
}
