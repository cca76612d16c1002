/*
 * Drives interactables through an engine stepped by hand and checks what a success, a failure and
 * the first frame do to state, cooldown timer, events and listed children. A test creates its
 * objects, writes their scene data and then calls Step, since the first frame raises OnStart and
 * replays the starting state. It then calls TryToInteract and compares the recorded events with
 * the expected order. The last tests go through JSON scene files and the type registry instead.
 */
#include "interaction/objects/interactable_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/interacter.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "platform/registry.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using namespace platform;
using InteractSystem::Interacter;
using InteractSystem::Objects::InteractableObject;
using State = InteractableObject::State;
using testing_support::EventWatch;

namespace {

/// Counts the reactions that reach it, to show that every path runs the most-derived one.
class CountingInteractable : public InteractableObject {
  public:
    // Each override counts first and then calls the base, so the normal reaction still runs. The
    // replay of the starting state goes through Use or Unuse too: an object that starts Unused
    // already has unuses at 1 after its first frame, while successes is still 0.
    int uses = 0, unuses = 0, successes = 0;

  protected:
    void OnInteractSucced() override {
        ++successes;
        InteractableObject::OnInteractSucced();
    }
    void Use() override {
        ++uses;
        InteractableObject::Use();
    }
    void Unuse() override {
        ++unuses;
        InteractableObject::Unuse();
    }
};

class InteractableObjectTest : public testing_support::EngineTest {
  protected:
    template <class T = InteractableObject>
    T* Make(const std::string& name, State start = State::Unused, float cooldown = 0) {
        // The scene data must be written before the next Step, because the first frame reads it
        // for the start replay.
        T* io = engine.CreateObject(name)->AddComponent<T>();
        SetSceneData(*io, start, cooldown);
        return io;
    }
    /// Five events of `io` recorded as "<label>.<Event>".
    void Watch(InteractableObject& io, const std::string& label) {
        watch.Watch(io.OnStart, label + ".OnStart");
        watch.Watch(io.OnInteractionSuccess, label + ".OnInteractionSuccess");
        watch.Watch(io.OnInteractionFail, label + ".OnInteractionFail");
        watch.Watch(io.OnUsedInteraction, label + ".OnUsedInteraction");
        watch.Watch(io.OnUnusedInteraction, label + ".OnUnusedInteraction");
    }
    /// The starting state and the cooldown are scene data, written as the loader would.
    static void SetSceneData(InteractableObject& io, State start, float cooldown) {
        // A derived class may form a pointer to a protected base member through its own name.
        // &Access::_currentState still has the type of a pointer to a member of
        // InteractableObject, so it applies to a plain interactable, and no Access object is
        // created.
        struct Access : InteractableObject {
            static void Set(InteractableObject& o, State s, float c) {
                o.*(&Access::_currentState) = s;
                o.*(&Access::_interactionCooldown) = c;
            }
        };
        Access::Set(io, start, cooldown);
    }
    Interacter* MakeInteracter() {
        return engine.CreateObject("Interacter")->AddComponent<Interacter>();
    }
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }

    EventWatch watch;
};

struct StartCase {
    State start;
    const char* replayEvent;
    State after;
};

class InteractableObjectStart : public InteractableObjectTest,
                                public ::testing::WithParamInterface<StartCase> {};

// The watch is attached before the first Step, so it sees the start itself. The replay raises the
// event but leaves the state as it was loaded, and the timer begins at the full cooldown rather
// than at 0.
TEST_P(InteractableObjectStart, RaisesOnStartThenReplaysItsStartingStateBeforeTheFirstFrame) {
    InteractableObject* io = Make("Lever", GetParam().start, 0.5f);
    Watch(*io, "L");
    EXPECT_TRUE(watch.Fired().empty());  // nothing at creation
    engine.Step();
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"L.OnStart", GetParam().replayEvent}));
    EXPECT_EQ(io->CurrentState(), GetParam().after);
    EXPECT_FLOAT_EQ(io->Timer(), 0.5f);  // the first attempt passes the cooldown
}

// The event names run against the states: Unuse raises OnUsedInteraction and Use raises
// OnUnusedInteraction. An object starting Unused therefore replays OnUsedInteraction, the same
// event that a later switch back to Unused raises.
INSTANTIATE_TEST_SUITE_P(
    States, InteractableObjectStart,
    ::testing::Values(StartCase{State::Unused, "L.OnUsedInteraction", State::Unused},
                      StartCase{State::Used, "L.OnUnusedInteraction", State::Used}));

TEST_F(InteractableObjectTest, SuccessesToggleTheStateAndFollowTheEventOrder) {
    InteractableObject* io = Make("Lever");
    Interacter* who = MakeInteracter();
    engine.Step();
    // Attached after the first frame, so the start replay is not in the list below.
    Watch(*io, "L");
    // No cooldown: two attempts in the same frame both succeed.
    io->TryToInteract(who);
    EXPECT_EQ(io->CurrentState(), State::Used);
    EXPECT_EQ(io->CurrentInteracter(), who);
    io->TryToInteract(who);
    EXPECT_EQ(io->CurrentState(), State::Unused);
    EXPECT_EQ(io->CurrentInteracter(), nullptr);
    EXPECT_EQ(watch.Fired(),
              (std::vector<std::string>{"L.OnInteractionSuccess", "L.OnUnusedInteraction",
                                        "L.OnInteractionSuccess", "L.OnUsedInteraction"}));
}

TEST_F(InteractableObjectTest, TheTimerResetsOnlyAfterTheWholeSuccessReaction) {
    InteractableObject* io = Make("Lever", State::Unused, 0.5f);
    engine.Step();
    std::vector<float> seen;
    std::vector<State> states;
    // The listener runs in the middle of the reaction. It still sees the old timer, 0.5, and the
    // old state, so code called from this event must not expect either to be updated yet.
    io->OnUnusedInteraction.AddListener(nullptr, [&] {
        seen.push_back(io->Timer());
        states.push_back(io->CurrentState());
    });
    io->TryToInteract(nullptr);
    EXPECT_EQ(seen, (std::vector<float>{0.5f}));
    EXPECT_EQ(states, (std::vector<State>{State::Unused}));  // Use raises, then switches
    EXPECT_EQ(io->Timer(), 0.0f);
}

struct CooldownCase {
    float cooldown;
    bool available;
    std::vector<double> attempts;  // game times
    std::vector<bool> succeeded;
};

class InteractableObjectCooldown : public InteractableObjectTest,
                                   public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(InteractableObjectCooldown, AttemptsPassOnlyOnceTheFrameTimesSinceTheSuccessReachIt) {
    const CooldownCase& c = GetParam();
    engine.GetTime().SetFrameTime(0.02);
    InteractableObject* io = Make("Lever", State::Unused, c.cooldown);
    io->AvailableToInteract = c.available;
    engine.Step();
    std::vector<bool> succeeded;
    int successes = 0;
    io->OnInteractionSuccess.AddListener(nullptr, [&] { ++successes; });
    for (double at : c.attempts) {
        // The small margin absorbs rounding in the summed frame times of 0.02; without it, a sum
        // just under the target would cost one more frame. An attempt at 0.0, or at the time of
        // the one before, runs without a further Step.
        while (engine.GetTime().SinceStart() + 1e-9 < at)
            engine.Step();
        const int before = successes;
        io->TryToInteract(nullptr);
        succeeded.push_back(successes > before);
    }
    EXPECT_EQ(succeeded, c.succeeded);
}

// In the first case 1.2 comes 0.2 s after the success and fails, while 1.6 passes because 0.6 s
// have gone by since 1.0; had the failure restarted the timer, just 0.4 s would count. In the
// second, 0.48 falls short and 0.5 just reaches the cooldown. A negative cooldown passes in the
// same frame, and an unavailable object fails even with a cooldown of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, InteractableObjectCooldown,
    ::testing::Values(CooldownCase{0.5f, true, {1.0, 1.2, 1.6}, {true, false, true}},
                      CooldownCase{0.5f, true, {0.0, 0.0, 0.48, 0.5}, {true, false, false, true}},
                      CooldownCase{-1.0f, true, {0.0, 0.0, 0.0}, {true, true, true}},
                      CooldownCase{0.0f, false, {0.0, 1.0}, {false, false}},
                      CooldownCase{0.5f, false, {0.0, 1.0}, {false, false}}));

TEST_F(InteractableObjectTest, AFailureRaisesOnlyItsEventAndKeepsStateAndTimer) {
    InteractableObject* io = Make("Lever", State::Unused, 0.5f);
    engine.Step();
    io->TryToInteract(nullptr);
    // Moves the timer off 0, so that a failure which reset it would show up in the comparison.
    engine.Step();
    const float timer = io->Timer();
    Watch(*io, "L");
    io->TryToInteract(nullptr);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"L.OnInteractionFail"}));
    EXPECT_EQ(io->CurrentState(), State::Used);
    EXPECT_EQ(io->Timer(), timer);
}

TEST_F(InteractableObjectTest, SwitchedOffItsTimerStandsStillButItStillAnswers) {
    engine.GetTime().SetFrameTime(0.1);
    InteractableObject* io = Make("Lever", State::Unused, 0.5f);
    engine.Step();
    io->TryToInteract(nullptr);  // success: the timer starts again from 0
    io->SetEnabled(false);
    // Ten frames make 1 s, twice the cooldown, yet the timer stays at 0 while the component is
    // off.
    engine.RunFrames(10);
    EXPECT_EQ(io->Timer(), 0.0f);
    io->TryToInteract(nullptr);
    EXPECT_EQ(io->CurrentState(), State::Used);  // failed: still on cooldown
    io->SetEnabled(true);
    engine.RunFrames(6);
    io->TryToInteract(nullptr);
    EXPECT_EQ(io->CurrentState(), State::Unused);
    // A full timer passes while switched off.
    engine.RunFrames(6);
    io->SetEnabled(false);
    // TryToInteract does not ask whether the component is enabled: with the timer already full,
    // the attempt succeeds and switches the state.
    io->TryToInteract(nullptr);
    EXPECT_EQ(io->CurrentState(), State::Used);
}

// The start is put off, not lost: while the component is off no event is raised and the timer
// stays at 0. The first frame after it is switched on brings OnStart, the replay and the full
// timer.
TEST_F(InteractableObjectTest, SwitchedOffBeforeItsFirstFrameItStartsWhenSwitchedOn) {
    InteractableObject* io = Make("Lever", State::Used, 0.5f);
    io->SetEnabled(false);
    Watch(*io, "L");
    engine.RunFrames(3);
    EXPECT_TRUE(watch.Fired().empty());
    EXPECT_EQ(io->Timer(), 0.0f);
    io->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"L.OnStart", "L.OnUnusedInteraction"}));
    EXPECT_FLOAT_EQ(io->Timer(), 0.5f);
}

// A child's success runs the parent's success reaction without the parent's own checks, so neither
// the 5 s cooldown nor AvailableToInteract stops it. That path also leaves the parent's timer
// alone.
TEST_F(InteractableObjectTest, AChildsSuccessRunsTheParentsReactionPastItsCooldown) {
    auto* parent = Make<CountingInteractable>("Door", State::Unused, 5.0f);
    InteractableObject* child = Make("Handle");
    parent->_interactableChilds = {child};
    // Added before the first frame, so it comes ahead of the parent's reaction, which joins the
    // child's listeners during that frame; the listeners added after the Step run behind it.
    watch.Watch(child->OnInteractionSuccess, "wired");  // stands for the scene's listener
    engine.Step();
    parent->TryToInteract(nullptr);  // the parent's cooldown now runs for 5 s
    parent->AvailableToInteract = false;
    const float parentTimer = parent->Timer();
    watch.Clear();
    Watch(*parent, "P");
    Watch(*child, "C");
    watch.Watch(child->OnInteractionSuccess, "late");
    Interacter* who = MakeInteracter();
    child->TryToInteract(who);
    // Wired listeners of the child, then the parent's reaction, then the child's own switch.
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{
                                 "wired", "P.OnInteractionSuccess", "P.OnUsedInteraction",
                                 "C.OnInteractionSuccess", "late", "C.OnUnusedInteraction"}));
    EXPECT_EQ(parent->successes, 2);
    EXPECT_EQ(parent->CurrentState(), State::Unused);
    EXPECT_EQ(parent->Timer(), parentTimer);
    EXPECT_EQ(parent->CurrentInteracter(), nullptr);
    EXPECT_EQ(child->CurrentInteracter(), who);

    watch.Clear();
    child->AvailableToInteract = false;
    child->TryToInteract(who);
    EXPECT_EQ(watch.Fired(),
              (std::vector<std::string>{"P.OnInteractionFail", "C.OnInteractionFail"}));
}

TEST_F(InteractableObjectTest, AChildListedTwiceRunsTheParentTwiceAndReachesTheGrandparent) {
    auto* top = Make<CountingInteractable>("Top");
    auto* middle = Make<CountingInteractable>("Middle");
    InteractableObject* leaf = Make("Leaf");
    top->_interactableChilds = {middle};
    // Each entry reacts on its own, so one success of the leaf runs Middle twice: Use takes it to
    // Used and Unuse back to Unused. Both runs raise Middle's own success event, which carries
    // them on to Top.
    middle->_interactableChilds = {leaf, leaf};
    engine.Step();
    const int topBefore = top->successes;
    leaf->TryToInteract(nullptr);
    EXPECT_EQ(middle->successes, 2);
    EXPECT_EQ(top->successes - topBefore, 2);
    EXPECT_EQ(middle->uses, 1);
    EXPECT_EQ(middle->unuses, 1 + 1);  // the start replay, then the second switch
}

TEST_F(InteractableObjectTest, ARemovedParentIsNeverCalledByItsChild) {
    auto* parent = Make<CountingInteractable>("Parent");
    InteractableObject* child = Make("Child");
    parent->_interactableChilds = {child};
    engine.Step();
    engine.Destroy(&parent->Object());
    engine.Step();
    child->TryToInteract(nullptr);
    EXPECT_EQ(child->CurrentState(), State::Used);
}

TEST_F(InteractableObjectTest, DisableInteractableSwitchesTheWholeTreeOffDepthFirst) {
    InteractableObject* root = Make("Root");
    InteractableObject* a = Make("A");
    InteractableObject* b = Make("B");
    InteractableObject* a1 = Make("A1");
    InteractableObject* b1 = Make("B1");
    root->_interactableChilds = {a, b};
    a->_interactableChilds = {a1};
    b->_interactableChilds = {b1};
    engine.Step();
    // One call on the root reaches both levels below it. It switches off the components and leaves
    // their objects active.
    root->DisableInteractable();
    for (InteractableObject* io : {root, a, b, a1, b1}) {
        EXPECT_FALSE(io->Enabled()) << io->Object().Name();
        EXPECT_TRUE(io->Object().ActiveSelf());
    }
    EXPECT_TRUE(Warnings().empty());
}

struct BadChildCase {
    const char* name;
    int self;  // which bad list to build
};

class InteractableObjectBadChildren : public InteractableObjectTest,
                                      public ::testing::WithParamInterface<BadChildCase> {};

// A bad entry is reported by the end of the first frame and then left out. If an object that lists
// itself were followed, its own success would trigger its reaction again without end; the expected
// count of 1 shows that it is not.
TEST_P(InteractableObjectBadChildren, AreSkippedWithOneWarningAndNeverLoop) {
    auto* a = Make<CountingInteractable>("A");
    auto* b = Make<CountingInteractable>("B");
    InteractableObject* gone = Make("Gone");
    switch (GetParam().self) {
        case 0:  // an empty entry and one naming a removed interactable
            a->_interactableChilds = {nullptr, gone, b};
            engine.Destroy(&gone->Object());
            break;
        case 1:  // itself
            a->_interactableChilds = {a, b};
            break;
        default:  // a cycle A -> B -> A
            a->_interactableChilds = {b};
            b->_interactableChilds = {a};
            break;
    }
    engine.Step();
    const std::vector<std::string> atStart = Warnings();
    ASSERT_FALSE(atStart.empty());
    for (const std::string& w : atStart)
        EXPECT_NE(w.find("_interactableChilds"), std::string::npos) << w;
    EXPECT_NE(atStart.front().find("'A'"), std::string::npos) << atStart.front();

    a->TryToInteract(nullptr);
    EXPECT_EQ(a->successes, 1);
    a->DisableInteractable();
    b->DisableInteractable();
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(Warnings(), atStart);  // one warning an entry, not one a walk
}

INSTANTIATE_TEST_SUITE_P(Lists, InteractableObjectBadChildren,
                         ::testing::Values(BadChildCase{"Empty", 0}, BadChildCase{"Self", 1},
                                           BadChildCase{"Cycle", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

/// A one-scene game whose lever has that starting state in its scene file.
std::shared_ptr<GameData> LeverGame(const testing_support::TempFolder& folder,
                                    const std::string& state) {
    // The state is pasted into the JSON as it stands, so the caller supplies the quotes: "Used"
    // with its quotes gives a string, a bare 2 gives a number.
    folder.WriteAll({{"game.json", R"({"name": "T", "scenes": ["Main"]})"},
                     {"scenes/Main.json", R"({"objects": [{"name": "Lever", "components": [
                         {"type": "InteractableObject", "_currentState": )" +
                                              state + "}]}]}"}});
    return GameData::Load(folder.Path());
}

TEST(InteractableObjectScene, NamesItsStartingStateAndRejectsOthers) {
    testing_support::TempFolder folder;
    Engine engine;
    auto data = LeverGame(folder, "\"Used\"");
    data->Check(engine);
    data->AddScenesTo(engine);
    engine.RequestLoad(0);
    engine.Step();
    auto* lever = engine.FindByPath("Lever")->GetComponent<InteractableObject>();
    EXPECT_EQ(lever->CurrentState(), State::Used);

    // A string that names no state and a plain number are both refused. Check has to throw a
    // LoadError that names the field; reaching ADD_FAILURE means the bad value was accepted.
    for (const char* bad : {"\"Held\"", "2"}) {
        testing_support::TempFolder other;
        Engine e;
        try {
            LeverGame(other, bad)->Check(e);
            ADD_FAILURE() << bad << " loaded";
        } catch (const LoadError& error) {
            EXPECT_NE(std::string(error.what()).find("_currentState"), std::string::npos)
                << error.what();
        }
    }
}

TEST(InteractableObjectNames, AreKnownToScenes) {
    const TypeInfo* info = Registry::Global().Find("InteractableObject");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"OnStart", "OnInteractionSuccess", "OnInteractionFail",
                          "OnUsedInteraction", "OnUnusedInteraction", "_currentState",
                          "AvailableToInteract", "_interactableChilds", "_interactionCooldown"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
    // The loop names nine fields, so a count of nine leaves no room for others. The timer and the
    // current interacter are run-time state and are not fields a scene can set.
    EXPECT_EQ(info->fields.size(), 9u);
    EXPECT_EQ(info->FindField("timer"), nullptr);
    EXPECT_EQ(info->FindField("_currentInteracter"), nullptr);
    EXPECT_NE(info->FindMethod("DisableInteractable"), nullptr);
}

}  // namespace
