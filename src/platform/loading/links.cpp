/*
 * Keeps the ids and root objects of one file and finds what a reference in that file means.
 * Objects and components are added while the file is built, and deferred work runs in Resolve once
 * they are all known. Find then looks up an id in the table or walks a path from the roots.
 */
#include "platform/loading/links.h"

#include "platform/loading/json_file.h"
#include "platform/loading/load_error.h"
#include "platform/scene_object.h"

namespace platform {

void Links::AddObject(const std::string& id, SceneObject& object, const std::string& where) {
    // Objects and components share one table, so an id used for both clashes too. emplace leaves
    // the first entry untouched.
    if (!ids_.emplace(id, Target{&object, nullptr, "object '" + id + "'"}).second)
        throw LoadError(file_, where, "the id '" + id + "' is used twice in this file");
}

void Links::AddComponent(const std::string& id, Component& component, const std::string& where) {
    if (!ids_.emplace(id, Target{&component.Object(), &component, "component '" + id + "'"}).second)
        throw LoadError(file_, where, "the id '" + id + "' is used twice in this file");
}

void Links::Resolve() {
    // By index: nothing adds while resolving, but keep it safe.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        pending_[i]();
    pending_.clear();
}

void Links::CheckShape(const nlohmann::json& ref, const std::string& where) const {
    if (ref.is_string()) return;
    // The size test refuses extra keys, such as {"path": "A", "x": 1}.
    if (ref.is_object() && ref.size() == 1 && ref.contains("path") && ref["path"].is_string())
        return;
    throw LoadError(
        file_, where,
        "a reference is an id (a string) or {\"path\": \"Root/Child\"}, not " + JsonKindName(ref));
}

Links::Target Links::Find(const nlohmann::json& ref, const std::string& where) const {
    // Repeated here because ref is const, and indexing it without a "path" key would be undefined.
    CheckShape(ref, where);
    if (ref.is_string()) {
        auto it = ids_.find(ref.get<std::string>());
        if (it == ids_.end())
            throw LoadError(file_, where,
                            "nothing in this file has the id '" + ref.get<std::string>() + "'");
        return it->second;
    }
    const std::string path = ref["path"].get<std::string>();
    SceneObject* found = FindPath(path);
    if (found == nullptr)
        throw LoadError(file_, where, "no object in this file has the path '" + path + "'");
    // A path only ever names an object, so component stays null.
    return Target{found, nullptr, "object '" + path + "'"};
}

SceneObject* Links::FindPath(const std::string& path) const {
    const std::vector<std::string> parts = SplitObjectPath(path);
    for (SceneObject* root : roots_) {
        if (root->Name() != parts[0]) continue;
        // Roots may share a name, so a failed search goes on to the next one; the first match in
        // the order added wins.
        if (SceneObject* at = root->FindByParts(parts)) return at;
    }
    return nullptr;
}

}  // namespace platform
