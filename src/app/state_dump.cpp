/*
 * Builds a one-line JSON picture of the running game. StateLine gathers the preferences, the save
 * file, the scene and the objects into an ordered JSON value, whose keys stay in the order they
 * were added. AddObjects walks the object tree, and Components lets the registry report a
 * component's values into a ComponentEntry, which writes them beside the type and the enabled
 * flag. Floats pass through Clean on the way, so the text shows the short decimal form.
 */
#include "app/state_dump.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/loading/json_file.h"

#include "platform/registration.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

/// The float as its shortest decimal text reads, so 0.1f prints as 0.1.
double Clean(float f) {
    if (f == 0) return 0.0;  // no "-0.0"
    // The shortest text of a float is well under 32 characters, so to_chars has room and a place
    // is left for the terminator.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    // Widening 0.1f directly would print as 0.10000000149011612; reading the text 0.1 back gives
    // the double that prints as 0.1.
    return std::strtod(buf, nullptr);
}

// A missing file, one nested too deeply and one that is not valid JSON give null alike, so a bad
// save does not stop the dump.
Json SaveFile(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "save.json", std::ios::binary);
    if (!in.is_open()) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    if (platform::FindTooDeep(text.str()) != std::string::npos) return nullptr;
    // With exceptions off, a syntax error comes back as a discarded value, which the next line
    // turns into null.
    Json doc = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    return doc.is_discarded() ? Json(nullptr) : doc;
}

/// A component's entry: what its type lets a person see, beside its type and enabled flag.
class ComponentEntry final : public platform::ObservedValues {
  public:
    // Writes straight into the caller's entry, which must outlive this object. A name that is
    // already present has its value replaced.
    explicit ComponentEntry(Json& out) : out_(out) {}
    void Add(const char* name, bool value) override { out_[name] = value; }
    void Add(const char* name, int value) override { out_[name] = value; }
    void Add(const char* name, float value) override { out_[name] = Clean(value); }
    void Add(const char* name, const std::string& value) override { out_[name] = value; }
    void Add(const char* name, const platform::Vec3& v) override {
        out_[name] = {Clean(v.x), Clean(v.y), Clean(v.z)};
    }
    void Add(const char* name, const platform::Color& c) override {
        out_[name] = {Clean(c.r), Clean(c.g), Clean(c.b), Clean(c.a)};
    }
    void Add(const char* name, const platform::Asset* a) override {
        out_[name] = a != nullptr ? Json(a->AssetName()) : Json(nullptr);
    }

  private:
    Json& out_;
};

Json Components(const platform::SceneObject& o) {
    const platform::Registry& registry = platform::Registry::Global();
    Json list = Json::array();
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        Json entry = {{"type", registry.NameOf(*c)}, {"enabled", c->Enabled()}};
        // Refers to entry, so observing has to be finished before entry is moved into the list.
        ComponentEntry values(entry);
        registry.Observe(*c, values);
        list.push_back(std::move(entry));
    }
    return list;
}

// Adds the parent before its children to one flat list, where the path tells the nesting. A
// destroyed child is left out together with everything below it.
void AddObjects(const platform::SceneObject& o, Json& out) {
    platform::Vec3 p = o.GetTransform().Position();
    out.push_back({{"path", o.Path()},
                   {"active", o.ActiveSelf()},
                   {"activeInHierarchy", o.ActiveInHierarchy()},
                   {"position", {Clean(p.x), Clean(p.y), Clean(p.z)}},
                   {"components", Components(o)}});
    for (const platform::SceneObject* child : o.Children())
        if (!child->IsDestroyed()) AddObjects(*child, out);
}

}  // namespace

std::string StateLine(platform::Engine& engine, const std::filesystem::path& dataDir) {
    Json state = Json::object();
    // Must be an object before get_ref asks for one, as a type mismatch throws. The cast works
    // because the ordered object's storage derives from a vector of pairs.
    Json prefs = Json::object();
    // The keys come unique and sorted: appended as they are, since an ordered object's
    // insertion looks for the key first, which made a large store's dump quadratic.
    auto& entries = static_cast<std::vector<std::pair<const std::string, Json>>&>(
        prefs.get_ref<Json::object_t&>());
    entries.reserve(engine.Prefs().All().size());
    for (const auto& [key, value] : engine.Prefs().All()) {
        if (const int* i = std::get_if<int>(&value))
            entries.emplace_back(key, *i);
        else
            entries.emplace_back(key, Clean(std::get<float>(value)));
    }
    state["prefs"] = std::move(prefs);
    // Read from disk at this moment, so it shows what was last written there.
    state["save"] = SaveFile(dataDir);
    platform::SceneInfo scene = engine.ActiveScene();
    state["scene"] = {{"name", scene.name}, {"buildIndex", scene.buildIndex}};
    Json objects = Json::array();
    for (const platform::SceneObject* root : engine.Roots())
        AddObjects(*root, objects);
    state["objects"] = std::move(objects);
    // An indent of -1 keeps the JSON on one line, and the replace handler substitutes invalid
    // UTF-8 where the default would throw.
    return "STATE " + state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
