/*
 * Checks the wrapper around the game's input actions at two levels. The asset tests need no
 * engine: they compare the built-in map, bindings and control schemes with tables, count scheme
 * searches and feed in broken definitions. The fixture tests install the action layer in an
 * engine, tap keys and look at which receivers were called, covering enabling, registering,
 * replacing and removing callbacks, and the wrapper's destruction.
 */
#include "interaction/input/interacter_action_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_actions.h"

using namespace platform;
using InteractSystem::Input::InteracterActionMap;

namespace {

/// Writes each call as "<receiver>.<method> <phase>".
class Receiver : public InteracterActionMap::IPlayerActions {
  public:
    // The list is borrowed, not owned, so it must outlive the receiver. Several receivers may
    // share one list, which keeps their calls in order; the name tells them apart.
    Receiver(std::vector<std::string>& out, std::string name)
        : out_(&out), name_(std::move(name)) {}
    void OnInteract(const ActionNotice& c) override { Write("OnInteract", c); }
    void OnDrop(const ActionNotice& c) override { Write("OnDrop", c); }
    void OnMousePosition(const ActionNotice& c) override { Write("OnMousePosition", c); }
    void OnInteract1(const ActionNotice& c) override { Write("OnInteract1", c); }

  private:
    void Write(const char* method, const ActionNotice& c) {
        out_->push_back(name_ + "." + method + " " + ActionPhaseName(c.phase));
    }
    std::vector<std::string>* out_;
    std::string name_;
};

class InteracterActionMapTest : public ::testing::Test {
  protected:
    // Declaration order matters: layer and input are both obtained from engine while the fixture
    // is being constructed, so engine has to come first.
    Engine engine;
    InputActions& layer = InstallInputActions(engine);
    Input& input = *engine.Extension<Input>();
    std::vector<std::string> heard;

    // Press and release each get a step of their own, so the layer sees the key down and then up;
    // without the step between them the press could go unseen.
    void Tap(Key key) {
        input.Press(key);
        engine.Step();
        input.Release(key);
        engine.Step();
    }
};

TEST(InteracterActionMapAsset, HoldsExactlyTheGamesMapActionsBindingsAndSchemes) {
    InteracterActionMap map;
    const ActionSet& asset = map.asset();
    EXPECT_EQ(asset.Name(), "InteracterActionMap");
    ASSERT_EQ(asset.ActionMaps().size(), 1u);
    const ActionMap& player = map.Player();
    EXPECT_EQ(player.Name(), "Player");

    struct ActionRow {
        const char* name;
        ActionType type;
        const char* control;
        bool initialCheck;
    };
    // Rows are matched by position, so the order of actions counts too. Drop is the sole button
    // here without an initial state check.
    const std::vector<ActionRow> actions{{"Interact", ActionType::Button, "Button", true},
                                         {"Drop", ActionType::Button, "Button", false},
                                         {"MousePosition", ActionType::Value, "Vector2", true},
                                         {"Interact1", ActionType::Button, "Button", true}};
    ASSERT_EQ(player.Actions().size(), actions.size());
    // Collects the ids of the map, the actions and the bindings together, so a clash between
    // different kinds is found as well.
    std::set<std::string> ids{player.Id()};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const InputAction& a = *player.Actions()[i];
        EXPECT_EQ(a.Name(), actions[i].name);
        EXPECT_EQ(a.Type(), actions[i].type) << a.Name();
        EXPECT_EQ(a.ExpectedControlType(), actions[i].control) << a.Name();
        EXPECT_EQ(a.InitialStateCheck(), actions[i].initialCheck) << a.Name();
        EXPECT_EQ(a.Processors(), "");
        EXPECT_EQ(a.Interactions(), "");
        ids.insert(a.Id());
    }

    // Also compared by position: inserting or moving a binding in the asset means changing this
    // table in the same place.
    const std::vector<std::pair<std::string, std::string>> bindings{
        {"<Keyboard>/e", "Interact"},
        {"<Mouse>/leftButton", "Interact"},
        {"<Keyboard>/f", "Interact"},
        {"<Pointer>/press", "Interact"},
        {"<Keyboard>/g", "Drop"},
        {"<Mouse>/position", "MousePosition"},
        {"<Touchscreen>/touch1/tap", "Interact1"}};
    const std::vector<ActionBinding> all = map.bindings();
    ASSERT_EQ(all.size(), bindings.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].path, bindings[i].first);
        EXPECT_EQ(all[i].action, bindings[i].second);
        EXPECT_EQ(all[i].name, "");
        EXPECT_EQ(all[i].groups, "");
        EXPECT_EQ(all[i].interactions, "");
        EXPECT_EQ(all[i].processors, "");
        EXPECT_FALSE(all[i].isComposite);
        EXPECT_FALSE(all[i].isPartOfComposite);
        ids.insert(all[i].id);
    }
    // One map, four actions and seven bindings make 12; a set drops repeats, so a single shared id
    // would leave 11.
    EXPECT_EQ(ids.size(), 1u + 4u + 7u);  // every identifier its own
    // An empty id could still pass the count as one distinct value, so it is excluded separately.
    EXPECT_EQ(ids.count(""), 0u);

    const std::vector<std::pair<std::string, std::vector<std::string>>> schemes{
        {"Keyboard&Mouse", {"<Keyboard>", "<Mouse>"}},
        {"Gamepad", {"<Gamepad>"}},
        {"Touch", {"<Touchscreen>"}},
        {"Joystick", {"<Joystick>"}},
        {"XR", {"<XRController>"}}};
    ASSERT_EQ(map.controlSchemes().size(), schemes.size());
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const ControlScheme& s = map.controlSchemes()[i];
        EXPECT_EQ(s.name, schemes[i].first);
        EXPECT_EQ(s.bindingGroup, schemes[i].first);
        ASSERT_EQ(s.devices.size(), schemes[i].second.size()) << s.name;
        for (std::size_t d = 0; d < s.devices.size(); ++d) {
            EXPECT_EQ(s.devices[d].devicePath, schemes[i].second[d]);
            EXPECT_FALSE(s.devices[d].isOptional);
            EXPECT_FALSE(s.devices[d].isOR);
        }
    }
    // Addresses are compared, not names: the accessor must return the element of the scheme list
    // itself, not an equal copy.
    EXPECT_EQ(&map.TouchScheme(), &map.controlSchemes()[2]);
    EXPECT_EQ(&map.XRScheme(), &map.controlSchemes()[4]);
}

TEST(InteracterActionMapAsset, ASchemeIsSearchedForOnceAndItsIndexKept) {
    InteracterActionMap map;
    EXPECT_EQ(map.KeyboardMouseScheme().name, "Keyboard&Mouse");
    EXPECT_EQ(map.asset().ControlSchemeSearches(), 1);
    EXPECT_EQ(map.KeyboardMouseScheme().name, "Keyboard&Mouse");
    EXPECT_EQ(map.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(map.JoystickScheme().name, "Joystick");
    EXPECT_EQ(map.GamepadScheme().name, "Gamepad");
    // Three different schemes were asked for, so three searches; the second requests for the
    // keyboard and gamepad schemes add none.
    EXPECT_EQ(map.asset().ControlSchemeSearches(), 3);
}

TEST(InteracterActionMapAsset, AMissingMapOrActionFailsConstruction) {
    EXPECT_THROW(InteracterActionMap(R"({"maps": [{"name": "Menu"}]})"), ActionNotFound);
    // The map exists here but lacks MousePosition, so the failure comes from the action lookup,
    // while the case above fails on the map.
    EXPECT_THROW(InteracterActionMap(R"({"maps": [{"name": "Player", "actions": [
                     {"name": "Interact"}, {"name": "Drop"}, {"name": "Interact1"}]}]})"),
                 ActionNotFound);
    InteracterActionMap map;
    // A failed lookup gives null by default and throws only when the second argument is true.
    EXPECT_EQ(map.FindAction("Jump"), nullptr);
    EXPECT_THROW(map.FindAction("Jump", true), ActionNotFound);
    // A name may be qualified by its map, and the result is the same object that the accessor
    // returns.
    EXPECT_EQ(map.FindAction("Player/Drop"), &map.Player().Drop());
}

TEST_F(InteracterActionMapTest, ANewWrapperHasNothingEnabledAndTwoWrappersShareNothing) {
    InteracterActionMap first, second;
    EXPECT_FALSE(first.Player().enabled());
    for (InputAction* a : first.GetEnumerator())
        EXPECT_FALSE(a->Enabled()) << a->Name();
    int firstHeard = 0, secondHeard = 0;
    first.Player().Drop().Started().Connect(nullptr, [&](auto&) { ++firstHeard; });
    second.Player().Drop().Started().Connect(nullptr, [&](auto&) { ++secondHeard; });
    first.Player().Drop().Enable();
    EXPECT_FALSE(second.Player().Drop().Enabled());
    // One enabled action is enough for the whole map to report itself enabled.
    EXPECT_TRUE(first.Player().enabled());
    Tap(Key::G);
    EXPECT_EQ(firstHeard, 1);
    EXPECT_EQ(secondHeard, 0);
    second.Player().Drop().Enable();
    Tap(Key::G);
    // The second tap reaches both wrappers: the first has then heard two, the second only the one
    // made after its own action was enabled.
    EXPECT_EQ(firstHeard, 2);
    EXPECT_EQ(secondHeard, 1);
}

TEST_F(InteracterActionMapTest, AReceiverHearsAllThreePhasesOfEachAction) {
    InteracterActionMap map;
    Receiver r(heard, "r");
    map.Player().AddCallbacks(&r);
    map.Player().Enable();
    Tap(Key::E);
    Tap(Key::G);
    // The whole log is compared, so this also proves that the two keys reach no other action
    // although the entire map is enabled.
    EXPECT_EQ(heard, (std::vector<std::string>{"r.OnInteract started", "r.OnInteract performed",
                                               "r.OnInteract canceled", "r.OnDrop started",
                                               "r.OnDrop performed", "r.OnDrop canceled"}));
}

TEST_F(InteracterActionMapTest, CallbacksAreAddedOnceRemovedOnlyWhenRegisteredAndReplacedBySet) {
    InteracterActionMap map;
    InteracterActionMap::PlayerActions player = map.Player();
    Receiver a(heard, "a"), b(heard, "b");
    player.AddCallbacks(&a);
    player.AddCallbacks(&a);
    player.AddCallbacks(nullptr);
    // Adding the same receiver twice and then null must still leave one listener, or each press
    // would be reported twice.
    EXPECT_EQ(player.Interact().Started().ListenerCount(), 1u);
    // b was not registered yet, so removing it must leave a's connections alone.
    player.RemoveCallbacks(&b);
    EXPECT_EQ(player.Drop().Canceled().ListenerCount(), 1u);
    player.AddCallbacks(&b);
    map.Player().Interact().Enable();  // another PlayerActions value, the same wrapper
    Tap(Key::F);
    // Two receivers hear three phases each from one tap, six in all. They registered through one
    // PlayerActions value and the action was enabled through another, so the state lives in the
    // wrapper.
    EXPECT_EQ(heard.size(), 6u);

    heard.clear();
    // Set replaces the whole list: a is disconnected and b stays connected once, hence three
    // notices instead of six.
    player.SetCallbacks(&b);
    Tap(Key::F);
    EXPECT_EQ(heard, (std::vector<std::string>{"b.OnInteract started", "b.OnInteract performed",
                                               "b.OnInteract canceled"}));
    // Setting null only clears. The loop then checks three signals on each of the four actions,
    // since one forgotten signal would keep calling a removed receiver.
    player.SetCallbacks(nullptr);
    for (InputAction* action : map.GetEnumerator())
        for (auto* signal : {&action->Started(), &action->Performed(), &action->Canceled()})
            EXPECT_EQ(signal->ListenerCount(), 0u) << action->Name();
    player.AddCallbacks(&a);  // the list was emptied: a registers again
    EXPECT_EQ(player.Interact1().Performed().ListenerCount(), 1u);
}

TEST_F(InteracterActionMapTest, DestroyingTheWrapperDisablesItsActions) {
    auto map = std::make_unique<InteracterActionMap>();
    Receiver r(heard, "r");
    map->Player().AddCallbacks(&r);
    map->Enable();
    // The layer counts single actions, so enabling the wrapper's one map adds four.
    EXPECT_EQ(layer.EnabledCount(), 4u);
    // The receiver is still registered at this point, so destruction alone has to stop the calls;
    // no prior Disable or RemoveCallbacks is made.
    map.reset();
    EXPECT_EQ(layer.EnabledCount(), 0u);
    Tap(Key::E);
    EXPECT_TRUE(heard.empty());

    InteracterActionMap disposed;
    disposed.Dispose();
    // After Dispose an action accessor throws instead of returning a dead reference. The
    // destructor still runs at the end of the test, so it has to cope with a wrapper that is
    // already disposed.
    EXPECT_THROW(disposed.Player().Drop(), std::logic_error);
}

}  // namespace
