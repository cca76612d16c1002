/*
 * Checks a component that fades an image out over a set time and then removes the image and
 * itself, leaving their object in place. Each frame takes the share frame / timer off the alpha
 * that is left, so the alpha shrinks by a factor and does not reach zero on the way; the end comes
 * from the elapsed time going past the timer. The tests therefore count frames, and the frame that
 * loads the scene is the first of them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "level/fade.h"
#include "support/engine_fixture.h"

using namespace platform;

class FadeTest : public testing_support::EngineTest {
  protected:
    // Image, colour and timer are set inside the scene builder, so they are in place before the
    // first frame hook runs. When this returns, one frame of fading has already been applied.
    Fade* Make(float timer, float frame, Color color = {0.2f, 0.4f, 0.6f, 1}) {
        engine.GetTime().SetFrameTime(frame);
        AddScene("Level", [=](Engine& e) {
            SceneObject* o = e.CreateObject("Splash");
            auto* image = o->AddComponent<Image>();
            image->color = color;
            auto* fade = o->AddComponent<Fade>();
            fade->_image = image;
            fade->_timer = timer;
        });
        engine.RequestLoad("Level");
        engine.Step();  // creation, then the first frame hook
        return engine.FindComponent<Fade>();
    }
    SceneObject* Splash() { return engine.FindByName("Splash"); }
};

// The frame count includes the loading frame, so {1, 0.75} runs no further frames after Make.
struct FadeFrame {
    int frames;
    float alpha;  // negative: the image and the fade are gone
};

class FadeSeries : public FadeTest, public ::testing::WithParamInterface<FadeFrame> {};

TEST_P(FadeSeries, AlphaShrinksByFrameOverTimerUntilTheImageGoes) {
    Make(1.0f, 0.25f);
    engine.RunFrames(GetParam().frames - 1);  // the loading frame was the first
    Image* image = Splash()->GetComponent<Image>();
    if (GetParam().alpha < 0) {
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(Splash()->GetComponent<Fade>(), nullptr);
        return;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->GetColor().a, GetParam().alpha);
    // Compared exactly, since the fade changes the alpha and leaves the other channels as they
    // were set.
    EXPECT_EQ(image->GetColor().r, 0.2f);
    EXPECT_EQ(image->GetColor().g, 0.4f);
    EXPECT_EQ(image->GetColor().b, 0.6f);
}

// A frame of 0.25 s on a timer of 1 s keeps 1 - 0.25 = 0.75 of the alpha: 0.75, then 0.75 x 0.75 =
// 0.5625, and so on. The fifth frame brings the time to 1.25 s, past the timer, and the components
// go.
INSTANTIATE_TEST_SUITE_P(Frames, FadeSeries,
                         ::testing::Values(FadeFrame{1, 0.75f}, FadeFrame{2, 0.5625f},
                                           FadeFrame{3, 0.421875f},
                                           FadeFrame{4, 0.31640625f},  // exactly 1.0 s: not past
                                           FadeFrame{5, -1}));

TEST_F(FadeTest, ZeroTimerRemovesTheImageInTheFirstFrameUntouched) {
    SceneObject* o = engine.CreateObject("Splash");
    auto* image = o->AddComponent<Image>();
    image->color = {1, 1, 1, 0.8f};
    // Must be taken before the step. It keeps the image alive after its removal, so that the plain
    // pointer can still be read below; the image was added first, hence front().
    std::shared_ptr<Component> kept = o->Components().front();  // to look at it once removed
    o->AddComponent<Fade>()->_image = image;
    engine.Step();
    EXPECT_EQ(o->GetComponent<Image>(), nullptr);
    EXPECT_EQ(o->GetComponent<Fade>(), nullptr);
    EXPECT_TRUE(kept->IsDestroyed());
    // The alpha is still 0.8: with a timer of 0 the end is reached before any share of frame /
    // timer is taken, which would be a division by zero.
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 0.8f}));
    EXPECT_EQ(engine.FindByName("Splash"), o) << "only the components go";
}

TEST_F(FadeTest, MissingImageIsReportedAndTheFadeStillEnds) {
    engine.GetTime().SetFrameTime(0.25f);
    SceneObject* o = engine.CreateObject("Splash");
    o->AddComponent<Fade>()->_timer = 0.5f;
    // The time passes 0.5 s in the third frame, at 0.75 s. The fade runs over several frames
    // without an image and still reports it just once.
    engine.RunFrames(4);
    EXPECT_EQ(o->GetComponent<Fade>(), nullptr);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{
                  "Fade on 'Splash': _image is not set or is gone; there is nothing to fade"});
}
