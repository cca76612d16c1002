/*
 * Checks what the lookups by tag, name, type and path return, and in which order. One
 * parameterised test puts the same target into four states and tries each kind of lookup on it;
 * the others cover equal names, the walk through children and parents, and objects still under
 * construction. The results differ by kind: tag and name skip inactive objects, a path finds them,
 * and lists of components include them unless told not to. A destroyed object is found by none of
 * these.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recorder.h"

using namespace platform;
using testing_support::HookLog;
using testing_support::Recorder;

class EngineLookups : public testing_support::RecorderTest {
  protected:
};

// The values index the array in StateName, so both must keep the same order.
enum class State { Active, SelfInactive, ParentInactive, Destroyed };

class EngineLookupByState : public EngineLookups, public ::testing::WithParamInterface<State> {
  protected:
    /// An object "Target" tagged "Player" below "Holder", in the state of the case.
    SceneObject* MakeTarget() {
        SceneObject* holder = engine.CreateObject("Holder");
        SceneObject* target = engine.CreateObject("Target", holder);
        target->SetTag("Player");
        target->AddComponent<Recorder>(log, "T");
        switch (GetParam()) {
            case State::Active:
                break;
            case State::SelfInactive:
                target->SetActive(false);
                break;
            case State::ParentInactive:
                holder->SetActive(false);
                break;
            case State::Destroyed:
                // The object stays in memory until the end of a frame, and the test runs none; it
                // only compares the returned pointer.
                engine.Destroy(target);
                break;
        }
        return target;
    }
};

TEST_P(EngineLookupByState, ByTagAndNameSeeActiveObjectsOnlyByTypeWithInactiveToo) {
    SceneObject* target = MakeTarget();
    // The two differ for the inactive states: there the tag and name lookups give null, while
    // FindAllComponents gives 1 by default and 0 with false.
    const bool active = GetParam() == State::Active;
    const bool live = GetParam() != State::Destroyed;
    EXPECT_EQ(engine.FindWithTag("Player"), active ? target : nullptr);
    EXPECT_EQ(engine.FindAllWithTag("Player").size(), active ? 1u : 0u);
    EXPECT_EQ(engine.FindByName("Target"), active ? target : nullptr);
    EXPECT_EQ(engine.FindComponent<Recorder>() != nullptr, active);
    EXPECT_EQ(engine.FindAllComponents<Recorder>().size(), live ? 1u : 0u);
    EXPECT_EQ(engine.FindAllComponents<Recorder>(false).size(), active ? 1u : 0u);
    EXPECT_EQ(engine.FindByPath("Holder/Target"), live ? target : nullptr);
}

std::string StateName(const ::testing::TestParamInfo<State>& param) {
    const char* names[] = {"Active", "SelfInactive", "ParentInactive", "Destroyed"};
    return names[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(States, EngineLookupByState,
                         ::testing::Values(State::Active, State::SelfInactive,
                                           State::ParentInactive, State::Destroyed),
                         StateName);

TEST_F(EngineLookups, FirstMatchIsTheEarliestCreatedActiveOne) {
    SceneObject* first = engine.CreateObject("Twin");
    SceneObject* second = engine.CreateObject("Twin");
    first->SetTag("Enemy");
    second->SetTag("Enemy");
    EXPECT_EQ(engine.FindByName("Twin"), first);
    EXPECT_EQ(engine.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{first, second}));
    // Inactive objects drop out, so the younger twin becomes the first match.
    first->SetActive(false);
    EXPECT_EQ(engine.FindByName("Twin"), second);
    EXPECT_EQ(engine.FindWithTag("Enemy"), second);
}

TEST_F(EngineLookups, ComponentsInChildrenObjectFirstThenChildrenDepthFirst) {
    // Root
    //   A
    //     A1
    //   B (inactive)
    //     B1
    //   C
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* a = engine.CreateObject("A", root);
    SceneObject* b = engine.CreateObject("B", root);
    SceneObject* c = engine.CreateObject("C", root);
    SceneObject* a1 = engine.CreateObject("A1", a);
    SceneObject* b1 = engine.CreateObject("B1", b);
    // Components are added bottom-up, so creation order differs from the expected order.
    for (SceneObject* o : {c, b1, a1, b, a, root})
        o->AddComponent<Recorder>(log, o->Name());
    // Added last, yet expected right after Root, because the search lists all components of one
    // object before it goes down.
    root->AddComponent<Recorder>(log, "Root2");
    b->SetActive(false);

    auto labels = [](const std::vector<Recorder*>& rs) {
        std::vector<std::string> out;
        for (Recorder* r : rs)
            out.push_back(r->Label());
        return out;
    };
    EXPECT_EQ(labels(root->GetComponentsInChildren<Recorder>(true)),
              (std::vector<std::string>{"Root", "Root2", "A", "A1", "B", "B1", "C"}));
    // B1 is active itself but lies below the inactive B, so both are left out.
    EXPECT_EQ(labels(root->GetComponentsInChildren<Recorder>(false)),
              (std::vector<std::string>{"Root", "Root2", "A", "A1", "C"}));
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(false), nullptr);
    // The search upward starts at the object itself, so A1 wins over A.
    EXPECT_EQ(a1->GetComponentInParent<Recorder>()->Label(), "A1");
    EXPECT_EQ(root->FindChild("B"), b) << "children by name, inactive too";
    EXPECT_EQ(root->FindChild("A1"), nullptr) << "direct children only";
}

TEST_F(EngineLookups, ObjectsUnderConstructionAreNotFoundYet) {
    // Starts as true, so the check below passes only if the lookup ran and found nothing.
    bool foundInside = true;
    {
        // Ends with the inner block; from then on the object can be found.
        Engine::ConstructionScope scope(engine);
        engine.CreateObject("New")->SetTag("Player");
        foundInside = engine.FindWithTag("Player") != nullptr;
    }
    EXPECT_FALSE(foundInside);
    EXPECT_NE(engine.FindWithTag("Player"), nullptr);
}
