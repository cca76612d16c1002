/*
 * Checks how RainbowText cycles through a colour list and drifts a TextLabel towards the current
 * target. Make fixes the frame length, registers a scene that builds both components and loads it,
 * and that load already runs one frame. Targets then reads the target before it steps, so its
 * first entry is the state the previous frame left. The timing tests use frame lengths that divide
 * the colour time, so a colour change falls on a frame that can be counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/rainbow_text.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
}  // namespace

class RainbowTextTest : public testing_support::EngineTest {
  protected:
    RainbowText* Make(std::vector<Color> colors, float time, float frame) {
        // The frame time must be set before Load, because the loading frame already blends with
        // it.
        engine.GetTime().SetFrameTime(frame);
        // The builder copies the colours and the time, and reaches the fixture through `this` to
        // hand back the two components it creates.
        AddScene("Level", [colors, time, this](Engine& e) {
            SceneObject* o = e.CreateObject("Title");
            label = o->AddComponent<TextLabel>();
            // A start at zero in all four channels makes a channel whose target is 1 equal the
            // blend factor after one frame.
            label->color = Color{0, 0, 0, 0};
            rainbow = o->AddComponent<RainbowText>();
            rainbow->_colors = colors;
            rainbow->_time = time;
        });
        Load("Level");
        return rainbow;
    }
    Color Label() const { return label->GetColor(); }
    /// The target in each of the next `frames` frames.
    std::vector<Color> Targets(RainbowText* r, int frames) {
        std::vector<Color> seen;
        for (int i = 0; i < frames; ++i) {
            seen.push_back(r->TargetColor());
            engine.Step();
        }
        return seen;
    }
    // Both pointers stay null until a scene builder fills them in, so Label() needs a loaded
    // scene.
    TextLabel* label = nullptr;
    RainbowText* rainbow = nullptr;
};

TEST_F(RainbowTextTest, EachColourIsTheTargetForItsTimeInTurn) {
    RainbowText* r = Make({kRed, kGreen, kBlue}, 0.5f, 0.125f);
    std::vector<Color> expected;
    // 0.5 s at 0.125 s a frame is four frames a colour. Five blocks of four give the 20 samples,
    // and the last two show the list wrapping round to red.
    for (const Color& c : {kRed, kGreen, kBlue, kRed, kGreen})
        expected.insert(expected.end(), 4, c);
    EXPECT_EQ(Targets(r, 20), expected);
}

TEST_F(RainbowTextTest, AChangedListTakesEffectWhenAPassEnds) {
    RainbowText* r = Make({kRed, kGreen}, 0.5f, 0.125f);
    engine.RunFrames(5);  // green since 0.5 s, until 1.0 s
    // The clock stands at 0.625 s here. The samples at 0.625, 0.75 and 0.875 s stay green although
    // green has left the list, and blue comes at 1.0 s, when the old two-colour pass is over.
    r->_colors = {kBlue};
    EXPECT_EQ(Targets(r, 4), (std::vector<Color>{kGreen, kGreen, kGreen, kBlue}));
    EXPECT_EQ(Targets(r, 8), std::vector<Color>(8, kBlue));
}

struct BlendCase {
    const char* name;
    float time;
    float frame;
    // Equals min(time x frame, 1), since red goes from 0 towards 1: 10 x 0.02 gives 0.2, while 100
    // x 0.02 = 2 is held at 1.
    float redAfterOneFrame;
};

class RainbowBlend : public RainbowTextTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(RainbowBlend, DriftsByTimeTimesFrameTimeClampedToOne) {
    Make({kRed}, GetParam().time, GetParam().frame);
    // The loading frame has already blended once.
    EXPECT_NEAR(Label().r, GetParam().redAfterOneFrame, 1e-6f);
    // Alpha also goes from 0 to 1, so it has to match red, while green has 0 at both ends.
    EXPECT_NEAR(Label().a, GetParam().redAfterOneFrame, 1e-6f);
    EXPECT_FLOAT_EQ(Label().g, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RainbowBlend,
                         ::testing::Values(BlendCase{"Slow", 0.1f, 0.02f, 0.002f},
                                           BlendCase{"Faster", 10, 0.02f, 0.2f},
                                           BlendCase{"ClampedToOne", 100, 0.02f, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RainbowTextTest, SwitchingOffAndOnRunsOneCycleFromTheFirstColour) {
    RainbowText* r = Make({kRed, kGreen, kBlue}, 0.5f, 0.125f);
    engine.RunFrames(5);
    ASSERT_EQ(r->TargetColor(), kGreen);
    const Color before = Label();
    r->SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(Label(), before) << "no blending while switched off";
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);

    r->SetEnabled(true);
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);
    // Red is the target as soon as the component is on again, and it gets its full four frames
    // before green. The interrupted green does not resume.
    EXPECT_EQ(Targets(r, 5), (std::vector<Color>{kRed, kRed, kRed, kRed, kGreen}));

    r->Object().SetActive(false);
    r->Object().SetActive(true);
    // Deactivating the object must end the running cycle as well; otherwise reactivating it would
    // leave two. The target had reached green, so red shows a fresh start.
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);
    EXPECT_EQ(r->TargetColor(), kRed);
}

TEST_F(RainbowTextTest, DefaultsHoldEachColourATenthOfASecondAndBlendSlowly) {
    engine.GetTime().SetFrameTime(0.025);
    AddScene("Defaults", [this](Engine& e) {
        SceneObject* o = e.CreateObject("Title");
        label = o->AddComponent<TextLabel>();
        label->color = Color{0, 0, 0, 0};
        rainbow = o->AddComponent<RainbowText>();
        // `_time` is left alone here, so the default is what gets measured: four frames of 0.025 s
        // make 0.1 s.
        rainbow->_colors = {kRed, kGreen};
    });
    Load("Defaults");  // one frame: the label blends by 0.1 x 0.025 towards red
    EXPECT_NEAR(Label().r, 0.0025f, 1e-6f);
    EXPECT_EQ(Targets(rainbow, 5), (std::vector<Color>{kRed, kRed, kRed, kRed, kGreen}));
}

TEST_F(RainbowTextTest, EmptyListKeepsTheColourUntilColoursArrive) {
    RainbowText* r = Make({}, 0.5f, 0.125f);
    engine.RunFrames(5);
    EXPECT_EQ(Label(), (Color{0, 0, 0, 0}));
    // Six frames have run by now, the loading frame included, yet there is one message: the empty
    // list is not reported anew each frame.
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "RainbowText on 'Title': _colors is empty; the text keeps its colour"});
    // Filling the list is enough to start the cycle; the component is not switched off and on.
    r->_colors = {kBlue};
    engine.RunFrames(2);
    EXPECT_EQ(r->TargetColor(), kBlue);
    EXPECT_GT(Label().b, 0);
}

TEST_F(RainbowTextTest, WithoutATextLabelItReportsAndColoursNothing) {
    AddScene("Bare", [](Engine& e) {
        // The list is filled so that the missing label is the one thing left to report.
        e.CreateObject("Title")->AddComponent<RainbowText>()->_colors = {kRed};
    });
    Load("Bare");
    engine.RunFrames(3);
    EXPECT_EQ(Errors(), std::vector<std::string>{"RainbowText on 'Title': no TextLabel on its "
                                                 "object; there is no text to colour"});
}
