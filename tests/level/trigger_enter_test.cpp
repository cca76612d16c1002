/*
 * Sends moving bodies through a trigger box and checks that TriggerEnter raises OnPlayerTrigger
 * for the player's entries. Runner places a sphere at x = -3, and RunThrough drives it to about x
 * = 3 and back, which makes two entries a call. The last test connects the event to a
 * SceneController, so a scene is replaced from within a contact.
 */
#include <gtest/gtest.h>

#include "level/scene_controller.h"
#include "level/trigger_enter.h"
#include "support/physics_fixture.h"

using namespace platform;
using testing_support::EventWatch;

class TriggerEnterTest : public testing_support::PhysicsTest {
  protected:
    /// A body that starts beside the zone at the origin, in its own lane.
    RigidBody* Runner(const std::string& name, const std::string& tag, float lane) {
        // Lanes 0.5 and -0.5 both cross the box, which reaches from -1 to 1 in z. They lie 1
        // apart, more than two radii of 0.25, so the spheres do not touch.
        SceneObject* o = Place(name, {-3, 0, lane});
        o->SetTag(tag);
        AddSphere(o, 0.25f);
        return AddBody(o, false);
    }
    /// Through the zone and back again.
    void RunThrough(RigidBody* body) {
        for (float speed : {6.0f, -6.0f}) {
            body->SetVelocity({speed, 0, 0});
            engine.RunFor(1.0);
        }
    }
};

TEST_F(TriggerEnterTest, RaisesAtEveryEntryOfThePlayerOnly) {
    SceneObject* zone = Place("Zone", {0, 0, 0});
    AddBox(zone, {1, 2, 2}, true);
    auto* trigger = zone->AddComponent<TriggerEnter>();
    EventWatch watch;
    watch.Watch(trigger->OnPlayerTrigger, "entered");

    // Takes the same path as the player, so the tag is what keeps the count at 0.
    RunThrough(Runner("Crate", "Untagged", 0.5f));
    EXPECT_EQ(watch.Count("entered"), 0);

    RigidBody* player = Runner("Hero", "Player", -0.5f);
    RunThrough(player);
    EXPECT_EQ(watch.Count("entered"), 2) << "in and out, then back in and out";
    RunThrough(player);
    EXPECT_EQ(watch.Count("entered"), 4);
}

TEST_F(TriggerEnterTest, ZoneThatChangesSceneLoadsItWhileThePlayerIsStillInside) {
    int nextBuilt = 0;
    AddScene("Level", [this](Engine& e) {
        SceneObject* zone = e.CreateObject("Exit");
        zone->GetTransform().SetPosition({0, 0, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->size = Vec3{1, 2, 2};
        box->isTrigger = true;
        auto* trigger = zone->AddComponent<TriggerEnter>();
        auto* controller = zone->AddComponent<SceneController>();
        trigger->OnPlayerTrigger.AddListener(controller,
                                             [controller] { controller->ChangeScene("Next"); });
        Runner("Hero", "Player", 0)->SetVelocity({6, 0, 0});
    });
    AddScene("Next", [&](Engine&) { ++nextBuilt; });
    Load("Level");
    // The sphere touches the box after about 0.375 s, when its centre is at x = -0.75, and would
    // need another 0.25 s to leave. The change, due a frame later, thus removes both colliders
    // while they overlap.
    engine.RunFor(1.0);
    EXPECT_EQ(engine.ActiveScene().name, "Next");
    // A single build shows that the contact did not ask for the scene again.
    EXPECT_EQ(nextBuilt, 1);
    EXPECT_EQ(world->GetStats().colliders, 0u);
    EXPECT_TRUE(Errors().empty());
}
