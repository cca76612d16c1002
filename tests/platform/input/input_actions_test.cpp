/*
 * Follows named actions, declared in a JSON asset, from raw key, pointer and touch input to the
 * notifications a receiver gets. A test enables actions, feeds the input object and steps the
 * engine; the notifications are sent during the step. Receivers append to one list that is drained
 * afterwards, so both the phases and their order are compared. Further tests cover several assets
 * built from one text, receivers that destroy or disable actions in the middle of a send, and the
 * translation of control paths into controls.
 */
#include "platform/input/input_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/action_set.h"
#include "platform/input/input.h"

using namespace platform;

namespace {

// The tests depend on the order and number of entries. Jump's binding has index 4 and is the only
// one in group "Keys". Use has four bindings: E, the left button, F, and the pointer press, which
// stands for the left button again plus the primary touch. That makes four distinct controls.
constexpr const char* kAsset = R"({
  "name": "Controls",
  "maps": [{
    "name": "Play", "id": "m1",
    "actions": [
      {"name": "Use", "type": "Button", "id": "a1", "initialStateCheck": true},
      {"name": "Jump", "type": "Button", "id": "a2", "initialStateCheck": false},
      {"name": "Aim", "type": "Value", "id": "a3", "expectedControlType": "Vector2",
       "initialStateCheck": true},
      {"name": "Tap2", "type": "Button", "id": "a4", "initialStateCheck": true}
    ],
    "bindings": [
      {"path": "<Keyboard>/e", "action": "Use", "id": "b1"},
      {"path": "<Mouse>/leftButton", "action": "Use", "id": "b2"},
      {"path": "<Keyboard>/f", "action": "Use", "id": "b3"},
      {"path": "<Pointer>/press", "action": "Use", "id": "b4"},
      {"path": "<Keyboard>/space", "action": "Jump", "groups": "Keys", "id": "b5"},
      {"path": "<Mouse>/position", "action": "Aim", "id": "b6"},
      {"path": "<Touchscreen>/touch1/tap", "action": "Tap2", "id": "b7"}
    ]
  }],
  "controlSchemes": [
    {"name": "Keys", "bindingGroup": "Keys",
     "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
    {"name": "Touch", "bindingGroup": "Touch", "devices": [{"devicePath": "<Touchscreen>"}]}
  ]
})";

/// An engine with the layer installed and one asset whose notifications are written to `heard`
/// as "<action> <phase>".
class InputActionsTest : public ::testing::Test {
  protected:
    Engine engine;
    // Members are initialised in the order written, so the engine exists before the layer is
    // installed on it. Destruction runs backwards, so the asset goes before the engine.
    InputActions& layer = InstallInputActions(engine);
    Input& input = *engine.Extension<Input>();
    std::unique_ptr<ActionSet> asset = ActionSet::FromJson(kAsset);
    std::vector<std::string> heard;

    // Passing true makes an unknown name throw instead of returning null, so the dereference is
    // valid. The asset itself must still exist.
    InputAction& Action(const std::string& name) { return *asset->FindAction(name, true); }
    // Connects one receiver to all three signals without enabling the action. The lines carry no
    // asset name, so actions of the same name from different assets write identical lines.
    void Listen(InputAction& a) {
        for (auto* signal : {&a.Started(), &a.Performed(), &a.Canceled()})
            signal->Connect(nullptr, [this](const ActionNotice& c) {
                heard.push_back(c.action->Name() + " " + ActionPhaseName(c.phase));
            });
    }
    // Leaves an empty list behind, so the next call returns just the newer notifications.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

// An asset finds an action by bare name, by "map/action" or by id. A map's own lookup does not
// take the "map/action" form, so "Play/Use" throws there although the asset accepts that form.
TEST_F(InputActionsTest, BuildsMapsActionsBindingsAndSchemesAndFindsThemByName) {
    ASSERT_EQ(asset->ActionMaps().size(), 1u);
    ActionMap* map = asset->FindActionMap("Play", true);
    EXPECT_EQ(map, asset->FindActionMap("m1"));
    EXPECT_EQ(map->Actions().size(), 4u);
    EXPECT_EQ(asset->FindAction("Play/Jump"), &Action("Jump"));
    EXPECT_EQ(asset->FindAction("a3"), &Action("Aim"));
    EXPECT_EQ(Action("Aim").Type(), ActionType::Value);
    EXPECT_EQ(Action("Use").Bindings().size(), 4u);
    // The left button is named twice; it is one control.
    EXPECT_EQ(Action("Use").Controls().size(), 4u);
    EXPECT_EQ(asset->Bindings().size(), 7u);
    // The index is the scheme's position in the asset, with -1 for an unknown name.
    EXPECT_EQ(asset->FindControlSchemeIndex("Touch"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("XR"), -1);
    EXPECT_EQ(asset->ControlSchemes()[0].devices[0].devicePath, "<Keyboard>");
    InputAction* found = nullptr;
    // Only `groups` is filled in, so the other fields do not restrict the match. The result is an
    // index into the asset's whole binding list, and `found` receives the action that the binding
    // belongs to.
    ActionBinding mask;
    mask.groups = "Keys";
    EXPECT_EQ(asset->FindBinding(mask, found), 4);
    EXPECT_EQ(found, &Action("Jump"));
    EXPECT_TRUE(asset->Contains(&Action("Tap2")));

    EXPECT_EQ(asset->FindAction("Nope"), nullptr);
    EXPECT_THROW(asset->FindAction("Nope", true), ActionNotFound);
    EXPECT_THROW(asset->FindActionMap("Menu", true), ActionNotFound);
    EXPECT_THROW(map->FindAction("Play/Use", true), ActionNotFound);
}

// Covers three kinds of fault: text that is not JSON, an unknown value for a field, and an object
// where a list belongs. For the unknown type, the message must give the path to the field.
TEST_F(InputActionsTest, BadAssetTextIsRejectedWithWhereItWentWrong) {
    EXPECT_THROW(ActionSet::FromJson("{"), ActionSetError);
    try {
        ActionSet::FromJson(R"({"maps": [{"actions": [{"name": "A", "type": "Knob"}]}]})");
        FAIL();
    } catch (const ActionSetError& e) {
        EXPECT_NE(std::string(e.what()).find("maps[0].actions[0].type"), std::string::npos);
    }
    EXPECT_THROW(ActionSet::FromJson(R"({"maps": {}})"), ActionSetError);
}

// The button is reached through both "<Mouse>/leftButton" and "<Pointer>/press"; evaluating each
// binding separately would send two starts. The second step shows that a button merely held sends
// nothing more.
TEST_F(InputActionsTest, OneClickIsOneStartAlthoughTwoBindingsNameTheButton) {
    Listen(Action("Use"));
    Action("Use").Enable();
    input.Press(Key::Mouse0);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use started", "Use performed"}));
    engine.Step();
    EXPECT_TRUE(Take().empty());
    input.Release(Key::Mouse0);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use canceled"}));
}

// What counts is whether any control of the action is down. E down, F down and E up leave F held,
// so three steps give a single start and no cancel; only releasing F ends the press.
TEST_F(InputActionsTest, StartsAtTheFirstControlDownAndCancelsAtTheLastUp) {
    Listen(Action("Use"));
    Action("Use").Enable();
    input.Press(Key::E);
    engine.Step();
    input.Press(Key::F);
    engine.Step();
    input.Release(Key::E);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use started", "Use performed"}));
    EXPECT_EQ(Action("Use").Phase(), ActionPhase::Performed);
    input.Release(Key::F);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use canceled"}));
    // Down and up within one frame is a whole press.
    input.Press(Key::E);
    input.Release(Key::E);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use started", "Use performed", "Use canceled"}));
}

// Finger 0 stays down throughout, so "Use" is canceled only at the very end. Whether finger 1 taps
// is known only when it lifts, so its landing sends nothing, the step after its release sends
// started and performed together, and the step after that cancels.
TEST_F(InputActionsTest, ThePrimaryTouchPressesThePointerAndASecondFingerTapPulsesOneFrame) {
    Listen(Action("Use"));
    Listen(Action("Tap2"));
    asset->Enable();
    input.BeginTouch(0, {10, 10});
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use started", "Use performed"}));
    input.BeginTouch(1, {300, 200});
    engine.Step();
    input.EndTouch(1);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Tap2 started", "Tap2 performed"}));
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Tap2 canceled"}));
    // A slow second finger is no tap.
    input.BeginTouch(1, {300, 200});
    engine.RunFor(0.3);
    input.EndTouch(1);
    engine.Step();
    EXPECT_TRUE(Take().empty());
    input.EndTouch(0);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use canceled"}));
}

// Both keys are already down when the map is enabled, so the asset's "initialStateCheck" decides:
// true lets "Use" start on the next step, while false makes "Jump" wait until Space has been
// released and pressed again.
TEST_F(InputActionsTest, OnlyEnabledActionsAreHeardAndTheInitialStateCheckDecidesAHeldKey) {
    Listen(Action("Use"));
    Listen(Action("Jump"));
    input.Press(Key::E);
    input.Press(Key::Space);
    engine.Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(asset->FindActionMap("Play")->Enabled());
    asset->FindActionMap("Play")->Enable();
    EXPECT_TRUE(asset->FindActionMap("Play")->Enabled());
    engine.Step();
    // "Use" checks the state it finds; "Jump" waits for a new press.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Use started", "Use performed"}));
    input.Release(Key::Space);
    engine.Step();
    input.Press(Key::Space);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump started", "Jump performed"}));
    // Disabling an action in the middle of a press sends no "canceled", and the later release of
    // the key goes unheard too.
    Action("Jump").Disable();
    input.Release(Key::Space);
    engine.Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Action("Jump").Phase(), ActionPhase::Disabled);
    asset->Disable();
    EXPECT_EQ(layer.EnabledCount(), 0u);
}

// A value action performs when its value changes. {5, 6} starts and performs, the second step
// finds the same value and sends nothing, and {7, 8} performs again without a new start.
TEST_F(InputActionsTest, AValueActionFollowsTheMouse) {
    Listen(Action("Aim"));
    Action("Aim").Enable();
    std::vector<Vec2> values;
    Action("Aim").Performed().Connect(
        nullptr, [&](const ActionNotice& c) { values.push_back(c.ReadVector2()); });
    input.MovePointer({5, 6});
    engine.Step();
    engine.Step();
    input.MovePointer({7, 8});
    input.BeginTouch(0, {100, 100});  // a finger moves the pointer, not the mouse
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Aim started", "Aim performed", "Aim performed"}));
    EXPECT_EQ(values, (std::vector<Vec2>{{5, 6}, {7, 8}}));
}

// `other` is enabled while Space is held, and Jump has no initial state check, so only the first
// asset's action cancels on release. The new press reaches both, and each sends its started and
// performed together before the next action's turn.
TEST_F(InputActionsTest, AssetsBuiltFromOneTextShareNothing) {
    std::unique_ptr<ActionSet> other = ActionSet::FromJson(kAsset);
    Listen(Action("Jump"));
    Listen(*other->FindAction("Jump"));
    Action("Jump").Enable();
    EXPECT_FALSE(other->FindAction("Jump")->Enabled());
    input.Press(Key::Space);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump started", "Jump performed"}));
    other->FindAction("Jump")->Enable();
    input.Release(Key::Space);
    engine.Step();
    input.Press(Key::Space);
    engine.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump canceled", "Jump started", "Jump performed",
                                                "Jump started", "Jump performed"}));
}

// All three Jump actions are due in the same step. The test relies on `first`, enabled before the
// others, being served first; its receivers then remove the other two before their turn.
TEST_F(InputActionsTest, AReceiverThatDestroysOrDisablesActionsStopsWhatTheyStillHadToSend) {
    std::unique_ptr<ActionSet> second = ActionSet::FromJson(kAsset);
    std::unique_ptr<ActionSet> third = ActionSet::FromJson(kAsset);
    std::unique_ptr<ActionSet> late;
    InputAction& first = Action("Jump");
    first.Enable();
    second->FindAction("Jump")->Enable();
    third->FindAction("Jump")->Enable();
    // Only the second and third assets write to the list, so any line in it is a notification that
    // was sent although its action had been destroyed or disabled.
    Listen(*second->FindAction("Jump"));
    Listen(*third->FindAction("Jump"));
    int lateHeard = 0;
    first.Started().Connect(nullptr, [&](const ActionNotice&) {
        second.reset();  // its action's started and performed are pending
        third->FindAction("Jump")->Disable();
        late = ActionSet::FromJson(kAsset);
        late->FindAction("Jump")->Enable();
        late->FindAction("Jump")->Started().Connect(nullptr,
                                                    [&](const ActionNotice&) { ++lateHeard; });
    });
    // And a receiver that destroys its own asset while its notification is being sent.
    first.Performed().Connect(nullptr, [&](const ActionNotice&) { asset.reset(); });
    // During the next step the fixture's asset is destroyed and `first` is left dangling, so the
    // checks afterwards use only the list, the counter and the layer.
    input.Press(Key::Space);
    engine.Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(lateHeard, 0);  // enabled mid-send: first evaluated at the next input step
    // The first and second assets are gone and the third's action is disabled, which leaves the
    // one enabled during the send.
    EXPECT_EQ(layer.EnabledCount(), 1u);
}

// No receiver is connected here, so the traces do not depend on anyone listening. They name the
// action as "map/action".
TEST_F(InputActionsTest, TracesEachNotificationSent) {
    engine.GetLog().SetTracing(true);
    Action("Use").Enable();
    input.Press(Key::E);
    engine.Step();
    input.Release(Key::E);
    engine.Step();
    EXPECT_EQ(engine.GetLog().Texts(LogLevel::Trace),
              (std::vector<std::string>{"input Play/Use started", "input Play/Use performed",
                                        "input Play/Use canceled"}));
}

// An empty `controls` means that the path selects nothing, which is not treated as an error.
struct PathCase {
    const char* path;
    std::vector<InputControl> controls;
};

class InputControlPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(InputControlPaths, SelectTheirControls) {
    EXPECT_EQ(ControlsOfPath(GetParam().path), GetParam().controls);
}

using K = InputControl::Kind;
// Device and key names match in either case, as "<keyboard>/E" and "<Keyboard>/g" show. Lists are
// compared in order, so "<Pointer>/press" must give the mouse button before the touch. Unsupported
// devices, unknown keys, a touch number such as 12 and malformed text all give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Paths, InputControlPaths,
    ::testing::Values(PathCase{"<Keyboard>/g", {{K::Key, static_cast<int>(Key::G)}}},
                      PathCase{"<keyboard>/E", {{K::Key, static_cast<int>(Key::E)}}},
                      PathCase{"<Keyboard>/7", {{K::Key, static_cast<int>(Key::Digit7)}}},
                      PathCase{"<Mouse>/leftButton", {{K::Key, static_cast<int>(Key::Mouse0)}}},
                      PathCase{"<Pointer>/press",
                               {{K::Key, static_cast<int>(Key::Mouse0)}, {K::PrimaryTouch, 0}}},
                      PathCase{"<Mouse>/position", {{K::MousePosition, 0}}},
                      PathCase{"<Touchscreen>/touch1/tap", {{K::TouchTap, 1}}},
                      PathCase{"<Touchscreen>/touch0/press", {{K::PrimaryTouch, 0}}},
                      PathCase{"<Touchscreen>/touch12/tap", {}},
                      PathCase{"<Gamepad>/buttonSouth", {}}, PathCase{"<Keyboard>/enter", {}},
                      PathCase{"nonsense", {}}));

}  // namespace
