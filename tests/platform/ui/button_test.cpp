/*
 * Puts a button below a canvas, switches off one condition at a time and checks that a click is
 * refused. Both the return value of Click and the number of listener calls are compared, so a
 * click that reports failure but still raises the event is caught.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/engine_fixture.h"

using namespace platform;
using testing_support::EngineTest;

struct ClickCase {
    const char* name;
    bool interactable;
    bool objectActive;
    bool parentActive;
    bool enabled;
    bool getsThrough;
};
// Lets a failing case be printed by its name.
std::ostream& operator<<(std::ostream& out, const ClickCase& c) {
    return out << c.name;
}

class ButtonClick : public EngineTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClick, RaisesOnlyWhenInteractableEnabledAndActive) {
    const ClickCase c = GetParam();
    SceneObject* canvas = engine.CreateObject("Canvas");
    SceneObject* o = engine.CreateObject("Claim", canvas);
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(nullptr, [&clicks] { ++clicks; });
    engine.Step();
    button->interactable = c.interactable;
    o->SetActive(c.objectActive);
    canvas->SetActive(c.parentActive);
    button->SetEnabled(c.enabled);

    EXPECT_EQ(button->Click(), c.getsThrough);
    EXPECT_EQ(clicks, c.getsThrough ? 1 : 0);
}

// The first row has every condition met and each later row clears exactly one. With the parent
// inactive, the button's object keeps its own active flag, so checking that flag alone would let
// the click through.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonClick,
    ::testing::Values(ClickCase{"ready", true, true, true, true, true},
                      ClickCase{"notInteractable", false, true, true, true, false},
                      ClickCase{"objectInactive", true, false, true, true, false},
                      ClickCase{"parentInactive", true, true, false, true, false},
                      ClickCase{"disabled", true, true, true, false, false}),
    [](const auto& param) { return std::string(param.param.name); });
