/*
 * Checks the event that scene data and code can both listen to: who hears a raise, in which order,
 * and what happens when listeners or their owners go away. The fixture's two helpers make
 * listeners that append a label to calls, so the order of the labels is the order of the calls.
 * Owners are Recorder components on engine objects, and destroying such an object silences its
 * listeners.
 */
#include "platform/designer_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/health.h"
#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;
using testing_support::Recorder;
using Calls = std::vector<std::string>;

class DesignerEvents : public testing_support::RecorderTest {
  protected:
    DesignerEvent ev;
    Calls calls;

    /// A wired listener on `target`, as scene data sets one up.
    void Wire(Component* target, const std::string& label) {
        ev.AddWired(
            {Ref<Lifetime>(target), [this, label](Lifetime&) { calls.push_back(label); }, label});
    }
    // A null owner gives a listener that is tied to no object's life and stays until it is
    // removed.
    Connection Listen(const Lifetime* owner, const std::string& label) {
        return ev.AddListener(owner, [this, label] { calls.push_back(label); });
    }
};

TEST_F(DesignerEvents, WiredListenersFirstThenCodeListenersInTheirOrder) {
    Recorder* a = AddRecorded(engine, log, "A");
    Listen(a, "code1");
    Wire(a, "wired1");
    Listen(nullptr, "code2");
    Wire(a, "wired2");
    ev.Raise();
    // Adding order counts only within each kind: code1 was added first but runs third.
    EXPECT_EQ(calls, (Calls{"wired1", "wired2", "code1", "code2"}));
    ev.Raise();
    EXPECT_EQ(calls.size(), 8u) << "listeners stay for later raises";
}

TEST_F(DesignerEvents, RaisingWithNoListenersDoesNothing) {
    ev.Raise();
    EXPECT_TRUE(engine.GetLog().Entries().empty());
}

TEST_F(DesignerEvents, ListenerGoesWithItsOwnerObject) {
    Recorder* owner = AddRecorded(engine, log, "Owner");
    Recorder* other = AddRecorded(engine, log, "Other");
    Listen(owner, "code-owner");
    Wire(owner, "wired-owner");
    Listen(other, "code-other");
    engine.Destroy(&owner->Object());
    ev.Raise();
    EXPECT_EQ(calls, (Calls{"code-other"})) << "not even before the object is freed";
    // The step frees the destroyed object, and the raise after it must still skip its listeners.
    engine.Step();
    ev.Raise();
    EXPECT_EQ(calls, (Calls{"code-other", "code-other"}));
    EXPECT_EQ(ev.CodeListenerCount(), 1u);
}

TEST_F(DesignerEvents, ListenerThatDestroysDuringARaise) {
    // The first listener destroys the event's own object and the owner of the third one;
    // the second and fourth still hear this raise, the third never does.
    Recorder* source = AddRecorded(engine, log, "Source");
    Recorder* doomed = AddRecorded(engine, log, "Doomed");
    Recorder* bystander = AddRecorded(engine, log, "Bystander");
    ev.AddListener(source, [&] {
        calls.push_back("destroyer");
        engine.Destroy(&source->Object());
        engine.Destroy(&doomed->Object());
    });
    // Has no owner, so the two Destroy calls above cannot silence it.
    Listen(nullptr, "second");
    Listen(doomed, "doomed");
    Listen(bystander, "fourth");
    ev.Raise();
    EXPECT_EQ(calls, (Calls{"destroyer", "second", "fourth"}));
}

TEST_F(DesignerEvents, ListenerThatDisconnectsOrConnectsDuringARaise) {
    // Declared before the listener because its lambda captures both by reference; they get their
    // values when AddListener and Listen return, which is before the raise.
    Connection self, later;
    self = ev.AddListener(nullptr, [&] {
        calls.push_back("self");
        ev.RemoveListener(self);
        ev.RemoveListener(later);
        Listen(nullptr, "added");
    });
    Listen(nullptr, "kept");
    later = Listen(nullptr, "later");
    ev.Raise();
    EXPECT_EQ(calls, (Calls{"self", "kept"})) << "one added during a raise waits for the next";
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (Calls{"kept", "added"}));
}

TEST_F(DesignerEvents, RaisedEventIsTracedWithObjectPathTypeAndName) {
    engine.GetLog().SetTracing(true);
    SceneObject* root = engine.CreateObject("Level");
    SceneObject* player = engine.CreateObject("Player", root);
    Health* health = player->AddComponent<Health>();
    // The damage is enough to kill, which raises OnDead; the trace names it by object path,
    // component type and event.
    health->ApplyDamage(1000, {});
    EXPECT_TRUE(engine.GetLog().Contains(LogLevel::Trace, "event Level/Player Health.OnDead"));
}
