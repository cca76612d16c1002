/*
 * Checks the switch that turns ads off for good, together with the save file that remembers it.
 * DisableAds tells the network, writes the save, and removes the ad manager, the button and the
 * switch. At a later start the switch reads the save and, if ads are off, does the same again.
 * Most tests therefore either call DisableAds in a loaded scene or use TurnAdsOff first and then
 * load another scene. Calls, log texts and the surviving objects are compared.
 */
#include "ads/ads_disabler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/ads_initialize.h"
#include "ads/json_save_system.h"
#include "support/ads_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Compared with the logged warning as a whole, so a change of wording in the save code must be
// made here too.
constexpr const char* kNotFound = "Файл сохранения не найден. Возвращаю новый объект.";

/// Every call DisableAds makes of the network, in order.
Strings DisableCalls() {
    Strings calls;
    // Each network is disabled for two ad types before the next one follows. The 18 names give 36
    // calls, and the four below make 40.
    for (const char* network :
         {"adcolony", "admob", "amazon_ads", "applovin", "bidmachine", "chartboost", "facebook",
          "ironsource", "my_target", "smaato", "inmobi", "mopub", "ogury", "startapp", "tapjoy",
          "unity_ads", "vungle", "yandex"}) {
        calls.push_back(std::string("disableNetwork ") + network + " 3");
        calls.push_back(std::string("disableNetwork ") + network + " 4");
    }
    // Hiding and destroying come after the last network has been disabled.
    calls.insert(calls.end(), {"hideBanner", "destroy 3", "destroy 4", "destroy 8"});
    return calls;
}

/// Scenes as the game has them: a switch with its button, and if asked the ad manager and
/// the start-up component.
class AdsDisablerTest : public testing_support::AdsTest {
  protected:
    // "Menu" has the switch with a button, "Level" has the ad manager and start-up component
    // beside a switch without a button, and "Bare" has the switch alone.
    AdsDisablerTest() {
        AddScene("Menu", [](platform::Engine& e) {
            platform::SceneObject* button = e.CreateObject("NoAdsButton");
            auto* sw = e.CreateObject("AdsSwitch")->AddComponent<AdsDisabler>();
            sw->button = button->AddComponent<platform::Button>();
        });
        AddScene("Level", [](platform::Engine& e) {
            e.CreateObject("Ads")->AddComponent<AdManager>();
            e.CreateObject("Start")->AddComponent<AdsInitialize>();
            e.CreateObject("AdsSwitch")->AddComponent<AdsDisabler>();
        });
        AddScene("Bare", [](platform::Engine& e) {
            e.CreateObject("AdsSwitch")->AddComponent<AdsDisabler>();
        });
    }
    // The text logged after a successful save, with the full path of the file.
    std::string SavedInfo() const { return "Данные сохранены по пути: " + SaveFile().string(); }
    bool Exists(const std::string& path) const { return engine.FindByPath(path) != nullptr; }
    AdsDisabler& Switch() { return *engine.FindComponent<AdsDisabler>(); }
    // Leaves a save file with ads off, as an earlier session would. The step completes the
    // removals, and both logs are cleared so that a test sees only what its own load causes.
    void TurnAdsOff() {
        Load("Bare");
        Switch().DisableAds();
        engine.Step();
        ads->ClearCalls();
        engine.GetLog().ClearEntries();
    }
};

TEST_F(AdsDisablerTest, AFreshInstallWarnsOnceAndKeepsAdsOnWithoutWritingAFile) {
    Load("Menu");
    EXPECT_EQ(Warnings(), Strings{kNotFound});
    EXPECT_TRUE(Calls().empty());
    // Reading a missing save must not create one, and the default it falls back to leaves ads on.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_TRUE(Exists("AdsSwitch"));
    EXPECT_TRUE(Exists("NoAdsButton"));
}

TEST_F(AdsDisablerTest, TurningAdsOffTellsTheNetworkInOrderSavesAndRemovesItself) {
    Load("Bare");
    ads->ClearCalls();
    engine.GetLog().ClearEntries();
    Switch().DisableAds();
    EXPECT_EQ(Calls(), DisableCalls());
    EXPECT_TRUE(JsonSaveSystem::LoadData().AdsDisabled);
    EXPECT_EQ(Infos(), Strings{SavedInfo()});
    EXPECT_TRUE(Errors().empty());
    // Checked without an engine step: the switch can no longer be found as soon as DisableAds
    // returns.
    EXPECT_FALSE(Exists("AdsSwitch"));
}

TEST_F(AdsDisablerTest, TheSwitchTakesTheAdManagerAndItsButtonWithIt) {
    Load("Level");
    // The "Level" scene gives its switch no button, so the test attaches one to see that it is
    // removed along with the rest.
    Switch().button = engine.CreateObject("NoAdsButton")->AddComponent<platform::Button>();
    Switch().DisableAds();
    engine.Step();
    EXPECT_EQ(engine.FindComponent<AdManager>(), nullptr);
    EXPECT_TRUE(Exists("Ads")) << "the ad manager's object stays";
    EXPECT_FALSE(Exists("NoAdsButton"));
    EXPECT_FALSE(Exists("AdsSwitch"));
    // The start-up component is not part of what the switch removes.
    EXPECT_NE(engine.FindComponent<AdsInitialize>(), nullptr);
}

TEST_F(AdsDisablerTest, AStartWithAdsOffRemovesTheAdManagerBeforeItShowsAnything) {
    TurnAdsOff();
    Load("Level");
    // The switch acts at creation; the start-up component still starts the network after it.
    Strings expected = DisableCalls();
    // No "show" call appears in the list, although the manager's default flags ask for a banner at
    // start: the switch has removed it before its first frame.
    expected.insert(expected.end(), {"initialize " + std::string(kAppKey) + " 647",
                                     "muteVideosIfCallsMuted true", "preload 3"});
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(engine.FindComponent<AdManager>(), nullptr);
    EXPECT_FALSE(Exists("AdsSwitch"));
    EXPECT_EQ(Infos(), Strings{SavedInfo()}) << "the file is written again";
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AdsDisablerTest, EveryStartWithAdsOffRemovesTheSwitchAndItsButton) {
    TurnAdsOff();
    Load("Menu");
    Load("Menu");
    EXPECT_FALSE(Exists("AdsSwitch"));
    EXPECT_FALSE(Exists("NoAdsButton"));
    // One save message for each of the two loads: a start with ads off repeats the whole
    // procedure, including the write.
    EXPECT_EQ(Infos(), (Strings{SavedInfo(), SavedInfo()}));
}

TEST_F(AdsDisablerTest, AfterTheSaveIsDeletedTheNextStartShowsAdsAgain) {
    TurnAdsOff();
    // Without the file the switch falls back to ads on, and the manager's banner is the first call
    // of the new start.
    JsonSaveSystem::DeleteSave();
    Load("Level");
    EXPECT_NE(engine.FindComponent<AdManager>(), nullptr);
    EXPECT_TRUE(Exists("AdsSwitch"));
    EXPECT_EQ(Calls().front(), "show 8") << Calls().front();
}

TEST_F(AdsDisablerTest, AnUnreadableSaveFileLeavesAdsOnAndTheFileAsItIs) {
    // Not valid JSON, so parsing yields nullopt. That is treated like a missing save, with one
    // warning and ads left on, and the file is not deleted.
    data.Write("save.json", "AdsDisabled: yes");
    Load("Level");
    EXPECT_NE(engine.FindComponent<AdManager>(), nullptr);
    EXPECT_TRUE(Exists("AdsSwitch"));
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(JsonSaveSystem::FromJson("AdsDisabled: yes"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(AdsDisablerTest, AFailedSaveIsAnErrorAndTheSwitchStillClearsUp) {
    Load("Level");
    // A directory with the name of the temporary file blocks the write, which makes the save fail
    // without touching file permissions.
    std::filesystem::create_directory(data.Path() / "save.json.tmp");
    engine.GetLog().ClearEntries();
    Switch().DisableAds();
    engine.Step();
    EXPECT_TRUE(Infos().empty());
    EXPECT_EQ(Errors(), Strings{"Не удалось сохранить данные по пути: " + SaveFile().string()});
    // The removal does not depend on the save: ads are gone for this session even though the
    // choice was not stored.
    EXPECT_EQ(engine.FindComponent<AdManager>(), nullptr);
    EXPECT_FALSE(Exists("AdsSwitch"));
}

TEST_F(AdsDisablerTest, AButtonRemovedEarlierIsSkipped) {
    Load("Menu");
    // The switch still holds a reference to this button when DisableAds runs, and must pass over
    // it without an error.
    engine.Destroy(engine.FindByPath("NoAdsButton"));
    engine.Step();
    Switch().DisableAds();
    engine.Step();
    EXPECT_FALSE(Exists("AdsSwitch"));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
