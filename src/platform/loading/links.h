#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class SceneObject;

/// The ids of one scene or template file and the references waiting for them. References
/// are resolved only once every object of the file exists, so they may point forwards.
class Links {
  public:
    struct Target {
        SceneObject* object = nullptr;   // always set
        Component* component = nullptr;  // set when the id names a component
        std::string label;               // how errors name it
    };

    explicit Links(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    /// Throws LoadError when the id is taken.
    void AddObject(const std::string& id, SceneObject& object, const std::string& where);
    void AddComponent(const std::string& id, Component& component, const std::string& where);
    /// A root object of this file, where paths start.
    void AddRoot(SceneObject& object) { roots_.push_back(&object); }

    /// Runs `resolve` at Resolve(); it throws LoadError for a reference that does not fit.
    void Defer(std::function<void()> resolve) { pending_.push_back(std::move(resolve)); }
    void Resolve();

    /// `ref` is an id (a string) or {"path": "Root/Child"}. Throws LoadError naming `where`.
    Target Find(const nlohmann::json& ref, const std::string& where) const;
    /// Throws LoadError unless `ref` has one of the two shapes (checked before resolving).
    void CheckShape(const nlohmann::json& ref, const std::string& where) const;

  private:
    SceneObject* FindPath(const std::string& path) const;

    std::string file_;
    std::unordered_map<std::string, Target> ids_;
    std::vector<SceneObject*> roots_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace platform
