/*
 * Walks the object tree and hands changes of state to the engine. Activation, re-parenting and
 * attaching components are forwarded there, while name lookups, paths and ancestry tests follow
 * the parent and child pointers directly. The active-in-hierarchy flag is cached on each object,
 * so a change has to be pushed down through the children.
 */
#include "platform/scene_object.h"

#include "platform/engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    engine_->SetActive(*this, active);
}

void SceneObject::SetParent(SceneObject* parent) {
    engine_->ReParent(*this, parent, true);
}

void SceneObject::SetParentKeepLocal(SceneObject* parent) {
    engine_->ReParent(*this, parent, false);
    transform_.NotifyChanged();  // the world pose now follows the new parent
}

// Destroyed children can still be listed, so they are skipped; among live namesakes the first in
// sibling order wins.
SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (SceneObject* child : children_)
        if (!child->IsDestroyed() && child->name_ == name) return child;
    return nullptr;
}

// With the default `first` of 1, parts[0] stands for this object and is not compared: {"Root",
// "A", "B"} looks up A, then B below it. When `first` is past the end, the result is this object.
SceneObject* SceneObject::FindByParts(const std::vector<std::string>& parts,
                                      std::size_t first) const {
    const SceneObject* at = this;
    for (std::size_t i = first; i < parts.size() && at != nullptr; ++i)
        at = at->FindChild(parts[i]);
    return const_cast<SceneObject*>(at);
}

std::vector<std::string> SplitObjectPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        // On the last name `slash` is npos, and npos - start still covers the whole remainder.
        // "A//B" gives "A", "", "B", and an empty path gives one empty name.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_ != nullptr)
        o = o->parent_;
    return o;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_)
        path = o->name_ + "/" + path;
    return path;
}

void SceneObject::AttachComponent(std::shared_ptr<Component> c, std::uint32_t hooks) {
    engine_->AttachComponent(*this, std::move(c), hooks);
}

ComponentArena& SceneObject::ArenaFor(std::uint32_t hooks) {
    return engine_->arenas_.For(hooks);
}

void SceneObject::RefreshActiveInHierarchy() {
    // Uses the parent's cached flag, so the parent must be refreshed first; that is why the
    // recursion follows this line.
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    for (SceneObject* child : children_)
        child->RefreshActiveInHierarchy();
}

}  // namespace platform
