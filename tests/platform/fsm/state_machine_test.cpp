/*
 * Checks a state machine component by driving it through an engine and comparing the hooks its
 * actions record with the expected order. The first fixture builds a two-state machine in code,
 * whose journal actions append to a vector reached through a pointer that SetUp sets and TearDown
 * clears. Its tests step the engine, send events and drain the journal, so each drain shows just
 * what happened since the one before. The second fixture writes the machine as JSON into a
 * temporary folder and loads it as game data, which covers reflected fields, variables bound to
 * scene objects and load errors that name the faulty place.
 */
#include "platform/fsm/state_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using namespace platform;

namespace {

// Actions loaded from a scene file cannot be handed a fixture, so they look up the current
// recorder here. While it is null, Note drops its line. Whoever sets it must clear it before the
// vector it points to is gone.
std::vector<std::string>* journal = nullptr;

/// Writes its hooks into the journal as "<label> <hook>" and, while its state lasts, ticks a
/// routine every 0.1 s.
class JournalAction : public StateAction {
  public:
    std::string label = "a";
    bool ticks = false;
    // Event sent from inside OnEnter, to test an event that arrives while the state is still being
    // entered. Empty sends nothing.
    std::string sendOnEnter;
    // In a scene file this is given the name of a machine variable, not an object id.
    ObjectVariable watched;

    void OnCreate() override { Note("create"); }
    // The order shows in the expected journals: the enter line, then the first tick, then the
    // event. StartRoutine runs Tick up to its first co_await at once, so "walk tick" comes before
    // the next action's "other enter".
    void OnEnter() override {
        Note("enter");
        if (ticks) StartRoutine(Tick());
        if (!sendOnEnter.empty()) Machine().SendEvent(sendOnEnter);
    }
    void OnExit() override { Note("exit"); }

    // Makes these fields settable from scene JSON under the given names. A key that is not listed,
    // such as "colour", is a load error.
    static void Reflect(TypeBuilder<JournalAction>& t) {
        t.Field("label", &JournalAction::label)
            .Field("ticks", &JournalAction::ticks)
            .Field("sendOnEnter", &JournalAction::sendOnEnter)
            .Field("watched", &JournalAction::watched);
    }

  private:
    // Has no end of its own. It runs until something stops it: the state being left, the machine's
    // object being deactivated, or StopAllRoutines on this action.
    Routine Tick() {
        for (;;) {
            Note("tick");
            co_await WaitSeconds{0.1};
        }
    }
    void Note(const std::string& what) {
        if (journal != nullptr) journal->push_back(label + " " + what);
    }
};

/// Counts its frames.
class FrameAction : public StateAction {
  public:
    int frames = 0;
    void OnFrame() override { ++frames; }
    static void Reflect(TypeBuilder<FrameAction>&) {}
};

}  // namespace

// Lets a scene file create the action by naming it under "type"; an unregistered name such as
// "Dance" fails to load.
GAME_REGISTER_ACTION(JournalAction)
GAME_REGISTER_ACTION(FrameAction)

namespace {

class StateMachineTest : public testing_support::EngineTest {
  protected:
    // Tracing must be on before the first step, because FsmTraces reads the start state's entry
    // from the log. With frames of 0.05 s, the 0.1 s wait in Tick is two frames long.
    void SetUp() override {
        journal = &lines;
        engine.GetLog().SetTracing(true);
        engine.GetTime().SetFrameTime(0.05);
    }
    // `engine` is inherited, so it outlives `lines`. Hooks that run while it is torn down must
    // find a null journal instead of a destroyed vector.
    void TearDown() override { journal = nullptr; }

    // The state takes ownership and the caller gets a borrowed pointer for later checks. The label
    // is assigned for JournalAction alone, since FrameAction has no such member and would not
    // compile without the `if constexpr`.
    template <class A = JournalAction>
    A* AddAction(MachineState& state, const std::string& label = "") {
        auto action = std::make_unique<A>();
        A* raw = action.get();
        if constexpr (std::is_same_v<A, JournalAction>) raw->label = label;
        state.actions.push_back(std::move(action));
        return raw;
    }
    /// A machine on "Guard" with states Idle and Walk: "go" leads from Idle to Walk, "halt"
    /// back, and "again" from Walk to Walk. `fill` adds actions before the machine is created,
    /// as the loader does.
    StateMachine* Build(const std::function<void()>& fill = {}) {
        // Holds back creation while the machine is put together, so `fill` can still change the
        // start state, variables, transitions and actions. The create hooks have run by the time
        // Build returns.
        Engine::ConstructionScope scope(engine);
        machine = engine.CreateObject("Guard")->AddComponent<StateMachine>();
        machine->startState = "Idle";
        // Both states exist before references to them are taken; growing the list afterwards could
        // move them and leave `idle` dangling.
        machine->states.resize(2);
        MachineState& idle = machine->states[0];
        idle.name = "Idle";
        idle.transitions = {{"go", "Walk"}};
        MachineState& walk = machine->states[1];
        walk.name = "Walk";
        walk.transitions = {{"halt", "Idle"}, {"again", "Walk"}};
        if (fill) fill();
        return machine;
    }
    /// Journal lines and fsm traces since the last call.
    std::vector<std::string> Take() {
        // Copies and then empties the vector rather than replacing it, so `journal` stays valid
        // and recording goes on.
        std::vector<std::string> out = lines;
        lines.clear();
        return out;
    }
    // Keeps the traces that begin with "fsm " and cuts off those four characters: "fsm Guard Walk"
    // becomes "Guard Walk". Nothing is cleared here, so the result covers the whole test.
    std::vector<std::string> FsmTraces() const {
        std::vector<std::string> out;
        for (const std::string& t : Texts(LogLevel::Trace))
            if (t.rfind("fsm ", 0) == 0) out.push_back(t.substr(4));
        return out;
    }

    // Owned by the engine's object. Build sets it before calling `fill`, which is why the lambdas
    // passed in can use it.
    StateMachine* machine = nullptr;
    std::vector<std::string> lines;
};

// Building creates the actions of both states, but only those of the current state enter. "halt"
// is no transition of Idle, so it leaves a trace and calls no hook. "again" leads from Walk to
// Walk and still runs exit and then enter, so a self-loop is a full re-entry.
TEST_F(StateMachineTest, StartsBeforeTheFirstFrameAndFollowsEventsIncludingSelfLoops) {
    Build([&] {
        AddAction(machine->states[0], "idle");
        AddAction(machine->states[1], "walk");
    });
    EXPECT_EQ(Take(), (std::vector<std::string>{"idle create", "walk create"}));
    engine.Step();
    EXPECT_EQ(machine->CurrentState(), "Idle");

    machine->SendEvent("halt");  // not a way out of Idle
    machine->SendEvent("go");
    machine->SendEvent("again");
    machine->SendEvent("halt");
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"idle enter", "idle exit", "walk enter", "walk exit",
                                        "walk enter", "walk exit", "idle enter"}));
    EXPECT_EQ(FsmTraces(),
              (std::vector<std::string>{"Guard Idle", "Guard event halt", "Guard event go",
                                        "Guard Walk", "Guard event again", "Guard Walk",
                                        "Guard event halt", "Guard Idle"}));
}

TEST_F(StateMachineTest, AnActionsRoutinesEndWithItsStateAndOnlyItsOwn) {
    JournalAction* walker = nullptr;
    Build([&] {
        AddAction(machine->states[0], "idle")->ticks = true;
        walker = AddAction(machine->states[1], "walk");
        walker->ticks = true;
        AddAction(machine->states[1], "other")->ticks = true;
    });
    engine.Step();
    engine.RunFor(0.2);
    // Throws away the create lines and the ticks so far, whose number is not under test.
    Take();

    machine->SendEvent("go");
    EXPECT_EQ(Take(), (std::vector<std::string>{"idle exit", "walk enter", "walk tick",
                                                "other enter", "other tick"}));
    EXPECT_EQ(engine.RunningRoutineCount(), 2u);

    // "go" ended Idle's routine and started two in Walk. Stopping the walker's leaves one, and
    // "halt" ends that one and starts Idle's again, so the count stays at one.
    walker->StopAllRoutines();
    EXPECT_EQ(engine.RunningRoutineCount(), 1u) << "the other action's routine runs on";
    machine->SendEvent("halt");
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);  // Idle's own, started again
}

// Deactivation runs the exit hooks, clears the current state and ends the routines, and an event
// sent meanwhile is dropped rather than kept for later. Reactivation enters the start state at
// once, without a step, even though the machine was in Walk before.
TEST_F(StateMachineTest, DeactivationLeavesTheStateAndReactivationStartsAfresh) {
    Build([&] {
        AddAction(machine->states[0], "idle")->ticks = true;
        AddAction(machine->states[1], "walk")->ticks = true;
    });
    engine.Step();
    machine->SendEvent("go");
    Take();

    machine->Object().SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"walk exit"}));
    EXPECT_EQ(machine->CurrentState(), "");
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
    machine->SendEvent("halt");  // nobody home
    engine.RunFor(0.3);
    EXPECT_TRUE(Take().empty());

    machine->Object().SetActive(true);
    EXPECT_EQ(machine->CurrentState(), "Idle");
    EXPECT_EQ(Take(), (std::vector<std::string>{"idle enter", "idle tick"}));
}

// The event from "first" is held until "second" has entered too. Handled at once, it would make
// "second" exit a state it had not yet entered. The transition still completes within the same
// step.
TEST_F(StateMachineTest, AnEventSentWhileEnteringWaitsForTheEntryToFinish) {
    Build([&] {
        AddAction(machine->states[0], "first")->sendOnEnter = "go";
        AddAction(machine->states[0], "second");
        AddAction(machine->states[1], "walk");
    });
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"first create", "second create", "walk create",
                                                "first enter", "second enter", "first exit",
                                                "second exit", "walk enter"}));
    EXPECT_EQ(machine->CurrentState(), "Walk");
}

// The start state is entered before the first frame's hooks, so Idle counts all 3 of its frames.
// After "go" the remaining 2 go to Walk alone.
TEST_F(StateMachineTest, FrameHooksReachOnlyTheCurrentStatesActions) {
    FrameAction* idle = nullptr;
    FrameAction* walk = nullptr;
    Build([&] {
        idle = AddAction<FrameAction>(machine->states[0]);
        walk = AddAction<FrameAction>(machine->states[1]);
    });
    engine.RunFrames(3);
    machine->SendEvent("go");
    engine.RunFrames(2);
    EXPECT_EQ(idle->frames, 3);
    EXPECT_EQ(walk->frames, 2);
}

// Writing to an undeclared name returns false and does not add it. `found` tells a declared
// variable that holds null from a name that does not exist; the returned pointer alone cannot.
TEST_F(StateMachineTest, VariablesAreReadAndWrittenByName) {
    Build([&] { machine->variables = {{"target", nullptr}}; });
    SceneObject* post = engine.CreateObject("Post");
    EXPECT_TRUE(machine->SetObjectVariable("target", post));
    EXPECT_FALSE(machine->SetObjectVariable("nothing", post));
    bool found = false;
    EXPECT_EQ(machine->GetObjectVariable("target", &found), post);
    EXPECT_TRUE(found);
    // The variable stays declared after its object is destroyed, so it reads as null while `found`
    // remains true.
    engine.Destroy(post);
    EXPECT_EQ(machine->GetObjectVariable("target", &found), nullptr) << "a handle";
    EXPECT_TRUE(found);
    machine->GetObjectVariable("nothing", &found);
    EXPECT_FALSE(found);
}

// No event is sent here, so the unknown transition target is reported without the transition being
// taken. The start state's error comes first.
TEST_F(StateMachineTest, AMissingStartOrTargetStateIsReportedAndStaysPut) {
    Build([&] {
        machine->startState = "Nowhere";
        machine->states[0].transitions = {{"go", "Lost"}};
    });
    engine.Step();
    EXPECT_EQ(machine->CurrentState(), "");
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("StateMachine on 'Guard'"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[1].find("'Lost'"), std::string::npos) << Errors()[1];
}

/// Machines written in scene files, loaded as the runner loads them.
class StateMachineFiles : public ::testing::Test {
  protected:
    testing_support::TempFolder folder;
    Engine engine;

    // The text is pasted in as the only component of "Guard" and must be a complete JSON object.
    // "Post" carries the id "post" so that a variable's value can refer to it.
    void Write(const std::string& machine) {
        folder.WriteAll({{"game.json", R"({"name": "Test", "scenes": ["Main"]})"},
                         {"scenes/Main.json", R"({"objects": [
            {"id": "post", "name": "Post"},
            {"name": "Guard", "components": [)" + machine +
                                                  "]}]}"}});
    }
    // Bad data leaves this function as a LoadError. After the one step the requested scene is
    // loaded and its machines have entered their start states.
    void Start() {
        auto data = GameData::Load(folder.Path());
        data->Check(engine);
        data->AddScenesTo(engine);
        engine.RequestLoad(0);
        engine.Step();
    }
};

TEST_F(StateMachineFiles, ReadsStatesActionsTransitionsAndVariables) {
    std::vector<std::string> seen;
    journal = &seen;
    Write(R"({"type": "StateMachine", "startState": "Idle",
              "variables": [{"name": "target", "value": "post"}],
              "states": [
                {"name": "Idle", "actions": [{"type": "JournalAction", "label": "idle",
                                              "watched": "target"}],
                 "transitions": [{"event": "go", "to": "Walk"}]},
                {"name": "Walk"}
              ]})");
    Start();
    // Cleared before the first ASSERT, which may return early, because `seen` is a local and the
    // engine outlives it.
    journal = nullptr;
    auto* machine = engine.FindComponent<StateMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"idle create", "idle enter"}));
    EXPECT_EQ(machine->GetObjectVariable("target"), engine.FindByPath("Post"));
    auto* action = dynamic_cast<JournalAction*>(machine->states[0].actions[0].get());
    ASSERT_NE(action, nullptr);
    // The field was given the name "target"; Get follows it through the action's machine to the
    // object that variable holds.
    EXPECT_EQ(action->watched.Get(*action), engine.FindByPath("Post"));
    machine->SendEvent("go");
    EXPECT_EQ(machine->CurrentState(), "Walk");
}

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores.
// `where` and `says` must both occur in the error's text.
struct BadMachine {
    const char* name;
    const char* component;
    const char* where;
    const char* says;
};

class StateMachineBadFiles : public StateMachineFiles,
                             public ::testing::WithParamInterface<BadMachine> {};

TEST_P(StateMachineBadFiles, AreLoadErrorsNamingThePlace) {
    Write(GetParam().component);
    try {
        Start();
        // Reached only if the faulty machine was accepted. An exception of another type is not
        // caught and fails the test as well.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(GetParam().where), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
    }
}

// Places are paths inside the component with indices from 0, and a faulty field's name is
// appended, as in "states[0].actions[0].colour".
INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineBadFiles,
    ::testing::Values(
        BadMachine{"UnknownAction",
                   R"({"type": "StateMachine", "states": [{"name": "A", "actions": [
                       {"type": "Dance"}]}]})",
                   "states[0].actions[0]", "unknown action type 'Dance'"},
        BadMachine{"ActionWithoutType",
                   R"({"type": "StateMachine", "states": [{"name": "A", "actions": [{}]}]})",
                   "states[0].actions[0]", "\"type\""},
        BadMachine{"UnknownActionField",
                   R"({"type": "StateMachine", "states": [{"name": "A", "actions": [
                       {"type": "JournalAction", "colour": 3}]}]})",
                   "states[0].actions[0].colour", "no field 'colour'"},
        BadMachine{"DanglingVariableValue",
                   R"({"type": "StateMachine", "variables": [{"name": "v", "value": "ghost"}]})",
                   "variables[0].value", "ghost"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
