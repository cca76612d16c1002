/*
 * Checks that a GameObjectRestorer moves its objects back to their points when it is interacted
 * with, and which events surround the move. Objects and points are paired by their index in two
 * lists, so the tests vary the lengths and contents of those lists. The fixture builds crates,
 * points and a restorer with a chosen starting state; a test fills the lists, steps the engine
 * once and then calls TryToInteract directly, with no Interacter.
 */
#include "interaction/objects/game_object_restorer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/interacter.h"
#include "interaction/objects/starting_state.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

using namespace platform;
using InteractSystem::Objects::GameObjectRestorer;
using State = InteractSystem::Objects::InteractableObject::State;

namespace {

class GameObjectRestorerTest : public testing_support::EngineTest {
  protected:
    SceneObject* Crate(const std::string& name, const Vec3& at) {
        SceneObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(at);
        // Gravity is off so that a crate stays exactly where the test or the restorer put it.
        o->AddComponent<RigidBody>()->useGravity = false;
        return o;
    }
    SceneObject* Point(const Vec3& at) {
        SceneObject* o = engine.CreateObject("Point");
        o->GetTransform().SetPosition(at);
        return o;
    }
    GameObjectRestorer* Restorer(State start = State::Unused) {
        auto* r = engine.CreateObject("Restorer")->AddComponent<GameObjectRestorer>();
        // Set before the first engine step, so the restorer already starts up in this state.
        testing_support::SetStartingState(*r, start);
        return r;
    }
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }
};

TEST_F(GameObjectRestorerTest, PutsEachObjectOnItsPointStoppedAndIgnoresSparePoints) {
    SceneObject* a = Crate("A", {5, 5, 5});
    SceneObject* b = Crate("B", {6, 6, 6});
    // A moving crate is needed here: without it the check for zero velocity would pass even if the
    // restorer left the body alone.
    a->GetComponent<RigidBody>()->SetVelocity({1, 2, 3});
    GameObjectRestorer* r = Restorer();
    r->_objectsToRestore = {a, b};
    // The third point has no object at index 2 and is ignored without a warning.
    r->_objectLocationPoints = {Point({0, 1, 0}), Point({2, 1, 0}), Point({9, 9, 9})};
    engine.Step();

    r->TryToInteract(nullptr);
    EXPECT_TRUE(Near(a->GetTransform().Position(), {0, 1, 0}));
    EXPECT_TRUE(Near(b->GetTransform().Position(), {2, 1, 0}));
    EXPECT_TRUE(Near(a->GetComponent<RigidBody>()->Velocity(), Vec3::Zero()));
    EXPECT_TRUE(Warnings().empty());
}

struct OrderCase {
    const char* name;
    State start;
    std::vector<std::string> events;
};

class GameObjectRestorerOrder : public GameObjectRestorerTest,
                                public ::testing::WithParamInterface<OrderCase> {};

// Listeners see where the crate is when each event comes: only the last one sees it back.
TEST_P(GameObjectRestorerOrder, EventsAroundTheRestoreEndInUsed) {
    SceneObject* crate = Crate("Crate", {5, 0, 0});
    GameObjectRestorer* r = Restorer(GetParam().start);
    r->_objectsToRestore = {crate};
    r->_objectLocationPoints = {Point({0, 0, 0})};
    // Listeners are added after this step, so events raised during start-up stay out of the list.
    // The later "success away" also shows that starting up did not move the crate.
    engine.Step();
    std::vector<std::string> seen;
    auto record = [&](const std::string& what) {
        // The text is captured by value because the parameter is gone once record returns; the
        // list is captured by reference so that all three listeners fill the same one.
        return [&seen, what, crate] {
            const bool home = Near(crate->GetTransform().Position(), Vec3::Zero());
            seen.push_back(what + (home ? " home" : " away"));
        };
    };
    r->OnInteractionSuccess.AddListener(nullptr, record("success"));
    r->OnUsedInteraction.AddListener(nullptr, record("used"));
    r->OnUnusedInteraction.AddListener(nullptr, record("unused"));

    r->TryToInteract(nullptr);
    EXPECT_EQ(seen, GetParam().events);
    EXPECT_EQ(r->CurrentState(), State::Used);
}

// The second event is named after the state the attempt found: "unused" from Unused, "used" from
// Used. The crate is moved after it, then "unused" is raised and the state becomes Used, whichever
// state it began in.
INSTANTIATE_TEST_SUITE_P(
    States, GameObjectRestorerOrder,
    ::testing::Values(
        OrderCase{"FromUnused", State::Unused, {"success away", "unused away", "unused home"}},
        OrderCase{"FromUsed", State::Used, {"success away", "used away", "unused home"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(GameObjectRestorerTest, EmptyListsStillRaiseTheEventsAndEndUsed) {
    GameObjectRestorer* r = Restorer();
    engine.Step();
    testing_support::EventWatch watch;
    watch.Watch(r->OnInteractionSuccess, "success");
    watch.Watch(r->OnUnusedInteraction, "unused");
    r->TryToInteract(nullptr);
    // The second "unused" is the one that follows the restore, so it comes even when there was
    // nothing to move.
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "unused", "unused"}));
    EXPECT_EQ(r->CurrentState(), State::Used);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(GameObjectRestorerTest, ShortAndEmptyEntriesAreSkippedWithOneWarning) {
    SceneObject* a = Crate("A", {5, 0, 0});
    SceneObject* gone = Crate("Gone", {6, 0, 0});
    SceneObject* c = Crate("C", {7, 0, 0});
    SceneObject* d = Crate("D", {8, 0, 0});
    GameObjectRestorer* r = Restorer();
    // A destroyed entry does not shift the pairs: C at index 2 still gets the point {2, 0, 0}, not
    // the one at {1, 0, 0}. D at index 3 has no point and stays at {8, 0, 0}.
    r->_objectsToRestore = {a, gone, c, d};
    r->_objectLocationPoints = {Point({0, 0, 0}), Point({1, 0, 0}), Point({2, 0, 0})};
    engine.Destroy(gone);
    engine.Step();

    r->TryToInteract(nullptr);
    // The repeat shows that the warning is not given again: two bad entries over two attempts
    // still make one warning.
    r->TryToInteract(nullptr);
    EXPECT_TRUE(Near(a->GetTransform().Position(), {0, 0, 0}));
    EXPECT_TRUE(Near(c->GetTransform().Position(), {2, 0, 0}));
    EXPECT_TRUE(Near(d->GetTransform().Position(), {8, 0, 0})) << "no point for it";
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
