#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/component_arena.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace platform {

class Engine;

/// The names of an object path ("Root/Child/Leaf"), in order.
std::vector<std::string> SplitObjectPath(const std::string& path);

/// An object of a scene: a name, a tag, a layer, an active flag, a place in the hierarchy,
/// a transform and components. Created and owned by the Engine; refer to it with Ref.
class SceneObject : public Lifetime {
  public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The object's own flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Its own flag and those of all its parents.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    /// Re-parents keeping the world position, rotation and scale. Null makes it a root.
    /// Refused (with an error) when it would make a cycle.
    void SetParent(SceneObject* parent);
    /// Re-parents keeping the local values.
    void SetParentKeepLocal(SceneObject* parent);
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// A direct child of that name (active or not), or null.
    SceneObject* FindChild(const std::string& name) const;
    /// The object reached from here by the child names `parts[first]`, `parts[first + 1]`...
    SceneObject* FindByParts(const std::vector<std::string>& parts, std::size_t first = 1) const;
    SceneObject* Root();
    bool IsDescendantOf(const SceneObject& ancestor) const;
    /// Names from the root down, joined by '/'.
    std::string Path() const;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = MakeInArena<T>(ArenaFor(HookMaskOf<T>()), std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), HookMaskOf<T>());
        return raw;
    }
    /// The first live component of that type (or derived from it) on this object.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object, then its children in sibling order, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive) {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive) {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    /// This object or the nearest parent holding one.
    template <class T>
    T* GetComponentInParent() {
        for (SceneObject* o = this; o != nullptr; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    Engine& GetEngine() const { return *engine_; }
    bool KeptAcrossLoads() const { return kept_; }

  private:
    friend class Engine;
    friend class Component;
    SceneObject(Engine& engine, std::string name);

    void AttachComponent(std::shared_ptr<Component> c, std::uint32_t hooks);
    ComponentArena& ArenaFor(std::uint32_t hooks);
    void RefreshActiveInHierarchy();
    template <class T>
    static void CollectInChildren(SceneObject& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.activeInHierarchy_) return;
        if (o.IsDestroyed()) return;
        for (auto& c : o.components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* child : o.children_)
            CollectInChildren(*child, includeInactive, out);
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool kept_ = false;
    bool constructing_ = false;  // built inside a construction scope; hooks wait for its end
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_{*this};
};

}  // namespace platform
