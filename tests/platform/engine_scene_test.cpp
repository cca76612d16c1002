/*
 * Checks loading scenes by name and by build index, the notice sent on a change, and the objects
 * kept across loads. SetUp registers three small scenes whose builders count their runs, and
 * Watcher records the notices from a kept object. A request only marks a load as pending; the
 * start of the next frame removes the old scene, builds the new one and sends the notice. When the
 * fixture's Load returns, that frame has already run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;
using testing_support::HookLog;
using testing_support::Recorder;
using Hooks = std::vector<std::string>;

class EngineScenes : public testing_support::RecorderTest {
  protected:
    // Runs of each builder by build index: Menu 0, Level 1, Shop 2.
    std::vector<int> builds = std::vector<int>(3, 0);
    std::vector<std::pair<SceneInfo, SceneInfo>> notices;

    void SetUp() override {
        for (const char* name : {"Menu", "Level", "Shop"}) {
            // Taken before the scene is added, so it equals the build index the scene is about to
            // get: 0 for Menu, when none is registered.
            int index = SceneCount();
            AddScene(name, [this, index, name](Engine& e) {
                ++builds[static_cast<std::size_t>(index)];
                AddRecorded(e, log, name);
            });
        }
    }
    int SceneCount() const { return engine.SceneCount(); }
    /// A kept object whose listener records every notice.
    SceneObject* Watcher() {
        SceneObject* w = engine.CreateObject("Watcher");
        engine.KeepAcrossLoads(w);
        engine.SceneChanged().Connect(w, [this](SceneInfo previous, SceneInfo next) {
            notices.emplace_back(previous, next);
        });
        return w;
    }
};

TEST_F(EngineScenes, NoticeCarriesPreviousAndNextScene) {
    Watcher();
    Load("Level");
    engine.RequestLoad(2);
    engine.Step();
    ASSERT_EQ(notices.size(), 2u);
    // Index -1 stands for no scene, as nothing was loaded before.
    EXPECT_EQ(notices[0].first, (SceneInfo{"", -1}));
    EXPECT_EQ(notices[0].second, (SceneInfo{"Level", 1}));
    EXPECT_EQ(notices[1].first, (SceneInfo{"Level", 1}));
    EXPECT_EQ(notices[1].second, (SceneInfo{"Shop", 2}));
    EXPECT_EQ(engine.ActiveScene(), (SceneInfo{"Shop", 2}));
}

TEST_F(EngineScenes, NoticeListenerLeavesWithItsOwner) {
    int heardByOldScene = 0;
    AddScene("Listening", [&](Engine& e) {
        SceneObject* o = e.CreateObject("Listener");
        e.SceneChanged().Connect(o, [&](SceneInfo, SceneInfo) { ++heardByOldScene; });
    });
    Load("Listening");
    EXPECT_EQ(heardByOldScene, 1) << "connected while its scene was built, before the notice";
    // This load removes Listener, and its connection with it, before the notice goes out.
    Load("Menu");
    Load("Level");
    EXPECT_EQ(heardByOldScene, 1) << "its owner was removed before the next notice";
    EXPECT_EQ(engine.SceneChanged().ListenerCount(), 0u);
}

TEST_F(EngineScenes, KeptListenerFindsTheNewScenesObjectsByType) {
    std::vector<std::string> found;
    SceneObject* w = Watcher();
    engine.SceneChanged().Connect(w, [&](SceneInfo, SceneInfo) {
        // The watcher has no Recorder, so the one found belongs to the new scene; that of the old
        // scene is already gone.
        Recorder* r = engine.FindComponent<Recorder>();
        found.push_back(r != nullptr ? r->Label() : "none");
    });
    Load("Menu");
    Load("Shop");
    EXPECT_EQ(found, (std::vector<std::string>{"Menu", "Shop"}));
}

TEST_F(EngineScenes, LoadHappensAtTheStartOfTheNextFrameAndTheLastRequestWins) {
    Load("Menu");
    Recorder* menu = engine.FindComponent<Recorder>();
    menu->react = [](Recorder& r, std::string_view hook) {
        // Loading Menu ran its first frame, so this acts in the next step. The later request, by
        // index, replaces the one for Level.
        if (hook != "OnFrame" || r.frames != 2) return;
        r.GetEngine().RequestLoad("Level");
        r.GetEngine().RequestLoad(2);
    };
    engine.Step();
    EXPECT_TRUE(engine.LoadPending());
    EXPECT_EQ(engine.ActiveScene().name, "Menu") << "the frame that asked ends in its scene";
    engine.Step();
    EXPECT_EQ(engine.ActiveScene(), (SceneInfo{"Shop", 2}));
    // Menu and Shop were built once; the replaced request for Level never reached its builder.
    EXPECT_EQ(builds, (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(engine.LoadPending());
}

TEST_F(EngineScenes, UnknownSceneIsAnErrorAndChangesNothing) {
    Watcher();
    Load("Menu");
    notices.clear();
    struct Case {
        std::function<void(Engine&)> request;
        std::string error;
    };
    const std::vector<Case> cases = {
        {[](Engine& e) { e.RequestLoad("Nowhere"); }, "Scene 'Nowhere'"},
        {[](Engine& e) { e.RequestLoad(3); }, "build index 3"},
        {[](Engine& e) { e.RequestLoad(-1); }, "build index -1"},
    };
    for (const Case& c : cases) {
        // Drops the entry of the previous case, so that each request is seen to log exactly one
        // error.
        engine.GetLog().ClearEntries();
        c.request(engine);
        ASSERT_EQ(Errors().size(), 1u) << c.error;
        EXPECT_NE(Errors()[0].find(c.error), std::string::npos) << Errors()[0];
        EXPECT_FALSE(engine.LoadPending());
        engine.Step();
        EXPECT_EQ(engine.ActiveScene(), (SceneInfo{"Menu", 0}));
        EXPECT_NE(engine.FindByName("Menu"), nullptr) << "the scene stays in place";
    }
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(builds[0], 1);

    engine.RequestLoad("Shop");
    engine.RequestLoad("Nowhere");
    engine.Step();
    EXPECT_EQ(engine.ActiveScene().name, "Shop") << "a bad request leaves a good one in place";
}

TEST_F(EngineScenes, KeptObjectsSurviveLoadsWithoutNewHooks) {
    Recorder* kept = AddRecorded(engine, log, "Kept");
    Recorder* below = AddRecorded(engine, log, "Below", &kept->Object());
    // Called for the root only; Below stays because it is its child.
    engine.KeepAcrossLoads(&kept->Object());
    Ref<Recorder> keptRef(kept);
    Ref<Recorder> belowRef(below);
    Load("Menu");
    Load("Level");
    Load("Level");
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(belowRef);
    EXPECT_TRUE(kept->Object().KeptAcrossLoads());
    EXPECT_EQ(log.Count("Kept.OnCreate"), 1);
    EXPECT_EQ(log.Count("Kept.OnFirstFrame"), 1);
    EXPECT_EQ(log.Count("Below.OnRemoved"), 0);
    EXPECT_EQ(log.Count("Level.OnCreate"), 2) << "a reload builds the scene afresh";
    // Only the first Level was taken down; the second is still loaded.
    EXPECT_EQ(log.Count("Level.OnRemoved"), 1);
}

TEST_F(EngineScenes, OnlyRootsCanBeKept) {
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* child = engine.CreateObject("Child", root);
    // Refused with a warning, so the child is removed at the next load along with its root.
    engine.KeepAcrossLoads(child);
    EXPECT_EQ(Texts(LogLevel::Warning).size(), 1u);
    Ref<SceneObject> childRef(child);
    Load("Menu");
    EXPECT_FALSE(childRef);
}

TEST_F(EngineScenes, SceneBuiltInsideAFailingBuilderKeepsWhatWasBuilt) {
    AddScene("Broken", [&](Engine& e) {
        AddRecorded(e, log, "First");
        // Thrown after First was added. The engine logs the error, keeps First and starts it like
        // an object of any other scene.
        throw std::runtime_error("bad data");
    });
    Load("Broken");
    EXPECT_EQ(log.Of("First"),
              (Hooks{"OnCreate", "OnEnabled", "OnFirstFrame", "OnPhysicsStep", "OnFrame"}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("bad data"), std::string::npos);
}
