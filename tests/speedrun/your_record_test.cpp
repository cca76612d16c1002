/*
 * Checks how the stored best time reaches the record label: its format, the moment it is read, and
 * its survival across two runs of the app. Most tests seed or earn the preference "Timer", load a
 * scene with the display and compare its text. The label is filled once at scene start, so the
 * value has to be stored before the load.
 */
#include "speedrun/your_record.h"
#include "platform/physics/contact_receiver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/run_fixture.h"

using namespace platform;
using testing_support::RunTest;

class YourRecordTest : public RunTest {};

class YourRecordFormat : public YourRecordTest,
                         public ::testing::WithParamInterface<std::pair<float, const char*>> {};

TEST_P(YourRecordFormat, ShowsTheStoredBestTimeAsMinutesAndSeconds) {
    Ref<TextLabel> label;
    AddScene("Menu", [&](Engine& e) { label = MakeRecordDisplay(e); });
    engine.Prefs().SetFloat("Timer", GetParam().first);
    Load("Menu");
    EXPECT_EQ(label->Text(), GetParam().second);
}

// Fractions are cut, not rounded, so 59.9 stays at "00:59". Minutes do not roll over into hours:
// 6000 s is "100:00".
INSTANTIATE_TEST_SUITE_P(YourRecord, YourRecordFormat,
                         ::testing::Values(std::pair{0.0f, "00:00"}, std::pair{59.9f, "00:59"},
                                           std::pair{61.5f, "01:01"}, std::pair{599.9f, "09:59"},
                                           std::pair{6000.0f, "100:00"},
                                           std::pair{83.4f, "01:23"}));

TEST_F(YourRecordTest, WithoutABestTimeItShowsZero) {
    Ref<TextLabel> label;
    AddScene("Menu", [&](Engine& e) { label = MakeRecordDisplay(e); });
    Load("Menu");
    EXPECT_EQ(label->Text(), "00:00");
    // Showing the zero must not store it, or the display itself would create a record.
    EXPECT_FALSE(engine.Prefs().HasKey("Timer"));
}

TEST_F(YourRecordTest, KeepsWhatItShowedAtTheStartOfItsScene) {
    Ref<TextLabel> label;
    AddScene("Level", [&](Engine& e) {
        BuildLevel(e);
        label = MakeRecordDisplay(e);
    });
    engine.Prefs().SetFloat("Timer", 75.5f);
    // A single 60 s frame makes the whole run 60 s, which beats the stored 75.5. The preference
    // changes, but the label keeps the "01:15" it read at the start.
    engine.GetTime().SetFrameTime(60.0f);
    Load("Level");
    TouchByPlayer(Finish());
    engine.Step();

    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Timer"), 60.0f);
    EXPECT_EQ(label->Text(), "01:15");
}

TEST_F(YourRecordTest, WithoutItsLabelItIsReported) {
    AddScene("Menu", [](Engine& e) { e.CreateObject("Record")->AddComponent<YourRecord>(); });
    Load("Menu");
    EXPECT_EQ(Errors(), std::vector<std::string>{"YourRecord on 'Record': m_RecordText is not "
                                                 "set; the best time is not shown"});
}

// Two runs of the app share only the preferences folder: the wallet and the best time must
// come back from it. Each run has an engine of its own; the fixture's stays idle.
TEST_F(YourRecordTest, ASecondRunOfTheAppShowsTheSavedBestTimeAndMoney) {
    // The process id in the folder name keeps test processes running at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("economy_two_runs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);

    {
        // The inner block destroys the first engine before the second one opens the same folder.
        Engine first;
        first.Prefs().Open(dir);
        first.AddScene("Level", [this](Engine& e) { BuildLevel(e, 2); });
        first.GetTime().SetFrameTime(83.4f);
        first.RequestLoad("Level");
        first.Step();
        Collider& player = *first.FindWithTag("Player")->GetComponent<Collider>();
        auto touch = [&](Component& trigger) {
            // The contact is delivered by hand because these objects belong to this local engine
            // and not to the fixture's.
            platform::DeliverContact(*trigger.Object().GetComponent<Collider>(), player, true);
        };
        for (auto& coin : first.FindComponent<CoinManager>()->_coins)
            touch(*coin);
        touch(*first.FindComponent<WinTriggerEnter>());
        first.Step();  // the frame's end writes the file
    }

    // Both engines live in one process, so a static such as TextMoney::Money could carry over and
    // hide a failed load from the folder.
    FreshAppStart();
    {
        Engine second;
        second.Prefs().Open(dir);
        Ref<TextLabel> money, record;
        second.AddScene("Menu", [&](Engine& e) {
            SceneObject* m = e.CreateObject("Money");
            m->AddComponent<TextMoney>();
            money = m->AddComponent<TextLabel>();
            record = MakeRecordDisplay(e);
        });
        second.RequestLoad("Menu");
        second.Step();
        // Two coins were collected in the first run, and its single frame of 83.4 s reads as
        // "01:23".
        EXPECT_EQ(money->Text(), ":2");
        EXPECT_EQ(TextMoney::Money, 2);
        EXPECT_EQ(record->Text(), "01:23");
    }
    std::filesystem::remove_all(dir);
}
