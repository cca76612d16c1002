/*
 * Checks how engine extensions take part in the frame and how the standard services are installed.
 * A PhaseProbe logs its label in the phases it declares, into the same log as the hooks of
 * Recorder components, so one list shows how both interleave. Further tests cover the order among
 * extensions, the refusal of a second one of the same type, and the set that
 * InstallStandardServices adds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/calendar.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;
using testing_support::HookLog;
using testing_support::Recorder;
using Hooks = std::vector<std::string>;

namespace {

// The switch has no default, so the question mark after it is reached only by a value outside the
// listed phases.
const char* PhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Load:
            return "Load";
        case FramePhase::FirstFrame:
            return "FirstFrame";
        case FramePhase::Input:
            return "Input";
        case FramePhase::PhysicsStep:
            return "PhysicsStep";
        case FramePhase::Frame:
            return "Frame";
        case FramePhase::Routines:
            return "Routines";
        case FramePhase::End:
            return "End";
    }
    return "?";
}

/// Writes "<label>@<phase>" to the log in each phase it declares.
class PhaseProbe : public EngineExtension {
  public:
    // The log and, when given, the destroyed flag are kept as pointers, so both must outlive the
    // probe. The destructor sets the flag, which lets a test see when the engine frees the probe.
    PhaseProbe(HookLog& log, std::string label, PhaseSet phases, int place = 0,
               bool* destroyed = nullptr)
        : log_(&log),
          label_(std::move(label)),
          phases_(phases),
          place_(place),
          destroyed_(destroyed) {}
    ~PhaseProbe() override {
        if (destroyed_ != nullptr) *destroyed_ = true;
    }
    PhaseSet Phases() const override { return phases_; }
    int PlaceInPhase() const override { return place_; }
    void RunPhase(Engine&, FramePhase phase) override {
        log_->Add(label_ + "@" + PhaseName(phase));
    }
    // Not tied to the declared phases: a probe that asks only for Load still hears it.
    void OnSceneUnloaded(Engine&) override { log_->Add(label_ + "@unloaded"); }

  private:
    HookLog* log_;
    std::string label_;
    PhaseSet phases_;
    int place_;
    bool* destroyed_;
};

// Separate types: the engine holds one extension of each.
template <int N>
class Probe : public PhaseProbe {
    using PhaseProbe::PhaseProbe;
};

// One bit for each phase: shifting 1 by the count and subtracting 1 sets all the bits below, so 7
// phases give 128 - 1 = 127.
constexpr PhaseSet kEveryPhase = (PhaseSet{1} << kFramePhaseCount) - 1;

// Suspends once and logs when the engine resumes it. The log is held by reference across the wait,
// so it must outlive the routine.
Routine OneWait(HookLog& log) {
    co_await WaitFrame{};
    log.Add("routine resumed");
}

}  // namespace

class EngineExtensions : public testing_support::RecorderTest {};

TEST_F(EngineExtensions, RunAfterTheHooksOfEachPhaseInTheOrderOfTheFrame) {
    AddScene("S", [&](Engine& e) { AddRecorded(e, log, "A"); });
    engine.AddExtension(std::make_unique<Probe<0>>(log, "X", kEveryPhase));
    engine.RequestLoad("S");
    engine.Step();
    // Within a phase the component hooks come first, then the extension. The unload call comes
    // even though no scene was active before this load.
    EXPECT_EQ(log.Entries(),
              (Hooks{"X@unloaded", "A.OnCreate", "A.OnEnabled", "X@Load", "A.OnFirstFrame",
                     "X@FirstFrame", "X@Input", "A.OnPhysicsStep", "X@PhysicsStep", "A.OnFrame",
                     "X@Frame", "X@Routines", "X@End"}));

    log.Clear();
    engine.FindComponent<Recorder>()->StartRoutine(OneWait(log));
    // Two physics steps fit in this frame, so X runs twice in PhysicsStep and once in each other
    // phase.
    engine.GetTime().SetFrameTime(2 * engine.GetTime().PhysicsStepTime());
    engine.Step();
    EXPECT_EQ(log.WithoutTicks(),
              (Hooks{"X@Load", "X@FirstFrame", "X@Input", "X@PhysicsStep", "X@PhysicsStep",
                     "X@Frame", "routine resumed", "X@Routines", "X@End"}))
        << "once per physics step, and after the routines resume";
}

TEST_F(EngineExtensions, HearTheUnloadBeforeTheNewSceneIsBuilt) {
    AddScene("S", [&](Engine& e) { AddRecorded(e, log, "A"); });
    engine.AddExtension(std::make_unique<Probe<0>>(log, "X", PhaseBit(FramePhase::Load)));
    Load("S");
    // Leaves only the reload in the log: it must take the old A down, tell the extension, and then
    // build the new A.
    log.Clear();
    Load("S");
    EXPECT_EQ(log.WithoutTicks(), (Hooks{"A.OnDisabled", "A.OnRemoved", "X@unloaded", "A.OnCreate",
                                         "A.OnEnabled", "X@Load", "A.OnFirstFrame"}));
}

TEST_F(EngineExtensions, RunByPlaceWithinAPhaseAndEqualPlacesInTheOrderAdded) {
    const PhaseSet input = PhaseBit(FramePhase::Input);
    engine.AddExtension(std::make_unique<Probe<0>>(log, "late", input, 5));
    engine.AddExtension(std::make_unique<Probe<1>>(log, "first", input, -5));
    engine.AddExtension(std::make_unique<Probe<2>>(log, "mid1", input, 0));
    engine.AddExtension(std::make_unique<Probe<3>>(log, "mid2", input, 0));
    // An empty phase set, so it is never run and must not show up in the log.
    engine.AddExtension(std::make_unique<Probe<4>>(log, "off", 0));
    engine.Step();
    EXPECT_EQ(log.Entries(), (Hooks{"first@Input", "mid1@Input", "mid2@Input", "late@Input"}));
}

// A second one of a type used to replace the first in the look-up while the frame still ran
// the first, freed one.
TEST_F(EngineExtensions, ASecondOfTheSameTypeIsRefusedAndTheFirstStays) {
    bool firstGone = false, secondGone = false;
    const PhaseSet input = PhaseBit(FramePhase::Input);
    auto& first = engine.AddExtension(std::make_unique<Probe<0>>(log, "1", input, 0, &firstGone));
    auto& again = engine.AddExtension(std::make_unique<Probe<0>>(log, "2", input, 0, &secondGone));
    // The caller gets the extension already in place, while the new one is destroyed inside the
    // call.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(engine.Extension<Probe<0>>(), &first);
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(firstGone);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Probe<0>"), std::string::npos) << Errors()[0];
    engine.Step();
    EXPECT_EQ(log.Entries(), (Hooks{"1@Input"}));
}

TEST(StandardServices, InstalledOnceEachAndRefusedASecondTime) {
    Engine engine;
    ServiceSettings settings;
    settings.screenWidth = 640;
    settings.today = {2030, 5, 6};
    InstallStandardServices(engine, settings);
    ASSERT_NE(engine.Extension<Input>(), nullptr);
    ASSERT_NE(engine.Extension<PhysicsWorld>(), nullptr);
    ASSERT_NE(engine.Extension<AdNetwork>(), nullptr);
    EXPECT_EQ(engine.Extension<Screen>()->Width(), 640);
    EXPECT_EQ(engine.Extension<Calendar>()->Today(), (Date{2030, 5, 6}));
    EXPECT_TRUE(engine.GetLog().Texts(LogLevel::Error).empty());

    Input* input = engine.Extension<Input>();
    // Asks for default settings, so the date from the first call shows that nothing was replaced.
    InstallStandardServices(engine, {});
    EXPECT_EQ(engine.Extension<Input>(), input);
    EXPECT_EQ(engine.Extension<Calendar>()->Today(), (Date{2030, 5, 6}));
    EXPECT_EQ(engine.GetLog().Texts(LogLevel::Error).size(), 4u)
        << "screen, calendar, ads and input; the physics is installed once by design";
    // A key press that reaches GetKeyDown after a step shows that the first Input still takes part
    // in the frame.
    input->Press(Key::Space);
    engine.Step();
    EXPECT_TRUE(input->GetKeyDown(Key::Space));
}

TEST(StandardServices, PhysicsCanBeLeftOut) {
    Engine engine;
    ServiceSettings settings;
    settings.physics = false;
    InstallStandardServices(engine, settings);
    EXPECT_EQ(engine.Extension<PhysicsWorld>(), nullptr);
    EXPECT_NE(engine.Extension<Input>(), nullptr);
}
