/*
 * Checks the cursor component and the frame-rate component against a running engine, reading the
 * results back from the engine's own cursor and clock. The cursor test compares trace lines as
 * well as the end state, because the order of the writes inside a call does not show in the end
 * state. The frame-rate tests bring their component in through a scene load, since the cap is
 * still unset while the scene changes and stands by the end of that same step.
 */
#include <gtest/gtest.h>

#include "level/mouse_manager.h"
#include "level/target_fps.h"
#include "platform/registration.h"
#include "support/engine_fixture.h"

using namespace platform;

class MouseManagerTest : public testing_support::EngineTest {};

TEST_F(MouseManagerTest, LocksBeforeHidingAndFreesBeforeShowing) {
    // Tracing has to be on before the first call, since the order of the cursor writes is read
    // from the trace lines they leave.
    engine.GetLog().SetTracing(true);
    auto* mouse = engine.CreateObject("Mouse")->AddComponent<MouseManager>();

    mouse->HideMouseLocked();
    EXPECT_FALSE(engine.GetCursor().Visible());
    EXPECT_EQ(engine.GetCursor().Lock(), CursorLock::Locked);
    mouse->ShowMouseUnlocked();
    EXPECT_TRUE(engine.GetCursor().Visible());
    EXPECT_EQ(engine.GetCursor().Lock(), CursorLock::None);

    // Each line gives both values after one write. Hiding first would make the first line
    // "visible=false lock=none", and showing first would make the third "visible=true
    // lock=locked", so either swap fails here although the end state is the same.
    EXPECT_EQ(Texts(LogLevel::Trace),
              (std::vector<std::string>{
                  "cursor visible=true lock=locked", "cursor visible=false lock=locked",
                  "cursor visible=false lock=none", "cursor visible=true lock=none"}));
}

class TargetFPSTest : public testing_support::EngineTest {
  protected:
    TargetFPS* Make() {
        AddScene("Level", [](Engine& e) { e.CreateObject("Fps")->AddComponent<TargetFPS>(); });
        Load("Level");
        return engine.FindComponent<TargetFPS>();
    }
    int Cap() const { return engine.GetTime().TargetFrameRate(); }
};

TEST_F(TargetFPSTest, CapsAtItsValueBeforeItsFirstFrame) {
    AddScene("Level", [](Engine& e) { e.CreateObject("Fps")->AddComponent<TargetFPS>(); });
    engine.RequestLoad("Level");
    // Connected before the step that carries out the load, so that it runs between creation and
    // the end of that frame; -1 is the cap nobody has set yet.
    engine.SceneChanged().Connect(
        nullptr, [this](SceneInfo, SceneInfo) { EXPECT_EQ(Cap(), -1) << "not yet at creation"; });
    engine.Step();
    EXPECT_EQ(Cap(), 60);
}

TEST_F(TargetFPSTest, ChangeStoresAGivenValueAndAppliesTheStoredOneOtherwise) {
    TargetFPS* fps = Make();
    fps->ChangeTargetFPS(30);
    EXPECT_EQ(fps->TargetFPSValue, 30);
    EXPECT_EQ(Cap(), 30);

    engine.GetTime().SetTargetFrameRate(120);  // someone else moved the cap
    fps->ChangeTargetFPS(std::nullopt);
    EXPECT_EQ(Cap(), 30);

    fps->ChangeTargetFPS(-5);  // passed on unchecked
    EXPECT_EQ(Cap(), -5);
}

TEST_F(TargetFPSTest, SceneDataMayCallChangeWithOrWithoutItsNumber) {
    TargetFPS* fps = Make();
    const MethodInfo* change = Registry::Global().Find("TargetFPS")->FindMethod("ChangeTargetFPS");
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->argOptional);
    change->invoke(*fps, Arg{45});
    EXPECT_EQ(Cap(), 45);
    engine.GetTime().SetTargetFrameRate(10);
    // An empty argument stands for a call without a number: the 45 stored by the call before
    // replaces the 10 set from outside.
    change->invoke(*fps, Arg{});
    EXPECT_EQ(Cap(), 45);
}
