/*
 * Turns a game folder into documents held in memory and builds scenes from them on request. Load
 * fills one GameData in a fixed order: the game file, the templates, the assets, then the scene
 * files, which are compared with the game file's list. After that the stored maps and lists are
 * only read, so pointers into them stay valid while the GameData lives. Data that does not fit
 * leaves as a LoadError, except from the scene builders handed to the engine, which log it.
 */
#include "platform/loading/game_data.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/loading/json_file.h"
#include "platform/loading/load_error.h"
#include "platform/loading/loaded_prefab.h"
#include "platform/loading/object_builder.h"

namespace platform {
namespace {

/// The *.json files of a folder, sorted by name so every run reads them in one order.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    // A missing folder gives an empty list, so a game may do without a prefabs folder. Only an
    // error that CannotBeRead accepts, such as a denied permission, throws.
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        if (CannotBeRead(ec))
            throw LoadError(folder.string(), "", "cannot be read: " + ec.message());
        return out;
    }
    std::filesystem::directory_iterator it(folder, ec), end;
    // Both opening and stepping report through ec. A failure halfway ends the loop and throws
    // below, so a partial list is never returned.
    for (; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") out.push_back(it->path());
    if (ec) throw LoadError(folder.string(), "", "cannot be read: " + ec.message());
    std::sort(out.begin(), out.end());
    return out;
}

bool AppKey(const std::string& key) {
    return key.size() == 48 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// These names become part of a path, so "level1" passes while "", "..", "a/b" and "a\b" are
// refused.
bool PlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// Made through make_shared like Load's result, because AddScenesTo calls shared_from_this, which
// needs a shared_ptr owner.
std::shared_ptr<GameData> GameData::Empty() {
    return std::make_shared<GameData>();
}

std::shared_ptr<GameData> GameData::Load(const std::filesystem::path& folder) {
    auto data = std::make_shared<GameData>();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw LoadError(folder.string(), "",
                        CannotBeRead(ec) ? "cannot be read: " + ec.message()
                                         : std::string("cannot be read: it is not a game folder"));
    // The game file must come before the scenes, since ReadScenes checks info_.scenes against the
    // files it finds. The assets are loaded with this GameData as their library, when the
    // templates are already in prefabs_.
    data->ReadGameFile(folder / "game.json");
    data->ReadPrefabs(folder / "prefabs");
    data->assets_.Load(JsonFiles(folder / "assets"), *data);
    data->ReadScenes(folder / "scenes");
    // Each template gets only a weak reference back. A shared one would form a cycle, as GameData
    // owns the templates, and neither would ever be freed.
    for (auto& [name, prefab] : data->prefabs_)
        prefab->SetGame(data);
    return data;
}

void GameData::ReadGameFile(const std::filesystem::path& path) {
    const std::string file = path.string();
    nlohmann::json doc = ReadJsonFile(path);
    if (!doc.is_object())
        throw LoadError(file, "", "expected a JSON object, not " + JsonKindName(doc));
    for (const auto& [key, value] : doc.items())
        if (key != "name" && key != "screen" && key != "scenes" && key != "adsAppKey")
            throw LoadError(file, key,
                            "unknown key (game.json has name, screen, scenes and adsAppKey)");
    // The test with contains comes first because indexing this non-const document with a missing
    // key would insert a null entry.
    if (!doc.contains("name") || !doc["name"].is_string() ||
        !PlainFolderName(doc["name"].get<std::string>()))
        throw LoadError(file, "name",
                        "the game needs a name (a string that can name a folder: no '/')");
    info_.name = doc["name"].get<std::string>();
    if (doc.contains("screen")) {
        const auto& screen = doc["screen"];
        // Checks one side and stores it. The range 1 to 100000 is tested as a 64-bit value before
        // narrowing to int, so 4294967297 is refused rather than cut down to 1. A screen that is
        // no object fails here too, before its keys are walked below.
        auto side = [&](const char* key, int& out) {
            if (!screen.is_object() || !screen.contains(key) || !screen[key].is_number_integer() ||
                screen[key].get<std::int64_t>() <= 0 || screen[key].get<std::int64_t>() > 100000)
                throw LoadError(
                    file, std::string("screen.") + key,
                    "expected {\"width\": pixels, \"height\": pixels}, positive integers");
            out = screen[key].get<int>();
        };
        // Both sides are required once "screen" is present; without it the defaults of GameInfo
        // stay.
        side("width", info_.screenWidth);
        side("height", info_.screenHeight);
        for (const auto& [key, value] : screen.items())
            if (key != "width" && key != "height")
                throw LoadError(file, "screen." + key, "unknown key (screen has width and height)");
    }
    if (doc.contains("adsAppKey")) {
        const auto& key = doc["adsAppKey"];
        // The key itself stays out of the message: it is the game's, not the log's.
        if (!key.is_string() || !AppKey(key.get<std::string>()))
            throw LoadError(file, "adsAppKey",
                            "expected the ad network's application key: a string of 48 lowercase "
                            "hexadecimal digits");
        info_.adsAppKey = key.get<std::string>();
    }
    if (!doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty())
        throw LoadError(file, "scenes", "expected the list of scene names in build order");
    const auto& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string where = "scenes[" + std::to_string(i) + "]";
        if (!scenes[i].is_string() || !PlainFolderName(scenes[i].get<std::string>()))
            throw LoadError(file, where, "expected a scene name (the file scenes/<name>.json)");
        const std::string name = scenes[i].get<std::string>();
        // With ["a", "b", "a"] the third entry finds "a" already stored, and the error names
        // scenes[2].
        if (std::find(info_.scenes.begin(), info_.scenes.end(), name) != info_.scenes.end())
            throw LoadError(file, where, "the scene '" + name + "' is listed twice");
        info_.scenes.push_back(name);
    }
}

void GameData::ReadPrefabs(const std::filesystem::path& folder) {
    for (const auto& path : JsonFiles(folder)) {
        nlohmann::json doc = ReadJsonFile(path);
        if (!doc.is_object())
            throw LoadError(path.string(), "",
                            "a template file holds one object entry, not " + JsonKindName(doc));
        // The file name without its extension is the template's name: door.json becomes "door".
        // The contents are not checked beyond being an object until the template is built.
        const std::string name = path.stem().string();
        prefabs_[name] = std::make_shared<LoadedPrefab>(name, path.string(), std::move(doc));
    }
}

void GameData::ReadScenes(const std::filesystem::path& folder) {
    for (const auto& path : JsonFiles(folder)) {
        const std::string file = path.string();
        nlohmann::json doc = ReadJsonFile(path);
        if (!doc.is_object())
            throw LoadError(file, "", "a scene file holds a JSON object, not " + JsonKindName(doc));
        for (const auto& [key, value] : doc.items())
            if (key != "objects")
                throw LoadError(file, key, "unknown key (a scene file has only \"objects\")");
        if (doc.contains("objects") && !doc["objects"].is_array())
            throw LoadError(file, "objects",
                            "expected a list of objects, not " + JsonKindName(doc["objects"]));
        // Files that game.json does not list are kept as well: Check builds them, but
        // SceneDocument does not hand them out.
        scenes_.push_back({path.stem().string(), file, std::move(doc)});
    }
    const std::string gameFile = (folder.parent_path() / "game.json").string();
    // Runs after all files are read, so that every listed scene is known to have a document.
    // AddScenesTo relies on this when it uses FindScene's result without a null test.
    for (std::size_t i = 0; i < info_.scenes.size(); ++i)
        if (FindScene(info_.scenes[i]) == nullptr)
            throw LoadError(
                gameFile, "scenes[" + std::to_string(i) + "]",
                "there is no scene file " + (folder / (info_.scenes[i] + ".json")).string());
}

// The pointer refers into scenes_, so it holds only as long as that vector is not changed.
const GameData::SceneFile* GameData::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

// Looks in the build order first, so a scene file that exists but is not listed gives null, just
// like an unknown name.
const nlohmann::json* GameData::SceneDocument(const std::string& name) const {
    if (std::find(info_.scenes.begin(), info_.scenes.end(), name) == info_.scenes.end())
        return nullptr;
    const SceneFile* s = FindScene(name);
    return s != nullptr ? &s->doc : nullptr;
}

PrefabRef GameData::FindPrefab(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second;
}

// Returns a borrowed pointer, unlike FindPrefab; it must not outlive this GameData.
const LoadedPrefab* GameData::FindLoadedPrefab(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second.get();
}

std::vector<SceneObject*> GameData::BuildScene(Engine& engine, const nlohmann::json& doc,
                                               const std::string& file) const {
    // Starts empty because no template is being built around a scene.
    std::vector<std::string> chain;
    ObjectBuilder builder(engine, *this, file, chain);
    try {
        // ReadScenes makes the same shape checks, but this method also accepts documents that did
        // not come through it.
        if (!doc.is_object())
            throw LoadError(file, "", "a scene file holds a JSON object, not " + JsonKindName(doc));
        for (const auto& [key, value] : doc.items())
            if (key != "objects")
                throw LoadError(file, key, "unknown key (a scene file has only \"objects\")");
        if (doc.contains("objects")) {
            const auto& objects = doc["objects"];
            // The scopes keep the builder's path in step with the loop, so the third entry is
            // objects[2]. They pop on an exception too.
            JsonPath::Scope at(builder.Path(), "objects");
            if (!objects.is_array())
                throw LoadError(file, "objects",
                                "expected a list of objects, not " + JsonKindName(objects));
            for (std::size_t i = 0; i < objects.size(); ++i) {
                JsonPath::Scope item(builder.Path(), i);
                builder.Build(objects[i], nullptr);
            }
        }
        builder.Finish();
    } catch (...) {
        // Catches everything, not just LoadError, so that no failure leaves half a scene in the
        // engine.
        builder.Rollback();
        throw;
    }
    return builder.Tops();
}

void GameData::Check(Engine& engine) const {
    for (const auto& [name, prefab] : prefabs_) {
        Engine::ConstructionScope scope(engine);
        // The chain must end with the template being built, so it starts with this one's own name.
        std::vector<std::string> chain{name};
        // The tree is destroyed while the construction scope is still open, which is what keeps
        // its hooks from running. Each template and scene has a scope of its own.
        engine.Destroy(prefab->BuildTree(engine, nullptr, *this, chain));
    }
    for (const auto& scene : scenes_) {
        Engine::ConstructionScope scope(engine);
        for (SceneObject* root : BuildScene(engine, scene.doc, scene.file))
            engine.Destroy(root);
    }
}

void GameData::AddScenesTo(Engine& engine) const {
    std::shared_ptr<const GameData> self = shared_from_this();
    for (const auto& name : info_.scenes) {
        const SceneFile* scene = FindScene(name);
        // The builder may run long after this method returns. Its copy of self keeps the GameData
        // alive, and with it the document that the raw scene pointer refers to.
        engine.AddScene(name, [self, scene](Engine& e) {
            try {
                self->BuildScene(e, scene->doc, scene->file);
            } catch (const LoadError& error) {
                // A LoadError ends here as a log entry, after BuildScene has removed its objects;
                // other exceptions pass on to the engine.
                e.GetLog().Error(std::string("Scene '") + scene->name +
                                 "' failed to load: " + error.what());
            }
        });
    }
}

}  // namespace platform
