/*
 * Checks which clip an InteractableBoombox plays on each attempt and how its state switches
 * alongside. The choice depends on whether the audio source is playing, not on the state: an idle
 * source gets a music track, a playing one a stop sound. The remaining tests cover random choice,
 * an empty list and a source that has been destroyed.
 */
#include "interaction/objects/interactable_boombox.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "interaction/interacter.h"
#include "support/engine_fixture.h"

using namespace platform;
using InteractSystem::Objects::InteractableBoombox;
using State = InteractSystem::Objects::InteractableObject::State;

namespace {

std::shared_ptr<AudioClip> MakeClip(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetAssetName(name);
    clip->length = length;
    return clip;
}

class InteractableBoomboxTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // With frames of 0.25, RunFor(1.5) outlasts the stop sound of length 1, while a track of
        // length 10 is still playing when the next attempt comes.
        engine.GetTime().SetFrameTime(0.25);
        SceneObject* speaker = engine.CreateObject("Speaker");
        source = speaker->AddComponent<AudioSource>();
        box = engine.CreateObject("Boombox")->AddComponent<InteractableBoombox>();
        box->_audioSource = source;
        box->_musicClips = {MakeClip("Track1", 10), MakeClip("Track2", 10)};
        box->_stopMusicClips = {MakeClip("Scratch", 1)};
        engine.Step();
    }
    std::string Clip() const { return source->clip ? source->clip->AssetName() : ""; }

    AudioSource* source = nullptr;
    InteractableBoombox* box = nullptr;
};

TEST_F(InteractableBoomboxTest, TracksFromAnIdleSourceStopSoundsOverAPlayingOne) {
    box->TryToInteract(nullptr);
    EXPECT_TRUE(Clip() == "Track1" || Clip() == "Track2") << Clip();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(box->CurrentState(), State::Used);

    box->TryToInteract(nullptr);
    EXPECT_EQ(Clip(), "Scratch");
    EXPECT_EQ(box->CurrentState(), State::Unused);

    box->TryToInteract(nullptr);  // the stop sound still plays: another one
    EXPECT_EQ(Clip(), "Scratch");
    engine.RunFor(1.5);
    ASSERT_FALSE(source->IsPlaying());
    box->TryToInteract(nullptr);
    EXPECT_NE(Clip(), "Scratch");
    // One play for each of the four attempts, including the stop sound that was started over
    // itself.
    EXPECT_EQ(source->PlayCount(), 4);
}

TEST_F(InteractableBoomboxTest, EveryTrackCanComeUp) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // Makes the source idle again, so every round picks a track and not a stop sound.
        source->Stop();
        box->TryToInteract(nullptr);
        seen.insert(Clip());
    }
    // The pick is random. If both tracks are equally likely, 40 rounds miss one of them with a
    // chance of 2 in 2^40, so a failure points to the choice itself.
    EXPECT_EQ(seen, (std::set<std::string>{"Track1", "Track2"}));
}

TEST_F(InteractableBoomboxTest, AnEmptyListPlaysNothingAndWarnsOnce) {
    box->_musicClips.clear();
    box->TryToInteract(nullptr);
    box->TryToInteract(nullptr);
    EXPECT_EQ(source->PlayCount(), 0);
    // Two attempts switch Unused to Used and back, though neither played a clip.
    EXPECT_EQ(box->CurrentState(), State::Unused) << "the state still switches";
    ASSERT_EQ(Texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(Texts(LogLevel::Warning)[0].find("_musicClips"), std::string::npos);
}

TEST_F(InteractableBoomboxTest, WithoutASourceItOnlySwitchesItsState) {
    // Unlike an empty list, a missing source is passed over without a warning.
    engine.Destroy(&source->Object());
    engine.Step();
    testing_support::EventWatch watch;
    watch.Watch(box->OnInteractionSuccess, "success");
    box->TryToInteract(nullptr);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success"}));
    EXPECT_EQ(box->CurrentState(), State::Used);
    EXPECT_TRUE(Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
