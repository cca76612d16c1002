/*
 * Tests the path from a folder of JSON files to a running scene: Load reads the folder, Check
 * builds its contents as a trial, AddScenesTo registers the scenes, and a requested load creates
 * the objects in the next step. The first tests take that path through Start() and look at the
 * resulting objects. The large table of bad data goes no further than Check and expects a
 * LoadError that names the file and the place. The last tests cover how messages are cut short and
 * how an unreadable folder is reported.
 */
#include "platform/loading/game_data.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "load_probe.h"
#include "platform/engine.h"
#include "platform/kit/health.h"
#include "platform/loading/load_error.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_label.h"
#include "support/temp_folder.h"

using namespace platform;
using testing_support::LoadProbe;
using testing_support::ProbeState;

namespace {

const char* const kGame = R"({"name": "Test", "scenes": ["Main"]})";

/// A game folder written by the test, loaded, checked and started like the runner does.
class GameDataTest : public ::testing::Test {
  protected:
    testing_support::TempFolder folder;
    Engine engine;
    std::shared_ptr<GameData> data;

    // Takes the files by value because it adds to them: emplace puts in kGame only when the test
    // gave no game.json of its own. RequestLoad(0) just asks for the first listed scene; the step
    // after it carries the load out, so objects can be looked up once this returns.
    void Start(std::map<std::string, std::string> files) {
        files.emplace("game.json", kGame);
        folder.WriteAll(files);
        data = GameData::Load(folder.Path());
        data->Check(engine);
        data->AddScenesTo(engine);
        engine.RequestLoad(0);
        engine.Step();
    }
    // Paths join object names with slashes from a root object down, as in "Root/Turned".
    SceneObject* At(const std::string& path) { return engine.FindByPath(path); }
    template <class T>
    T* Get(const std::string& path) {
        SceneObject* o = At(path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(GameDataTest, BuildsObjectsTransformsAndFieldsKeepingDefaults) {
    // Root sits at (1, 2, 3) with scale 2, so Turned's offset (0, 1, 0) grows to (0, 2, 0) and
    // lands at (1, 4, 3).
    Start({{"scenes/Main.json", R"({"objects": [
        {"name": "Root", "tag": "Player", "layer": 3, "position": [1, 2, 3], "scale": [2, 2, 2],
         "components": [{"type": "Health", "maxHealth": 40},
                        {"type": "LoadProbe", "label": "set", "offset": [1, 0, 0],
                         "tint": [0.5, 0.5, 0.5], "numbers": [4, 5], "enabled": false}],
         "children": [
            {"name": "Turned", "position": [0, 1, 0], "rotation": [0, 90, 0]},
            {"name": "Quat", "quaternion": [0, 0.7071068, 0, 0.7071068]},
            {"name": "Off", "active": false}
         ]}
    ]})"}});
    SceneObject* root = At("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 3);
    auto* health = root->GetComponent<Health>();
    EXPECT_EQ(health->maxHealth, 40);
    EXPECT_EQ(health->CurrentHealth(), 40);  // clamped at creation: the field arrived first
    auto* probe = root->GetComponent<LoadProbe>();
    EXPECT_EQ(probe->label, "set");
    EXPECT_EQ(probe->count, 7);  // not in the file: the default stays
    EXPECT_EQ(probe->speed, 1.5f);
    // The file gives three numbers for the colour; the fourth, alpha, is filled in as 1.
    EXPECT_EQ(probe->tint, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(probe->numbers, (std::vector<int>{4, 5}));
    EXPECT_FALSE(probe->Enabled());
    // Positions are local to the parent; the parent's scale applies to the child's offset.
    EXPECT_TRUE(Near(At("Root/Turned")->GetTransform().Position(), {1, 4, 3}));
    EXPECT_TRUE(Near(At("Root/Turned")->GetTransform().Forward(), {1, 0, 0}));
    // The four numbers are x, y, z, w: 0.7071068 is both the sine and the cosine of 45 degrees,
    // half of the 90 degree turn.
    EXPECT_TRUE(Near(At("Root/Quat")->GetTransform().Rotation(), Quat::FromEuler({0, 90, 0})));
    EXPECT_FALSE(At("Root/Off")->ActiveSelf());
    EXPECT_TRUE(engine.GetLog().Texts(LogLevel::Error).empty());
}

TEST_F(GameDataTest, ReferencesPointForwardAndAreSetBeforeCreationHooks) {
    // Holder names things that stand after it in the file, so references can be resolved only once
    // the later objects are known. Its list mixes a path, an id and a null. Its camera is named by
    // the component's own id, while Second gives the id of the object that holds one.
    Start({{"scenes/Main.json", R"({"objects": [
        {"name": "Holder", "components": [
            {"type": "LoadProbe", "target": "later", "camera": "cam",
             "targets": [{"path": "Rig/Eye"}, "later", null]}]},
        {"name": "Second", "components": [{"type": "LoadProbe", "camera": "eye"}]},
        {"id": "later", "name": "Later"},
        {"name": "Rig", "children": [
            {"id": "eye", "name": "Eye", "components": [{"type": "Camera", "id": "cam"}]}]}
    ]})"}});
    auto* probe = Get<LoadProbe>("Holder");
    EXPECT_EQ(probe->target.Get(), At("Later"));
    EXPECT_EQ(probe->camera.Get(), Get<Camera>("Rig/Eye"));
    ASSERT_EQ(probe->targets.size(), 3u);
    EXPECT_EQ(probe->targets[0].Get(), At("Rig/Eye"));
    EXPECT_EQ(probe->targets[1].Get(), At("Later"));
    EXPECT_EQ(probe->targets[2].Get(), nullptr);
    // The probe notes at creation whether its references were already set, which the final values
    // alone could not show.
    EXPECT_TRUE(probe->targetSetAtCreate);
    EXPECT_TRUE(probe->cameraSetAtCreate);
    // An object id for a component field takes that object's component of the field's type.
    EXPECT_EQ(Get<LoadProbe>("Second")->camera.Get(), Get<Camera>("Rig/Eye"));
}

TEST_F(GameDataTest, ListsOfPlainRecordsHoldTheirOwnReferences) {
    // The entries name b before a, against the order of the objects, so a reference matched by
    // position instead of id would show. The second entry leaves out its score and keeps the
    // record's default of 1.
    Start({{"scenes/Main.json", R"({"objects": [
        {"name": "Shop", "components": [{"type": "LoadProbe", "entries": [
            {"who": "b", "score": 4}, {"who": "a"}]}]},
        {"id": "a", "name": "A"}, {"id": "b", "name": "B"}
    ]})"}});
    const auto& entries = Get<LoadProbe>("Shop")->entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].who.Get(), At("B"));
    EXPECT_EQ(entries[0].score, 4);
    EXPECT_EQ(entries[1].who.Get(), At("A"));
    EXPECT_EQ(entries[1].score, 1);
}

TEST_F(GameDataTest, WiredListenersRunInOrderWithTheirArguments) {
    // Listeners are named in three ways: by a component's id, by an object's id with the component
    // type beside it, and by an object's id alone for a method of the object itself, here
    // SetActive.
    Start({{"scenes/Main.json", R"({"objects": [
        {"name": "Source", "components": [{"type": "LoadProbe", "id": "source", "onPoke": [
            {"target": "sink", "method": "Count", "argument": 3},
            {"target": "sinkObject", "component": "LoadProbe", "method": "Scale", "argument": 2},
            {"target": "sink", "method": "Say", "argument": "hi"},
            {"target": "door", "method": "SetActive", "argument": false},
            {"target": "sink", "method": "Mark"}
        ]}]},
        {"id": "sinkObject", "name": "Sink", "components": [{"type": "LoadProbe", "id": "sink"}]},
        {"id": "door", "name": "Door"}
    ]})"}});
    engine.GetLog().SetTracing(true);
    Get<LoadProbe>("Source")->Poke();
    // Shows the order and the conversion: the integer 2 in the file reaches Scale as a
    // floating-point number, hence the decimals. The door's call falls between Say and Mark but
    // goes to another object, so it isn't in this list.
    EXPECT_EQ(Get<LoadProbe>("Sink")->calls,
              (std::vector<std::string>{"Count 3", "Scale 2.000000", "Say hi", "Mark"}));
    EXPECT_FALSE(At("Door")->ActiveSelf());
    EXPECT_TRUE(engine.GetLog().Contains(LogLevel::Trace, "event Source LoadProbe.onPoke"));
}

TEST_F(GameDataTest, TemplateCopiesGetTheirOwnObjectsAndPlacement) {
    // The id "barrel" belongs to the template's file, and each copy made here must resolve it to
    // its own child. Placed overrides the template's name and its position (0, 5, 0). User holds
    // the template itself in one field and the placed copy, by the id "t", in another.
    Start({{"prefabs/Turret.json", R"({"name": "Turret", "position": [0, 5, 0],
            "components": [{"type": "LoadProbe", "target": "barrel"}],
            "children": [{"id": "barrel", "name": "Barrel", "position": [0, 0, 1]}]})"},
           {"scenes/Main.json", R"({"objects": [
            {"name": "Base", "position": [10, 0, 0]},
            {"prefab": "Turret", "id": "t", "name": "Placed", "position": [1, 0, 0]},
            {"name": "User", "components": [{"type": "LoadProbe", "prefab": "Turret", "target": "t"}]}
           ]})"}});
    SceneObject* placed = At("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(Near(placed->GetTransform().Position(), {1, 0, 0}));
    EXPECT_EQ(placed->GetComponent<LoadProbe>()->target.Get(), At("Placed/Barrel"));
    EXPECT_EQ(Get<LoadProbe>("User")->target.Get(), placed);

    PrefabRef prefab = Get<LoadProbe>("User")->prefab;
    ASSERT_NE(prefab, nullptr);
    SceneObject* base = At("Base");
    // With neither position nor rotation given, the copy keeps the placement from the template's
    // file, (0, 5, 0).
    SceneObject* stored = prefab->Instantiate(engine, nullptr, std::nullopt, std::nullopt);
    // Base stands at x = 10, yet the copy is expected at (0, 0, 7): the position passed is in
    // world space and isn't shifted by the parent. The turn of 90 degrees about y takes the
    // barrel's offset (0, 0, 1) to (1, 0, 0), which puts it at (1, 0, 7).
    SceneObject* aimed =
        prefab->Instantiate(engine, base, Vec3{0, 0, 7}, Quat::FromEuler({0, 90, 0}));
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(aimed, nullptr);
    EXPECT_TRUE(Near(stored->GetTransform().Position(), {0, 5, 0}));
    EXPECT_EQ(aimed->Parent(), base);
    EXPECT_TRUE(Near(aimed->GetTransform().Position(), {0, 0, 7}));
    // The child follows its copy's root, turned with it.
    EXPECT_TRUE(Near(aimed->FindChild("Barrel")->GetTransform().Position(), {1, 0, 7}));
    EXPECT_EQ(aimed->GetComponent<LoadProbe>()->target.Get(), aimed->FindChild("Barrel"));
    EXPECT_EQ(stored->GetComponent<LoadProbe>()->target.Get(), stored->FindChild("Barrel"));
}

TEST_F(GameDataTest, AssetsNameEachOtherInAnyOrderAndMayLoop) {
    // Walk names Attack before it is defined and Attack points back, so both assets must exist
    // before their fields can be linked. A file may hold a list of named assets, as states.json
    // does, or a single one that takes its name from the file, as Jingle.json does.
    Start({{"assets/states.json", R"({"assets": [
               {"name": "Walk", "type": "ProbeState", "duration": 2, "next": "Attack"},
               {"name": "Attack", "type": "ProbeState", "next": "Walk"}]})"},
           {"assets/Jingle.json", R"({"type": "AudioClip", "length": 0.25})"},
           {"scenes/Main.json", R"({"objects": [
               {"name": "P", "components": [{"type": "LoadProbe", "clip": "Jingle", "state": "Walk"}]}
           ]})"}});
    auto* probe = Get<LoadProbe>("P");
    ASSERT_NE(probe->clip, nullptr);
    EXPECT_EQ(probe->clip->AssetName(), "Jingle");
    EXPECT_EQ(probe->clip->length, 0.25f);
    ASSERT_NE(probe->state, nullptr);
    EXPECT_EQ(probe->state->duration, 2);
    ASSERT_NE(probe->state->next, nullptr);
    EXPECT_EQ(probe->state->next->AssetName(), "Attack");
    EXPECT_EQ(probe->state->next->duration, 3);  // default kept
    EXPECT_EQ(probe->state->next->next, probe->state);
}

TEST_F(GameDataTest, CompanionsAreAddedOnlyWhereTheObjectListsNone) {
    // The probe arrives alone, beside a collider and an audio source listed after it, and through
    // a template. For Listed, the loader has to know the object's whole list before it adds
    // anything, or there would be two of each.
    Start({{"scenes/Main.json", R"({"objects": [
        {"name": "Bare", "components": [{"type": "CompanionProbe"}]},
        {"name": "Listed", "components": [{"type": "CompanionProbe"},
            {"type": "SphereCollider", "isTrigger": true}, {"type": "AudioSource", "pitch": 2}]},
        {"name": "Copy", "prefab": "WithProbe"}
    ]})"},
           {"prefabs/WithProbe.json",
            R"({"name": "WithProbe", "components": [{"type": "CompanionProbe"}]})"}});
    for (const char* path : {"Bare", "Listed", "Copy"}) {
        SCOPED_TRACE(path);
        SceneObject* o = At(path);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetComponents<Collider>().size(), 1u);
        EXPECT_EQ(o->GetComponents<AudioSource>().size(), 1u);
        // Recorded by the probe at creation, so a companion that arrived later would pass the
        // counts above but fail here.
        EXPECT_TRUE(o->GetComponent<testing_support::CompanionProbe>()->hadColliderAtCreate);
        EXPECT_TRUE(o->GetComponent<testing_support::CompanionProbe>()->hadAudioAtCreate);
    }
    // A collider named by its abstract type arrives as a unit box; listed ones stay as listed.
    EXPECT_NE(Get<BoxCollider>("Bare"), nullptr);
    EXPECT_TRUE(Get<SphereCollider>("Listed")->isTrigger);
    EXPECT_EQ(Get<AudioSource>("Listed")->pitch, 2.0f);
}

TEST_F(GameDataTest, KeyFieldsTakeTheKeysName) {
    // A key may be written by name or by number. The string "7" is a name, that of the digit key,
    // while the bare 0 is a number and stands for Key::A.
    Start({{"scenes/Main.json", R"({"objects": [
        {"name": "P", "components": [{"type": "LoadProbe", "key": "Mouse0",
                                      "keys": ["Q", "Space", "7", 0]}]},
        {"name": "Default", "components": [{"type": "LoadProbe"}]}
    ]})"}});
    EXPECT_EQ(Get<LoadProbe>("P")->key, Key::Mouse0);
    EXPECT_EQ(Get<LoadProbe>("P")->keys,
              (std::vector<Key>{Key::Q, Key::Space, Key::Digit7, Key::A}));
    EXPECT_EQ(Get<LoadProbe>("Default")->key, Key::E);
}

TEST_F(GameDataTest, ListenersPassAssetsByName) {
    // An explicit null is accepted and passes no asset, whereas leaving the argument out is an
    // error, as the case AssetArgumentMissing shows.
    Start({{"assets/states.json", R"({"assets": [
               {"name": "Walk", "type": "ProbeState", "duration": 2}]})"},
           {"scenes/Main.json", R"({"objects": [
        {"name": "P", "components": [{"type": "LoadProbe", "id": "p", "onPoke": [
            {"target": "p", "method": "Choose", "argument": "Walk"},
            {"target": "p", "method": "Choose", "argument": null}]}]}
    ]})"}});
    Get<LoadProbe>("P")->Poke();
    EXPECT_EQ(Get<LoadProbe>("P")->calls, (std::vector<std::string>{"Choose Walk", "Choose null"}));
}

TEST(GameDataInfo, TakesTheAdsAppKeyFromTheGameFileOrAPlaceholder) {
    testing_support::TempFolder folder;
    const std::string key = "00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff";
    folder.WriteAll(
        {{"game.json", R"({"name": "T", "scenes": ["Main"], "adsAppKey": ")" + key + R"("})"},
         {"scenes/Main.json", R"({"objects": []})"}});
    EXPECT_EQ(GameData::Load(folder.Path())->Info().adsAppKey, key);

    // Only game.json is written anew. The scene file has to stay, since a listed scene without a
    // file is refused.
    folder.Write("game.json", kGame);
    const std::string placeholder = GameData::Load(folder.Path())->Info().adsAppKey;
    // The placeholder has the full length of a key; the table of bad data shows one of 47 digits
    // being refused. Its text isn't pinned here, only that it differs from the key loaded before.
    EXPECT_EQ(placeholder.size(), 48u);
    EXPECT_NE(placeholder, key);
}

TEST(GameDataCheck, BuildsEverythingOnceWithoutRunningAHook) {
    testing_support::TempFolder folder;
    folder.WriteAll(
        {{"game.json", kGame},
         {"prefabs/Thing.json", R"({"name": "Thing", "components": [{"type": "LoadProbe"}]})"},
         {"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "LoadProbe"}]},
                                                          {"prefab": "Thing"}]})"}});
    Engine engine;
    auto data = GameData::Load(folder.Path());
    // The counter is static and other tests in this process may raise it, so only the difference
    // counts.
    const int before = LoadProbe::created;
    data->Check(engine);
    // Gives anything the check might have left waiting in the engine a frame to appear, so that
    // the expectations below would catch it.
    engine.Step();
    EXPECT_EQ(LoadProbe::created, before);
    EXPECT_TRUE(engine.Objects().empty());
}

// ---------------------------------------------------------------- bad data

struct BadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::map<std::string, std::string> files;  // game.json is added unless given
    const char* file;                          // the file the message must name
    // Searched for anywhere in the message, so a case may give just the telling part. Indexes in a
    // place count from 0, lines and columns from 1.
    const char* text;                          // and this part of it (place and reason)
};

// Takes the text between the brackets: an empty string gives a scene without objects, and a caller
// may pass several objects parted by commas.
std::string Scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

/// One object entry with `levels` objects nested below each other, `inner` innermost.
std::string Nested(int levels, const std::string& inner = R"({"name": "Leaf"})") {
    // The first loop opens an object and its list of children at each turn, and the second closes
    // as many, so Nested(2) gives N > N > Leaf. In TemplatesNestedTooDeep no file breaks the limit
    // of 128 by itself, but A and B use up 60 levels each, so C starts at level 121 and passes 128
    // inside its own file, the one the message must name.
    std::string out;
    for (int i = 0; i < levels; ++i)
        out += R"({"name": "N", "children": [)";
    out += inner;
    for (int i = 0; i < levels; ++i)
        out += "]}";
    return out;
}

class BadGameData : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadGameData, FailsWithOneMessageNamingTheFileAndPlace) {
    const BadCase& c = GetParam();
    testing_support::TempFolder folder;
    std::map<std::string, std::string> files = c.files;
    // A case that wants no game file lists the key "-game.json", which only switches off this
    // default. It is erased next, so that no file of that name is written.
    if (!files.count("game.json") && !files.count("-game.json")) files["game.json"] = kGame;
    files.erase("-game.json");
    folder.WriteAll(files);
    // "@loop": the file is a link to itself.
    for (const auto& [name, text] : files)
        if (text == "@loop") {
            // WriteAll has already made a plain file holding the marker text, and create_symlink
            // fails when the name is taken.
            std::filesystem::remove(folder.Path() / name);
            // A link's target is read relative to the folder that holds the link, so only the last
            // part of the path is used: scenes/Main.json points to Main.json beside it, which is
            // itself.
            std::filesystem::create_symlink(std::filesystem::path(name).filename(),
                                            folder.Path() / name);
        }
    Engine engine;
    try {
        // An error may come from Load or from Check; the table doesn't say which, so both run
        // inside the try block.
        GameData::Load(folder.Path())->Check(engine);
        // FAIL returns from the test, so the look for leftover objects below is reached only after
        // a LoadError.
        FAIL() << "loaded without an error";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        EXPECT_NE(message.find(c.text), std::string::npos) << message;
    }
    engine.Step();
    EXPECT_TRUE(engine.Objects().empty()) << "a failed build left objects behind";
}

// Stops in the middle of the component, after a comma: a case adds its field and then closes
// component, list and object. In a scene this text fills columns 14 to 64, which explains the
// column in ValueNestedTooDeep. There the value's brackets start at column 76, inside five lists
// and objects already open, so the 508th bracket opens level 513 and stands at column 75 + 508 =
// 583.
const std::string kProbeOn = R"({"name": "P", "components": [{"type": "LoadProbe", )";

// The two number cases fail at different stages. 1e999 is too big for a double, so parsing stops
// at column 44, where the number starts, and the message knows no field. 1e39 can be parsed but
// exceeds a float's limit of about 3.4e38, so the message can name the field and its element.
// KeyNumberPastTheLastKey uses 40 because the last valid number is 39. Spare.json isn't listed in
// game.json, yet its error must still be found.
INSTANTIATE_TEST_SUITE_P(
    Loader, BadGameData,
    ::testing::Values(
        BadCase{"NoGameFile",
                {{"-game.json", ""}, {"scenes/Main.json", Scene("")}},
                "game.json",
                "no such file"},
        BadCase{"MalformedJson",
                {{"scenes/Main.json", "{\"objects\": [\n  {\"name\": }\n]}"}},
                "scenes/Main.json",
                "line 2, column"},
        BadCase{"NumberBeyondAnyType",
                {{"scenes/Main.json", Scene(R"({"name": "A", "position": [0, 1e999, 0]})")}},
                "scenes/Main.json",
                "line 1, column 44: malformed JSON: number overflow"},
        BadCase{"VectorElementBeyondAFloat",
                {{"scenes/Main.json", Scene(R"({"name": "A", "scale": [1, 1e39, 1]})")}},
                "scenes/Main.json",
                "objects[0].scale[1]: the number is out of range"},
        BadCase{"GameNameMissing", {{"game.json", R"({"scenes": ["Main"]})"}}, "game.json", "name"},
        BadCase{"AdsAppKeyInCapitals",
                {{"game.json", R"({"name": "T", "scenes": ["Main"], "adsAppKey": ")" +
                                   std::string(48, 'A') + R"("})"},
                 {"scenes/Main.json", Scene("")}},
                "game.json",
                "adsAppKey: expected the ad network's application key"},
        BadCase{"AdsAppKeyOneDigitShort",
                {{"game.json", R"({"name": "T", "scenes": ["Main"], "adsAppKey": ")" +
                                   std::string(47, 'a') + R"("})"},
                 {"scenes/Main.json", Scene("")}},
                "game.json",
                "adsAppKey: expected the ad network's application key"},
        BadCase{"AdsAppKeyNotAString",
                {{"game.json", R"({"name": "T", "scenes": ["Main"], "adsAppKey": 12})"},
                 {"scenes/Main.json", Scene("")}},
                "game.json",
                "adsAppKey: expected the ad network's application key"},
        BadCase{"SceneFileMissing",
                {{"game.json", R"({"name": "T", "scenes": ["Main", "Other"]})"},
                 {"scenes/Main.json", Scene("")}},
                "game.json",
                "scenes[1]: there is no scene file"},
        BadCase{"UnknownComponentType",
                {{"scenes/Main.json", Scene(R"({"name": "A", "components": [{"type": "Nope"}]})")}},
                "scenes/Main.json",
                "objects[0].components[0].type: there is no component type 'Nope'"},
        BadCase{"AssetTypeAsComponent",
                {{"scenes/Main.json",
                  Scene(R"({"name": "A", "components": [{"type": "AudioClip"}]})")}},
                "scenes/Main.json",
                "is an asset type"},
        BadCase{"UnknownField",
                {{"scenes/Main.json",
                  Scene(R"({"name": "A", "components": [{"type": "Health", "hp": 3}]})")}},
                "scenes/Main.json",
                "objects[0].components[0].hp: Health has no field 'hp'"},
        BadCase{
            "WrongValueKind",
            {{"scenes/Main.json",
              Scene(R"({"name": "A", "components": [{"type": "Health", "maxHealth": "lots"}]})")}},
            "scenes/Main.json",
            "components[0].maxHealth: expected a number, not a string"},
        BadCase{"FractionForInteger",
                {{"scenes/Main.json", Scene(kProbeOn + R"("count": 1.5}]})")}},
                "scenes/Main.json",
                "components[0].count: expected an integer"},
        BadCase{"BadListElement",
                {{"scenes/Main.json", Scene(kProbeOn + R"("numbers": [1, "two"]}]})")}},
                "scenes/Main.json",
                "components[0].numbers[1]: expected an integer"},
        BadCase{"UnknownRecordField",
                {{"scenes/Main.json",
                  Scene(kProbeOn + R"("entries": [{"score": 2}, {"points": 1}]}]})")}},
                "scenes/Main.json",
                "components[0].entries[1].points: testing_support::ProbeEntry has no field"},
        BadCase{"ShortVector",
                {{"scenes/Main.json", Scene(R"({"name": "A", "position": [1, 2]})")}},
                "scenes/Main.json",
                "objects[0].position: expected [x, y, z]"},
        BadCase{"UnknownObjectKey",
                {{"scenes/Main.json", Scene(R"({"name": "A", "colour": 1})")}},
                "scenes/Main.json",
                "objects[0].colour: unknown key"},
        BadCase{"ObjectWithoutName",
                {{"scenes/Main.json", Scene(R"({"tag": "X"})")}},
                "scenes/Main.json",
                "objects[0].name"},
        BadCase{"TwoRotations",
                {{"scenes/Main.json",
                  Scene(R"({"name": "A", "rotation": [0, 0, 0], "quaternion": [0, 0, 0, 1]})")}},
                "scenes/Main.json",
                "either"},
        BadCase{"ReferenceToNothing",
                {{"scenes/Main.json", Scene(kProbeOn + R"("target": "ghost"}]})")}},
                "scenes/Main.json",
                "components[0].target: nothing in this file has the id 'ghost'"},
        BadCase{"PathToNothing",
                {{"scenes/Main.json", Scene(kProbeOn + R"("target": {"path": "P/Nope"}}]})")}},
                "scenes/Main.json",
                "no object in this file has the path 'P/Nope'"},
        BadCase{"ComponentOfTheWrongType",
                {{"scenes/Main.json",
                  Scene(kProbeOn + R"("camera": "h"}, {"type": "Health", "id": "h"}]})")}},
                "scenes/Main.json",
                "components[0].camera: component 'h' is of type Health, not Camera"},
        BadCase{"ObjectWithoutTheComponent",
                {{"scenes/Main.json",
                  Scene(kProbeOn + R"("camera": "x"}]}, {"id": "x", "name": "X"})")}},
                "scenes/Main.json",
                "object 'x' has no Camera"},
        BadCase{"ComponentForAnObject",
                {{"scenes/Main.json",
                  Scene(kProbeOn + R"("target": "h"}, {"type": "Health", "id": "h"}]})")}},
                "scenes/Main.json",
                "is a component"},
        BadCase{
            "IdUsedTwice",
            {{"scenes/Main.json", Scene(R"({"id": "a", "name": "A"}, {"id": "a", "name": "B"})")}},
            "scenes/Main.json",
            "objects[1].id: the id 'a' is used twice"},
        BadCase{"TemplateInsideItself",
                {{"prefabs/A.json", R"({"name": "A", "children": [{"prefab": "B"}]})"},
                 {"prefabs/B.json", R"({"name": "B", "children": [{"prefab": "A"}]})"},
                 {"scenes/Main.json", Scene("")}},
                "prefabs/B.json",
                "children[0].prefab: the template 'A' would contain itself: A > B > A"},
        BadCase{"UnknownTemplate",
                {{"scenes/Main.json", Scene(R"({"prefab": "Nope"})")}},
                "scenes/Main.json",
                "objects[0].prefab: there is no template named 'Nope'"},
        BadCase{"BrokenTemplate",
                {{"prefabs/T.json",
                  R"({"name": "T", "components": [{"type": "Health", "maxHealth": true}]})"},
                 {"scenes/Main.json", Scene("")}},
                "prefabs/T.json",
                "components[0].maxHealth: expected a number"},
        BadCase{"UnknownAsset",
                {{"scenes/Main.json", Scene(kProbeOn + R"("clip": "nope"}]})")}},
                "scenes/Main.json",
                "components[0].clip: there is no asset named 'nope'"},
        BadCase{"AssetOfTheWrongType",
                {{"assets/Walk.json", R"({"type": "ProbeState"})"},
                 {"scenes/Main.json", Scene(kProbeOn + R"("clip": "Walk"}]})")}},
                "scenes/Main.json",
                "the asset 'Walk' is of type ProbeState, not AudioClip"},
        BadCase{"KeyNameUnknown",
                {{"scenes/Main.json", Scene(kProbeOn + R"("key": "Shift"}]})")}},
                "scenes/Main.json",
                "components[0].key: unknown value 'Shift' (one of \"A\""},
        BadCase{"KeyNumberPastTheLastKey",
                {{"scenes/Main.json", Scene(kProbeOn + R"("key": 40}]})")}},
                "scenes/Main.json",
                "components[0].key: the value 40 is out of range (0 to 39"},
        BadCase{"KeyNumberNegative",
                {{"scenes/Main.json", Scene(kProbeOn + R"("key": -1}]})")}},
                "scenes/Main.json",
                "components[0].key: the value -1 is out of range"},
        BadCase{"KeyOfTheWrongKind",
                {{"scenes/Main.json", Scene(kProbeOn + R"("key": true}]})")}},
                "scenes/Main.json",
                "components[0].key: expected a name"},
        BadCase{"KeyListElementUnknown",
                {{"scenes/Main.json", Scene(kProbeOn + R"("keys": ["Q", "q"]}]})")}},
                "scenes/Main.json",
                "components[0].keys[1]: unknown value 'q'"},
        BadCase{"AssetArgumentUnknown",
                {{"scenes/Main.json", Scene(kProbeOn + R"("id": "p", "onPoke": [
                    {"target": "p", "method": "Choose", "argument": "Run"}]}]})")}},
                "scenes/Main.json",
                "onPoke[0].argument: there is no asset named 'Run'"},
        BadCase{"AssetArgumentOfAnotherType",
                {{"assets/Jingle.json", R"({"type": "AudioClip"})"},
                 {"scenes/Main.json", Scene(kProbeOn + R"("id": "p", "onPoke": [
                    {"target": "p", "method": "Choose", "argument": "Jingle"}]}]})")}},
                "scenes/Main.json",
                "onPoke[0].argument: the asset 'Jingle' is of type AudioClip, not ProbeState"},
        BadCase{"AssetArgumentNotAName",
                {{"scenes/Main.json", Scene(kProbeOn + R"("id": "p", "onPoke": [
                    {"target": "p", "method": "Choose", "argument": 3}]}]})")}},
                "scenes/Main.json",
                "LoadProbe.Choose needs an asset, named by a string, not an integer"},
        BadCase{"AssetArgumentMissing",
                {{"scenes/Main.json", Scene(kProbeOn + R"("id": "p", "onPoke": [
                    {"target": "p", "method": "Choose"}]}]})")}},
                "scenes/Main.json",
                "LoadProbe.Choose needs an argument of kind asset"},
        BadCase{"UnknownAssetType",
                {{"assets/X.json", R"({"type": "Nope"})"}, {"scenes/Main.json", Scene("")}},
                "assets/X.json",
                "type: there is no asset type 'Nope'"},
        BadCase{"AssetFieldOfTheWrongKind",
                {{"assets/list.json",
                  R"({"assets": [{"name": "W", "type": "ProbeState", "duration": "long"}]})"},
                 {"scenes/Main.json", Scene("")}},
                "assets/list.json",
                "assets[0].duration: expected a number"},
        BadCase{"AssetNamedTwice",
                {{"assets/a.json", R"({"assets": [{"name": "W", "type": "Sprite"}]})"},
                 {"assets/W.json", R"({"type": "Sprite"})"},
                 {"scenes/Main.json", Scene("")}},
                "assets/a.json",
                "already an asset named 'W'"},
        BadCase{
            "ListenerWithUnknownMethod",
            {{"scenes/Main.json",
              Scene(kProbeOn + R"("id": "p", "onPoke": [{"target": "p", "method": "Nope"}]}]})")}},
            "scenes/Main.json",
            "onPoke[0].method: LoadProbe has no entry point 'Nope'"},
        BadCase{
            "ListenerArgumentOfTheWrongKind",
            {{"scenes/Main.json",
              Scene(
                  kProbeOn +
                  R"("id": "p", "onPoke": [{"target": "p", "method": "Count", "argument": "three"}]}]})")}},
            "scenes/Main.json",
            "onPoke[0].argument: LoadProbe.Count needs an argument of kind integer"},
        BadCase{
            "ListenerWithoutItsArgument",
            {{"scenes/Main.json",
              Scene(kProbeOn + R"("id": "p", "onPoke": [{"target": "p", "method": "Say"}]}]})")}},
            "scenes/Main.json",
            "onPoke[0]: LoadProbe.Say needs an argument of kind string"},
        BadCase{
            "ListenerOnAnObjectWithoutComponent",
            {{"scenes/Main.json",
              Scene(
                  kProbeOn +
                  R"("onPoke": [{"target": "x", "method": "Poke"}]}]}, {"id": "x", "name": "X"})")}},
            "scenes/Main.json",
            "onPoke[0]: the listener names no \"component\""},
        BadCase{"UnlistedSceneIsCheckedToo",
                {{"scenes/Main.json", Scene("")}, {"scenes/Spare.json", Scene(R"({"name": 5})")}},
                "scenes/Spare.json",
                "objects[0].name"},
        BadCase{"SceneFileNotAnObject",
                {{"scenes/Main.json", "[]"}},
                "scenes/Main.json",
                "holds a JSON object"},
        BadCase{"ObjectsNestedTooDeep",
                {{"scenes/Main.json", Scene(Nested(200))}},
                "scenes/Main.json",
                ".children[0].children[0]: objects nest deeper than 128 levels"},
        BadCase{"TemplatesNestedTooDeep",
                {{"prefabs/A.json", Nested(60, R"({"prefab": "B"})")},
                 {"prefabs/B.json", Nested(60, R"({"prefab": "C"})")},
                 {"prefabs/C.json", Nested(60)},
                 {"scenes/Main.json", Scene("")}},
                "prefabs/C.json",
                "objects nest deeper than 128 levels, templates included"},
        BadCase{"ValueNestedTooDeep",
                {{"scenes/Main.json", Scene(kProbeOn + R"("numbers": )" + std::string(5000, '[') +
                                            std::string(5000, ']') + "}]}")}},
                "scenes/Main.json",
                "line 1, column 583: lists and objects nest deeper than 512 levels"},
        BadCase{
            "NegativeBoxSize",
            {{"scenes/Main.json",
              Scene(
                  R"({"name": "A", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]})")}},
            "scenes/Main.json",
            "objects[0].components[0].size: a box's size can't be negative"},
        BadCase{
            "NegativeRadius",
            {{"scenes/Main.json",
              Scene(
                  R"({"name": "A", "components": [{"type": "SphereCollider", "radius": -0.5}]})")}},
            "scenes/Main.json",
            "components[0].radius: a radius can't be negative"},
        BadCase{
            "NegativeCapsuleHeight",
            {{"scenes/Main.json",
              Scene(
                  R"({"name": "A", "components": [{"type": "CapsuleCollider", "height": -2}]})")}},
            "scenes/Main.json",
            "components[0].height: a height can't be negative"},
        BadCase{"NegativeMass",
                {{"scenes/Main.json",
                  Scene(R"({"name": "A", "components": [{"type": "RigidBody", "mass": -1}]})")}},
                "scenes/Main.json",
                "components[0].mass: a mass can't be negative"},
        BadCase{"SceneFileALinkInALoop",
                {{"scenes/Main.json", "@loop"}},
                "scenes/Main.json",
                "cannot be read: Too many levels of symbolic links"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// Returns the text of the LoadError, or an empty string when the files load and pass the check. No
// file is added here, so the caller must include game.json.
std::string LoadMessage(const std::map<std::string, std::string>& files) {
    testing_support::TempFolder folder;
    folder.WriteAll(files);
    Engine engine;
    try {
        GameData::Load(folder.Path())->Check(engine);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(GameDataMessages, QuoteAHugeNameOrKeyOnlyInPart) {
    // 1 << 20 is 1,048,576 characters, far beyond the 2000 a message may reach below.
    const std::string huge(1 << 20, 'x');
    for (const std::string& scene :
         {Scene(R"({"name": "A", ")" + huge + R"(": 1})"),
          Scene(R"({"name": "A", "components": [{"type": ")" + huge + R"("}]})")}) {
        std::string message = LoadMessage({{"game.json", kGame}, {"scenes/Main.json", scene}});
        // An empty message would pass the size check, so a load without an error has to be caught
        // first.
        ASSERT_FALSE(message.empty());
        // The failure output is cut as well, or a broken limit would print the whole megabyte.
        EXPECT_LT(message.size(), 2000u) << message.substr(0, 300);
        EXPECT_NE(message.find("..."), std::string::npos) << message.substr(0, 300);
    }
}

TEST(GameDataMessages, AFolderThatCannotBeReadIsNotCalledMissing) {
    testing_support::TempFolder folder;
    folder.WriteAll({{"game.json", kGame}, {"scenes/Main.json", Scene("")}});
    namespace fs = std::filesystem;
    // Group and others may enter the top folder, so that the child, running as another user, gets
    // as far as scenes. Otherwise the refusal would come at the top folder and the message would
    // name another place.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::others_read |
                                       fs::perms::others_exec | fs::perms::group_read |
                                       fs::perms::group_exec);
    // With no permission bits left even the owner is refused, so the test also works when it isn't
    // run as root.
    fs::permissions(folder.Path() / "scenes", fs::perms::none);
    // Root reads every folder: the load runs in a child that has given up root.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // After the fork the child works on its own copy of the memory, so its message can reach the
    // parent only through the pipe.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. A run without root skips both calls. Exit code 3 tells the parent that root could
        // not be dropped.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string message = "loaded";
        try {
            GameData::Load(folder.Path());
        } catch (const LoadError& e) {
            message = e.what();
        }
        // The child leaves through _exit, which runs no destructors or exit handlers, so cleaning
        // up the folder and finishing the test run stay with the parent. Code 4 reports a write
        // that failed or was cut short.
        ssize_t written = ::write(pipeFds[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    // Reads until the pipe ends, which happens only when no write end is open; that is why the
    // parent closed its own copy first. Reading comes before waitpid, so a long message can't
    // leave the child stuck on a full pipe while the parent waits.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Put back before the assertions, since a failed ASSERT returns at once and the folder could
    // then not be emptied by its owner.
    fs::permissions(folder.Path() / "scenes", fs::perms::owner_all);
    // A child ended by a signal has no exit code, so WIFEXITED has to be asked before the code is
    // read.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(message.find("scenes: cannot be read: Permission denied"), std::string::npos)
        << message;
}
