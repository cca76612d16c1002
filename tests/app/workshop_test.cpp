/*
 * Plays the workshop script once and checks the story of each interactable object: lever, crate,
 * door, restorer and music box. The tests share one captured run and read it in two ways, trace
 * lines for the order and time of events, and numbered STATE dumps for the situation between them.
 * The objects affect each other, since the lever's state decides whether the door opens, so a
 * change to the script's times can upset several tests at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Object;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::StateOf;
using testing_support::TempFolder;

/// The workshop script played once, traced, into a fresh data folder.
class WorkshopRun : public ::testing::Test {
  protected:
    // The run is made once for the suite; the tests only read it, so they can run in any order.
    static void SetUpTestSuite() {
        data_ = std::make_unique<TempFolder>();
        run_ = std::make_unique<RunResult>(
            RunGame({GAME_DEMO_DIR, "--script", GAME_DEMO_DIR "/scripts/workshop.txt", "--data-dir",
                     data_->Path().string(), "--trace"}));
    }
    static void TearDownTestSuite() {
        run_.reset();
        data_.reset();
    }
    static const RunResult& Run() { return *run_; }

    /// The lines of the run that name one of `kinds` ("INFO", "WARN", "event Lever", ...).
    static std::vector<std::string> LinesWith(const std::vector<std::string>& kinds) {
        std::vector<std::string> out;
        for (const std::string& line : Run().Lines())
            for (const std::string& kind : kinds)
                if (line.find(kind) != std::string::npos) {
                    out.push_back(line);
                    // Lists a line once even if it contains several of the kinds.
                    break;
                }
        return out;
    }
    /// The `nth` STATE line (from 0).
    static nlohmann::json State(int nth) {
        for (const std::string& line : Run().Lines())
            if (line.starts_with("STATE ") && nth-- == 0) return StateOf(line);
        ADD_FAILURE() << "no STATE line " << nth;
        // An empty object lets the caller's lookup give null and fail its comparison instead of
        // crashing.
        return nlohmann::json::object();
    }
    /// The first component of that type on the object at `path`.
    static nlohmann::json Component(const nlohmann::json& state, const std::string& path,
                                    const std::string& type) {
        const nlohmann::json* o = Object(state, path);
        EXPECT_NE(o, nullptr) << path;
        if (o != nullptr)
            for (const auto& c : (*o)["components"])
                if (c["type"] == type) return c;
        ADD_FAILURE() << "no " << type << " on " << path;
        return nlohmann::json::object();
    }
    static bool LampOn(const nlohmann::json& state) {
        // Looks at activeInHierarchy rather than the light's own active flag.
        const nlohmann::json* light = Object(state, "Lamp/Light");
        EXPECT_NE(light, nullptr);
        return light != nullptr && (*light)["activeInHierarchy"].get<bool>();
    }

  private:
    static inline std::unique_ptr<TempFolder> data_;
    static inline std::unique_ptr<RunResult> run_;
};

// The event names follow the state the lever was in, not the one it enters: OnUnusedInteraction
// comes with the change to Used, and OnUsedInteraction with the release. A failed try doesn't
// restart the half second: 1.2 is 0.2 s after the click and fails, while 1.6 succeeds at 0.6 s
// after the click, though only 0.4 s after the failure.
TEST_F(WorkshopRun, TheLeverSwitchesTheLampWithinItsCooldown) {
    ASSERT_EQ(Run().status, 0) << Run().err;
    EXPECT_TRUE(Run().err.empty()) << Run().err;
    // Nothing goes wrong in the workshop (the menu's own notes before it are not its story).
    std::vector<std::string> complaints;
    // Turns true at the line that loads the scene and stays true, so complaints before that line
    // are left out.
    bool inWorkshop = false;
    for (const std::string& line : Run().Lines()) {
        inWorkshop = inWorkshop || line.ends_with("TRACE scene load Workshop 3");
        if (inWorkshop &&
            (line.find(" WARN ") != std::string::npos || line.find(" ERROR ") != std::string::npos))
            complaints.push_back(line);
    }
    EXPECT_TRUE(complaints.empty()) << Run().out;
    // The click at 1.0 s uses it, E at 1.2 s is inside the half second, E at 1.6 s releases it,
    // F at 3.5 s uses it again.
    EXPECT_EQ(LinesWith({"event Lever"}), (std::vector<std::string>{
                                              "0.117 TRACE event Lever InteractableObject.OnStart",
                                              "0.117 TRACE event Lever "
                                              "InteractableObject.OnUsedInteraction",
                                              "1.000 TRACE event Lever "
                                              "InteractableObject.OnInteractionSuccess",
                                              "1.000 TRACE event Lever "
                                              "InteractableObject.OnUnusedInteraction",
                                              "1.200 TRACE event Lever "
                                              "InteractableObject.OnInteractionFail",
                                              "1.600 TRACE event Lever "
                                              "InteractableObject.OnInteractionSuccess",
                                              "1.600 TRACE event Lever "
                                              "InteractableObject.OnUsedInteraction",
                                              "3.500 TRACE event Lever "
                                              "InteractableObject.OnInteractionSuccess",
                                              "3.500 TRACE event Lever "
                                              "InteractableObject.OnUnusedInteraction",
                                          }));
    // One line per press that cast a ray: the click, E, E, the door click, the first finger, F,
    // the door, the door, the restorer, the music box twice; and the tap.
    EXPECT_EQ(LinesWith({" INFO "}),
              (std::vector<std::string>{
                  "1.000 INFO Interact0", "1.200 INFO Interact0", "1.600 INFO Interact0",
                  "1.800 INFO Interact0", "2.000 INFO Interact0", "2.300 INFO Interact1",
                  "3.500 INFO Interact0", "4.700 INFO Interact0", "5.200 INFO Interact0",
                  "5.700 INFO Interact0", "6.200 INFO Interact0", "6.500 INFO Interact0"}));
    // The dumps fall between the lever's moves: the first after the use at 1.0, the second after
    // the release at 1.6, the third after the use at 3.5. The lamp must match the lever in each.
    EXPECT_TRUE(LampOn(State(0)));
    EXPECT_EQ(Component(State(0), "Lever", "InteractableObject")["state"], "Used");
    EXPECT_FALSE(LampOn(State(1)));
    EXPECT_EQ(Component(State(1), "Lever", "InteractableObject")["state"], "Unused");
    EXPECT_TRUE(LampOn(State(2)));
}

// Picking up moves the crate under the hold point, so its path changes and both paths are needed
// to collect its events. The drop at 3.0 is still traced under the held path and has no
// OnInteractionSuccess, unlike the pick-up.
TEST_F(WorkshopRun, TheCrateIsCarriedAfterASecondFingerTapAndFallsWhenDropped) {
    EXPECT_EQ(LinesWith({"event Crate", "event Main Camera/HoldPoint/Crate"}),
              (std::vector<std::string>{
                  "0.117 TRACE event Crate PickableObject.OnStart",
                  "0.117 TRACE event Crate PickableObject.OnUsedInteraction",
                  "2.300 TRACE event Crate PickableObject.OnInteractionSuccess",
                  "2.300 TRACE event Crate PickableObject.OnUnusedInteraction",
                  "3.000 TRACE event Main Camera/HoldPoint/Crate PickableObject.OnUsedInteraction",
              }));
    // Kept in a named variable because the pointers from Object are used for the rest of the test.
    const nlohmann::json held = State(1);
    EXPECT_EQ(Object(held, "Crate"), nullptr);
    const nlohmann::json* carried = Object(held, "Main Camera/HoldPoint/Crate");
    const nlohmann::json* holdPoint = Object(held, "Main Camera/HoldPoint");
    // These stop the test, as both pointers are dereferenced below.
    ASSERT_NE(carried, nullptr);
    ASSERT_NE(holdPoint, nullptr);
    EXPECT_EQ((*carried)["position"], (*holdPoint)["position"]);
    const std::string path = "Main Camera/HoldPoint/Crate";
    EXPECT_EQ(Component(held, path, "PickableObject")["state"], "Used");
    // While carried, the crate is kinematic and its collider is a trigger; the drop has to undo
    // both, which is checked on the next dump.
    EXPECT_EQ(Component(held, path, "RigidBody")["isKinematic"], true);
    EXPECT_EQ(Component(held, path, "BoxCollider")["isTrigger"], true);
    // The held object is shown by its current path, so after the drop the same reference reads
    // "Crate".
    EXPECT_EQ(Component(held, "Player", "Interacter")["heldObject"], path);

    // Dumped after the drop at 3.0, once the crate has had time to fall.
    const nlohmann::json dropped = State(2);
    EXPECT_EQ(Object(dropped, "Main Camera/HoldPoint/Crate"), nullptr);
    const nlohmann::json* crate = Object(dropped, "Crate");
    ASSERT_NE(crate, nullptr);
    // Straight down from where it was held, onto the floor.
    EXPECT_NEAR((*crate)["position"][0].get<double>(), (*holdPoint)["position"][0].get<double>(),
                0.01);
    // The height comes from the physics, hence the tolerance. For x and z the reference is the
    // hold point in the earlier dump, so the script must not move the view between that dump and
    // the drop.
    EXPECT_NEAR((*crate)["position"][1].get<double>(), 0.5, 0.01);
    EXPECT_NEAR((*crate)["position"][2].get<double>(), (*holdPoint)["position"][2].get<double>(),
                0.01);
    EXPECT_EQ(Component(dropped, "Crate", "PickableObject")["state"], "Unused");
    EXPECT_EQ(Component(dropped, "Crate", "RigidBody")["isKinematic"], false);
    EXPECT_EQ(Component(dropped, "Crate", "BoxCollider")["isTrigger"], false);
    // The drop by G does not reach the interacter: it still counts the crate as held.
    EXPECT_EQ(Component(dropped, "Player", "Interacter")["heldObject"], "Crate");
    EXPECT_EQ(dropped["scene"]["name"], "Workshop");
}

// The lever's lock keeps the door shut until the lever is in use: the locked door's first-frame
// step waits for the unlock, its failed click shows on the sign, and then it opens and shuts.
TEST_F(WorkshopRun, TheLeverUnlocksTheDoorWhichOpensAndShutsAndTheSignFollows) {
    EXPECT_EQ(
        LinesWith({"TRACE event Door", "TRACE anim Sign", "TRACE anim Door", "TRACE audio Door"}),
        (std::vector<std::string>{
            "1.017 TRACE event Door InteractableDoor.OnStart",
            "1.017 TRACE event Door InteractableDoor.OnUsedInteraction",
            "1.017 TRACE anim Sign int State 0",
            "1.800 TRACE event Door InteractableDoor.OnInteractionFail",
            "1.800 TRACE anim Sign int State 2",
            "4.700 TRACE event Door InteractableDoor.OnInteractionSuccess",
            "4.700 TRACE event Door InteractableDoor.OnUnusedInteraction",
            "4.700 TRACE anim Sign int State 1",
            "4.700 TRACE anim Door trigger OpenDoor",
            "4.700 TRACE audio Door play DoorOpen pitch=1",
            "5.200 TRACE event Door InteractableDoor.OnInteractionSuccess",
            "5.200 TRACE event Door InteractableDoor.OnUsedInteraction",
            "5.200 TRACE anim Sign int State 0",
            "5.200 TRACE anim Door trigger CloseDoor",
            "5.200 TRACE audio Door play DoorClose pitch=1",
        }));
    const nlohmann::json last = State(3);
    EXPECT_EQ(Component(last, "Door", "InteractableDoor")["state"], "Unused");
    // The source keeps the last clip it was given, so the closing sound is what remains from the
    // two plays.
    EXPECT_EQ(Component(last, "Door", "AudioSource")["clip"], "DoorClose");
}

// Reads the fourth dump, taken after the last press at 6.5, so it shows the end result of the
// restorer and both music box presses.
TEST_F(WorkshopRun, TheRestorerPutsTheCrateBackAndTheMusicBoxPlays) {
    const nlohmann::json last = State(3);
    const nlohmann::json* crate = Object(last, "Crate");
    ASSERT_NE(crate, nullptr) << "the crate lies in the room again";
    const nlohmann::json& at = (*crate)["position"];
    // Put back, then settled on the floor by the physics.
    EXPECT_NEAR(at[0].get<double>(), 1.5, 0.05);
    EXPECT_NEAR(at[2].get<double>(), 0.0, 0.05);
    EXPECT_EQ(Component(last, "RestoreButton", "GameObjectRestorer")["state"], "Used");
    EXPECT_EQ(LinesWith({"audio MusicBox"}),
              (std::vector<std::string>{"6.200 TRACE audio MusicBox play Tune1 pitch=1",
                                        "6.500 TRACE audio MusicBox play Scratch pitch=1"}));
    // The second press, 0.3 s after the first, replaces Tune1 with Scratch as the source's clip.
    EXPECT_EQ(Component(last, "MusicBox", "AudioSource")["clip"], "Scratch");
}

}  // namespace
