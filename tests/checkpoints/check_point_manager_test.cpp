/*
 * Exercises the checkpoint manager through whole levels: a scene is built and loaded, contacts are
 * delivered to its points, and the outcome is read from the prefs, the player, the slider and the
 * error log. Options and tweaks shape a level before it loads, because numbering the points and
 * placing the player happen at start. The saved index carries over between loads, which the reload
 * tests use to restart a level or switch to a smaller one. Tables of cases cover saved values,
 * rotations, visitors, broken scenes and registered names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "check_point_level.h"
#include "platform/registry.h"

using namespace platform;
using CheckPointSystem::CheckPoint;
using CheckPointSystem::CheckPointAbleObject;
using CheckPointSystem::CheckPointManager;
using testing_support::CheckPointLevelOptions;
using testing_support::CheckPointLevelParts;

// Adds nothing to the base fixture; the name just groups the start-up tests in the output, as the
// other empty fixtures here do for theirs.
class CheckPointManagerStart : public testing_support::CheckPointLevelTest {};

TEST_F(CheckPointManagerStart, FirstLaunchNumbersPointsAndPlacesPlayerOnTheFirst) {
    AddLevel("Level");
    Load("Level");

    CheckPointManager& manager = Manager();
    // Fatal on failure, because the loop below indexes the list up to entry 4.
    ASSERT_EQ(manager.CheckPointsCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(manager._checkPoints[i].Get(), &Point(i));
        EXPECT_EQ(Point(i).Index, i);
        EXPECT_EQ(Point(i).Manager.Get(), &manager);
        EXPECT_TRUE(Point(i).Object().GetComponent<Collider>()->isTrigger) << i;
    }
    EXPECT_EQ(manager._currentCheckPoint.Get(), &Point(0));
    EXPECT_TRUE(PlayerOn(0));
    // The maximum is the count, not the last index.
    EXPECT_EQ(Progress().MinValue(), 0.0f);
    EXPECT_EQ(Progress().MaxValue(), 5.0f);
    EXPECT_EQ(Progress().Value(), 0.0f);
    // Being placed at the start saves nothing; the key first appears with an accepted contact.
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CheckPointManagerStart, PresetEntriesKeepTheirPlacesAndFoundOnesFollowDepthFirst) {
    // Below the manager: A (with child A1), B, C, and an inactive D. Preset list [C, A].
    AddLevel("Level", {.checkPoints = 0, .tweak = [](Engine& e, CheckPointLevelParts& p) {
                           auto make = [&](const std::string& name, SceneObject* parent) {
                               SceneObject* o = e.CreateObject(name, parent);
                               o->AddComponent<BoxCollider>();
                               o->AddComponent<CheckPoint>();
                               return o;
                           };
                           SceneObject* a = make("A", p.managerObject);
                           make("A1", a);
                           make("B", p.managerObject);
                           SceneObject* c = make("C", p.managerObject);
                           make("D", p.managerObject)->SetActive(false);
                           // The list starts as C, A. The search then walks A, A1, B, C: it skips
                           // A and C as already listed, appends A1 and B, and passes over the
                           // inactive D. That gives C, A, A1, B with indexes 0 to 3.
                           p.manager->_checkPoints = {c->GetComponent<CheckPoint>(),
                                                      a->GetComponent<CheckPoint>()};
                       }});
    Load("Level");

    std::vector<std::string> names;
    for (const auto& cp : Manager()._checkPoints) {
        names.push_back(cp->Object().Name());
        // The name was just pushed, so size minus one is this entry's place in the list.
        EXPECT_EQ(cp->Index, static_cast<int>(names.size()) - 1) << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "A1", "B"}));
    // With no saved key the current point is entry 0 of the list, here the preset C, not the first
    // child A.
    EXPECT_EQ(Manager()._currentCheckPoint->Object().Name(), "C");
    EXPECT_TRUE(
        Near(Player().GetTransform().Position(), Find("CheckPoints/C")->GetTransform().Position()));
    // Not found, so never handed a manager.
    EXPECT_FALSE(Find("CheckPoints/D")->GetComponent<CheckPoint>()->Manager);
}

TEST_F(CheckPointManagerStart, PlacesTheObjectItIsGivenOverTheOneFoundByType) {
    AddLevel("Level", {.tweak = [](Engine& e, CheckPointLevelParts& p) {
                 SceneObject* ghost = e.CreateObject("Ghost");
                 ghost->GetTransform().SetPosition({-50, 0, 0});
                 // The player still carries its own able object, so the scene holds two and the
                 // assigned one has to win.
                 p.manager->_ableObject = ghost->AddComponent<CheckPointAbleObject>();
             }});
    engine.Prefs().SetInt(kKey, 2);
    Load("Level");

    EXPECT_TRUE(Near(Find("Ghost")->GetTransform().Position(), PointPosition(2)));
    EXPECT_TRUE(Near(Player().GetTransform().Position(), kPlayerStart));
}

TEST_F(CheckPointManagerStart, PointsAndSliderListedAloneBringTheirColliderAndSlider) {
    AddLevel("Level",
             {.checkPoints = 0, .slider = false, .tweak = [](Engine& e, CheckPointLevelParts& p) {
                  for (int i = 0; i < 3; ++i) {
                      SceneObject* cp = e.CreateObject("CP" + std::to_string(i), p.managerObject);
                      cp->GetTransform().SetPosition(PointPosition(i));
                      // No collider is added here and no Slider below; the checks after the load
                      // find both, so they come along with the checkpoint components.
                      cp->AddComponent<CheckPoint>();
                  }
                  p.sliderObject = e.CreateObject("Progress");
                  p.manager->_slider =
                      p.sliderObject->AddComponent<CheckPointSystem::UI::CheckPointSlider>();
              }});
    Load("Level");
    // Exactly one, so start-up does not add a second collider to a point that already has its own.
    ASSERT_EQ(Point(1).Object().GetComponents<Collider>().size(), 1u);
    EXPECT_TRUE(Point(1).Object().GetComponent<BoxCollider>()->isTrigger);

    Enter(2);
    EXPECT_EQ(SavedIndex(), 2);
    // Three points give a maximum of 3, so even the last point, index 2, leaves the slider at two
    // thirds.
    EXPECT_EQ(Progress().MaxValue(), 3.0f);
    EXPECT_EQ(Progress().Value(), 2.0f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(CheckPointManagerStart, SliderOnAnObjectInactiveAtLoadStillStartsFromTheSavedPoint) {
    AddLevel("Level",
             {.tweak = [](Engine&, CheckPointLevelParts& p) { p.sliderObject->SetActive(false); }});
    engine.Prefs().SetInt(kKey, 3);
    Load("Level");

    // The manager has already started by now. The slider must still show the count of 5 and the
    // saved 3, not its own defaults.
    Find("Progress")->SetActive(true);
    EXPECT_EQ(Progress().MaxValue(), 5.0f);
    EXPECT_EQ(Progress().Value(), 3.0f);
    EXPECT_TRUE(Errors().empty());
}

struct SavedIndexCase {
    const char* name;
    // Empty means the key is not set at all, which is a different case from a saved -1.
    std::optional<int> saved;
    int preset;  // index of the checkpoint preset as current, or -1
    int start;
    friend void PrintTo(const SavedIndexCase& c, std::ostream* os) { *os << c.name; }
};

class CheckPointManagerSavedIndex : public testing_support::CheckPointLevelTest,
                                    public testing::WithParamInterface<SavedIndexCase> {};

TEST_P(CheckPointManagerSavedIndex, StartsOnTheSavedPointOnlyWhenTheLevelHasIt) {
    const SavedIndexCase& c = GetParam();
    // Copies just the number into the builder, which runs later, at load.
    AddLevel("Level", {.tweak = [preset = c.preset](Engine&, CheckPointLevelParts& p) {
                 if (preset >= 0)
                     p.manager->_currentCheckPoint = p.points[preset]->GetComponent<CheckPoint>();
             }});
    if (c.saved) engine.Prefs().SetInt(kKey, *c.saved);
    Load("Level");

    EXPECT_EQ(Manager()._currentCheckPoint.Get(), &Point(c.start));
    EXPECT_TRUE(PlayerOn(c.start));
    EXPECT_EQ(Progress().Value(), static_cast<float>(c.start));
    // A value this level cannot use stays until one of its own overwrites it.
    EXPECT_EQ(engine.Prefs().HasKey(kKey), c.saved.has_value());
    if (c.saved) {
        EXPECT_EQ(SavedIndex(), *c.saved);
    }
    EXPECT_TRUE(Errors().empty());
}

// Five points make 0 to 4 usable, so 5 is already out of range. An unusable value falls back to
// the preset if there is one: a saved 7 with preset 2 starts on 2. A usable value beats the
// preset: a saved 1 with preset 3 starts on 1.
INSTANTIATE_TEST_SUITE_P(Cases, CheckPointManagerSavedIndex,
                         testing::Values(SavedIndexCase{"NoKey", std::nullopt, -1, 0},
                                         SavedIndexCase{"Middle", 3, -1, 3},
                                         SavedIndexCase{"Last", 4, -1, 4},
                                         SavedIndexCase{"EqualToCount", 5, -1, 0},
                                         SavedIndexCase{"FromABiggerLevel", 7, -1, 0},
                                         SavedIndexCase{"Negative", -1, -1, 0},
                                         SavedIndexCase{"StaleKeepsThePreset", 7, 2, 2},
                                         SavedIndexCase{"ValidReplacesThePreset", 1, 3, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CheckPointManagerStart, StaleIndexIsOverwrittenByTheFirstAcceptedPoint) {
    AddLevel("Level");
    engine.Prefs().SetInt(kKey, 7);
    Load("Level");
    ASSERT_TRUE(PlayerOn(0));

    // Progress is measured from the current point, which is 0, and not from the stored 7. So 2
    // counts as a step forward and replaces the larger number.
    Enter(2);
    EXPECT_EQ(SavedIndex(), 2);
}

// `own` is the player's rotation before the load and `point` that of the first checkpoint, where a
// level without a saved key starts.
struct RotationCase {
    const char* name;
    Quat own;
    Quat point;
    Quat expected;  // before normalisation
    friend void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
};

class CheckPointAbleObjectRotation : public testing_support::CheckPointLevelTest,
                                     public testing::WithParamInterface<RotationCase> {};

TEST_P(CheckPointAbleObjectRotation, TakesOverOnlyTheYComponentOfThePointsRotation) {
    const RotationCase& c = GetParam();
    AddLevel("Level", {.tweak = [c](Engine&, CheckPointLevelParts& p) {
                 p.player->GetTransform().SetRotation(c.own);
                 p.points[0]->GetTransform().SetRotation(c.point);
             }});
    Load("Level");

    const Quat got = Player().GetTransform().Rotation();
    // Replacing a single component breaks the unit length, so this checks that the result was
    // normalised afterwards.
    EXPECT_NEAR(got.Length(), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(got, c.expected.Normalized()))
        << got.x << " " << got.y << " " << got.z << " " << got.w;
}

// In the first case (0, 0, 0, 1) takes the point's y and becomes (0, 0.7071, 0, 1), of length
// about 1.22; normalised, that is a turn of about 70.5 degrees and not the point's 90. In the last
// case y goes from 1 to 0 and leaves all zeros, yet the length check still demands a unit
// rotation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPointAbleObjectRotation,
    testing::Values(RotationCase{"IdentityOnQuarterTurn",
                                 Quat::Identity(),
                                 {0, 0.7071f, 0, 0.7071f},
                                 {0, 0.7071f, 0, 1}},
                    RotationCase{"PitchedOnQuarterTurn",
                                 {0.7071f, 0, 0, 0.7071f},
                                 {0, 0.7071f, 0, 0.7071f},
                                 {0.7071f, 0.7071f, 0, 0.7071f}},
                    RotationCase{
                        "TurnedAroundOnIdentity", {0, 1, 0, 0}, Quat::Identity(), {0, 0, 0, 0}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CheckPointManagerStart, PlacesOnThePointsWorldPoseUnderAMovedParent) {
    // The points lie under the manager's object; moving and turning it moves them in the world
    // while their local pose stays at the origin.
    AddLevel("Level", {.tweak = [](Engine&, CheckPointLevelParts& p) {
                 p.managerObject->GetTransform().SetPosition({5, 0, 0});
                 p.managerObject->GetTransform().SetRotation({0, 0.7071f, 0, 0.7071f});
             }});
    Load("Level");

    // The player starts on CP0, whose local position is zero, so (5, 0, 0) can only come from the
    // parent. Using the local pose would put the player on the origin.
    EXPECT_TRUE(Near(Player().GetTransform().Position(), Vec3{5, 0, 0}));
    // The point's world rotation is the parent's quarter turn, and its y is put into the player's
    // identity rotation, which leaves w at 1 before normalising.
    EXPECT_TRUE(Near(Player().GetTransform().Rotation(), Quat{0, 0.7071f, 0, 1}.Normalized()));
}

class CheckPointManagerContact : public testing_support::CheckPointLevelTest {};

TEST_F(CheckPointManagerContact, SavesMovesSliderThenRaisesOnOddPointsOnly) {
    AddLevel("Level");
    Load("Level");
    std::vector<std::string> seen;
    // The listener reads the prefs and the slider at the moment of the event, so its text shows
    // that both were already up to date when the event was raised.
    Manager().OnNewCheckPoint.AddListener(nullptr, [&] {
        seen.push_back("saved=" + std::to_string(SavedIndex()) +
                       " slider=" + std::to_string(static_cast<int>(Progress().Value())));
    });

    Enter(1);
    EXPECT_EQ(SavedIndex(), 1);
    Enter(2);
    EXPECT_EQ(SavedIndex(), 2);
    EXPECT_EQ(Progress().Value(), 2.0f);
    // Point 2 was saved and moved the slider but raised no event, so the only entry is the one
    // from point 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"saved=1 slider=1"}));

    Enter(4);  // the last: one step short of a full slider
    EXPECT_EQ(Progress().Value(), 4.0f);
    // 4 is even, so the count stays at one although the point was accepted.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CheckPointManagerContact, ProgressOnlyMovesForwardButMaySkipAhead) {
    AddLevel("Level");
    Load("Level");
    testing_support::EventWatch watch;
    watch.Watch(Manager().OnNewCheckPoint, "new");

    Enter(0);  // never accepted by contact, even on a fresh start
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));

    // Points 1 and 2 were not visited; a greater index is enough, with no need for the next one in
    // line.
    Enter(3);
    EXPECT_EQ(Manager()._currentCheckPoint.Get(), &Point(3));
    EXPECT_EQ(SavedIndex(), 3);
    EXPECT_EQ(watch.Count("new"), 1);

    // Begins with 3 because the current point itself is refused too, not just the ones before it.
    for (int earlier : {3, 2, 1, 0})
        Enter(earlier);
    EXPECT_EQ(Manager()._currentCheckPoint.Get(), &Point(3));
    // Counts writes because saving the same 3 again would not show in the stored value.
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(watch.Count("new"), 1);
    EXPECT_EQ(Progress().Value(), 3.0f);
}

TEST_F(CheckPointManagerContact, WorksWithoutASlider) {
    AddLevel("Level", {.slider = false});
    Load("Level");
    testing_support::EventWatch watch;
    watch.Watch(Manager().OnNewCheckPoint, "new");

    // An odd index, so that the event is expected as well as the save.
    Enter(1);
    EXPECT_EQ(SavedIndex(), 1);
    EXPECT_EQ(watch.Count("new"), 1);
    EXPECT_TRUE(Errors().empty());
}

// Where the visitor's able object is at the moment of contact: on it, nowhere, added and then
// destroyed, or only on its parent.
enum class Able { Present, Missing, Destroyed, OnParent };

struct VisitorCase {
    const char* name;
    std::string tag;
    Able able;
    std::vector<std::string> tags;
    bool accepted;
    friend void PrintTo(const VisitorCase& c, std::ostream* os) { *os << c.name; }
};

class CheckPointManagerVisitor : public testing_support::CheckPointLevelTest,
                                 public testing::WithParamInterface<VisitorCase> {};

TEST_P(CheckPointManagerVisitor, AcceptsListedTagsOnAbleObjectsOnly) {
    const VisitorCase& c = GetParam();
    AddLevel("Level", {.tags = c.tags});
    Load("Level");
    // Created after the load, when the level's own player has already been placed. An accepted
    // visitor therefore need not be the object the manager places.
    SceneObject* visitor = engine.CreateObject("Visitor");
    visitor->SetTag(c.tag);
    visitor->AddComponent<SphereCollider>();
    if (c.able == Able::OnParent) {
        SceneObject* rider = engine.CreateObject("Rider");
        visitor->SetParent(rider);
        rider->AddComponent<CheckPointAbleObject>();
    } else if (c.able != Able::Missing) {
        auto* able = visitor->AddComponent<CheckPointAbleObject>();
        // No frame runs between this and the contact, so a destroyed able object has to stop
        // counting at once.
        if (c.able == Able::Destroyed) engine.Destroy(able);
    }
    testing_support::EventWatch watch;
    watch.Watch(Manager().OnNewCheckPoint, "new");

    // Index 1 is ahead of the current 0 and odd. That leaves the tag and the able object to
    // decide, and an accepted visit must also raise the event.
    Enter(Point(1).Object(), *visitor);

    EXPECT_EQ(Manager()._currentCheckPoint.Get(), &Point(c.accepted ? 1 : 0));
    EXPECT_EQ(engine.Prefs().HasKey(kKey), c.accepted);
    EXPECT_EQ(watch.Count("new"), c.accepted ? 1 : 0);
    EXPECT_EQ(Progress().Value(), c.accepted ? 1.0f : 0.0f);
}

// One matching entry is enough, but it has to match exactly: "player" does not match "Player", and
// an empty list lets nobody through. The able object must sit on the visitor itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPointManagerVisitor,
    testing::Values(
        VisitorCase{"ListedAndAble", "Player", Able::Present, {"Player"}, true},
        VisitorCase{"SecondListedTag", "Pet", Able::Present, {"Player", "Pet"}, true},
        VisitorCase{"ListedWithoutAbleObject", "Player", Able::Missing, {"Player"}, false},
        VisitorCase{"ListedWithRemovedAbleObject", "Player", Able::Destroyed, {"Player"}, false},
        VisitorCase{"AbleObjectOnlyOnAParent", "Player", Able::OnParent, {"Player"}, false},
        VisitorCase{"AbleButNotListed", "Enemy", Able::Present, {"Player"}, false},
        VisitorCase{"TagCaseDiffers", "player", Able::Present, {"Player"}, false},
        VisitorCase{"EmptyTagList", "Player", Able::Present, {}, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

class CheckPointManagerReload : public testing_support::CheckPointLevelTest {};

TEST_F(CheckPointManagerReload, RestartPutsThePlayerBackOnTheSavedPoint) {
    AddLevel("Level");
    Load("Level");
    Enter(1);
    Enter(2);
    Enter(3);

    // The level is built anew, so its manager can know of the earlier progress only through the
    // prefs.
    Load("Level");
    EXPECT_TRUE(PlayerOn(3));
    EXPECT_EQ(Progress().Value(), 3.0f);
    testing_support::EventWatch watch;
    watch.Watch(Manager().OnNewCheckPoint, "new");
    // The count runs from the start of the test, across loads, so the check below needs this
    // baseline instead of zero.
    const int writes = Writes();

    // The reload already made 3 the current point, so touching it again is no progress.
    Enter(3);
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(watch.Count("new"), 0);

    Enter(4);
    EXPECT_EQ(SavedIndex(), 4);
    // 4 was saved, but as an even index it raises no event.
    EXPECT_EQ(watch.Count("new"), 0);
}

TEST_F(CheckPointManagerReload, OneSavedIndexServesEveryLevel) {
    AddLevel("Big");
    AddLevel("Small", {.checkPoints = 3});
    Load("Big");
    Enter(4);

    Load("Small");
    EXPECT_TRUE(PlayerOn(0));
    // 4 is out of range for three points, so the player starts on 0, but the stored value is left
    // alone until a contact here is accepted.
    EXPECT_EQ(SavedIndex(), 4);
    // Accepted because this level's current index is 0. It writes 1 over the 4, so the bigger
    // level also resumes from 1.
    Enter(1);

    Load("Big");
    EXPECT_TRUE(PlayerOn(1));
}

TEST_F(CheckPointManagerReload, DeleteSavesMakesTheNextStartBeginAtTheFirstPoint) {
    AddLevel("Level");
    Load("Level");
    Enter(3);
    engine.Prefs().SetInt("Money", 12);
    engine.Prefs().SetFloat("Timer", 61.5f);

    Manager().DeleteSaves();
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
    EXPECT_EQ(engine.Prefs().GetInt("Money"), 12) << "only the checkpoint is forgotten";
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Timer"), 61.5f);
    // Placement happens at start, so the deletion shows in the player's position only after
    // another load.
    Load("Level");
    EXPECT_TRUE(PlayerOn(0));
}

class CheckPointManagerEntryPoints : public testing_support::CheckPointLevelTest {};

TEST_F(CheckPointManagerEntryPoints, ClearingTheListLeavesContactsJudgedAsBefore) {
    AddLevel("Level");
    Load("Level");
    Enter(1);

    // Contacts are judged by the point's own index and manager against the current point, not by
    // the list. With the list empty, 1 is still refused as already reached and 2 is still
    // accepted.
    Manager().ClearCheckPoints();
    EXPECT_EQ(Manager().CheckPointsCount(), 0);
    Enter(1);
    EXPECT_EQ(Writes(), 1);
    Enter(2);
    EXPECT_EQ(SavedIndex(), 2);
    EXPECT_EQ(Progress().Value(), 2.0f);
}

TEST_F(CheckPointManagerEntryPoints, LateSetupOnlyAppendsWithoutNumbering) {
    AddLevel("Level", {.tweak = [](Engine& e, CheckPointLevelParts& p) {
                 SceneObject* late = e.CreateObject("Late", p.managerObject);
                 late->AddComponent<BoxCollider>();
                 late->AddComponent<CheckPoint>();
                 // Inactive at load, so the search at start passes over it and it gets no manager.
                 late->SetActive(false);
             }});
    Load("Level");
    SceneObject* late = Find("CheckPoints/Late");
    late->SetActive(true);

    // Adds the now active point to the five already listed, without repeating those. Handing out
    // the manager is not part of this call, so the new point still lacks one.
    Manager().SetupCheckPoints();
    EXPECT_EQ(Manager().CheckPointsCount(), 6);
    EXPECT_EQ(Manager()._checkPoints.back()->Object().Name(), "Late");
    EXPECT_FALSE(late->GetComponent<CheckPoint>()->Manager);

    // A point without a manager logs an error and saves nothing, even though it is in the
    // manager's list.
    Enter(*late, Player());
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("CheckPoint on 'CheckPoints/Late'"), std::string::npos);
}

TEST_F(CheckPointManagerEntryPoints, ReturnPutsThePlayerOnTheCurrentPoint) {
    AddLevel("Level");
    Load("Level");
    Enter(2);
    // No point lies here, so being on CP2 afterwards can only be the work of the return call.
    Player().GetTransform().SetPosition({7, 7, 7});

    Player().GetComponent<CheckPointAbleObject>()->ReturnToCheckPointPosition();
    EXPECT_TRUE(PlayerOn(2));
}

struct BrokenSceneCase {
    const char* name;
    CheckPointLevelOptions options;
    // Text that the single logged error must contain: the component, its object and what is
    // missing.
    std::string error;
    friend void PrintTo(const BrokenSceneCase& c, std::ostream* os) { *os << c.name; }
};

class CheckPointManagerBrokenScene : public testing_support::CheckPointLevelTest,
                                     public testing::WithParamInterface<BrokenSceneCase> {};

TEST_P(CheckPointManagerBrokenScene, LogsWhoIsMissingWhatAndMovesNothing) {
    const BrokenSceneCase& c = GetParam();
    AddLevel("Level", c.options);
    // A stored 1 would normally move the player to CP1 at start, so a player left in place shows
    // that start-up stopped before placing anyone.
    engine.Prefs().SetInt(kKey, 1);
    Load("Level");
    // Extra frames would bring out an error that repeats every frame; exactly one is expected
    // below.
    engine.RunFrames(2);

    EXPECT_TRUE(Near(Player().GetTransform().Position(), kPlayerStart));
    // Progress() needs the slider object, so every case keeps the slider option at its default.
    EXPECT_EQ(Progress().MaxValue(), 1.0f);  // the slider's own default: never initialised
    EXPECT_EQ(SavedIndex(), 1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(c.error), std::string::npos) << Errors()[0];
}

// Each case breaks one thing in an otherwise complete level. In the last one a single empty preset
// entry stops the start even though five real points lie below the manager, and the message gives
// its position, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPointManagerBrokenScene,
    testing::Values(
        BrokenSceneCase{"NoCheckPoints",
                        {.checkPoints = 0},
                        "CheckPointManager on 'CheckPoints': has no checkpoints"},
        BrokenSceneCase{"NoAbleObject",
                        {.ableObject = false},
                        "CheckPointManager on 'CheckPoints': found no CheckPointAbleObject"},
        BrokenSceneCase{
            "EmptyListEntry",
            {.tweak = [](Engine&,
                         CheckPointLevelParts& p) { p.manager->_checkPoints = {nullptr}; }},
            "CheckPointManager on 'CheckPoints': entry 0 of _checkPoints is empty"}),
    [](const auto& tc) { return std::string(tc.param.name); });

class CheckPointOrphans : public testing_support::CheckPointLevelTest {};

TEST_F(CheckPointOrphans, StrayPointOutsideAnyManagerIgnoresContacts) {
    AddLevel("Level", {.tweak = [](Engine& e, CheckPointLevelParts&) {
                 // Created without a parent, so the manager's search below its own object does not
                 // reach it.
                 SceneObject* stray = e.CreateObject("Stray");
                 stray->AddComponent<BoxCollider>();
                 // Ahead of the current 0, so the index is no reason to refuse the contact; only
                 // the lack of a manager is.
                 stray->AddComponent<CheckPoint>()->Index = 3;
             }});
    Load("Level");

    Enter(*Find("Stray"), Player());
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("CheckPoint on 'Stray': was entered but has no checkpoint manager"),
              std::string::npos);
}

TEST_F(CheckPointOrphans, ReturnWithoutAManagerMovesNothing) {
    AddLevel("Level", {.checkPoints = 0, .ableObject = false});
    Load("Level");
    // The level has neither points nor an able object, so loading it logs an error of its own.
    // Clearing the log leaves just the error of the return call to be counted.
    engine.GetLog().ClearEntries();
    // Added after the load, so the manager cannot have found it at start.
    auto* able = Player().AddComponent<CheckPointAbleObject>();

    able->ReturnToCheckPointPosition();
    EXPECT_TRUE(Near(Player().GetTransform().Position(), kPlayerStart));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("CheckPointAbleObject on 'Player'"), std::string::npos);
}

// Names are given as strings, the way a scene file refers to them, so a changed registration fails
// here even if all C++ callers still compile.
struct MemberCase {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> methods;
    friend void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.type; }
};

class CheckPointTypes : public testing::TestWithParam<MemberCase> {};

TEST_P(CheckPointTypes, SceneFilesCanNameTheTypeItsFieldsAndEntryPoints) {
    const MemberCase& c = GetParam();
    const TypeInfo* info = Registry::Global().Find(c.type);
    // Fatal on failure, because the loops below dereference the type info.
    ASSERT_NE(info, nullptr) << c.type;
    // Failures here do not stop the test, so one run reports every missing name of the type.
    for (const char* f : c.fields)
        EXPECT_NE(info->FindField(f), nullptr) << c.type << "." << f;
    for (const char* m : c.methods)
        EXPECT_NE(info->FindMethod(m), nullptr) << c.type << "." << m;
}

// A case with empty lists, such as the slider's, still checks that the type itself is registered.
INSTANTIATE_TEST_SUITE_P(
    All, CheckPointTypes,
    testing::Values(MemberCase{"CheckPointManager",
                               {"OnNewCheckPoint", "_currentCheckPoint", "_checkPoints",
                                "_ableObject", "_managerInformation", "_tagsToDetect", "_slider"},
                               {"SetupCheckPoints", "DeleteSaves", "ClearCheckPoints"}},
                    MemberCase{"CheckPoint", {"Index", "Manager"}, {}},
                    MemberCase{"CheckPointAbleObject", {}, {"ReturnToCheckPointPosition"}},
                    MemberCase{"CheckPointSlider", {}, {}},
                    MemberCase{"CheckPointManagerInformation", {"currentCheckPointIndex"}, {}},
                    MemberCase{"CheckPointClearer", {"_onStart"}, {"ClearCheckPointData"}}),
    [](const auto& tc) { return std::string(tc.param.type); });
