/*
 * Turns templates into live object trees: Instantiate delegates the work to Build and traces a
 * copy that was made.
 */
#include "platform/asset.h"

#include "platform/engine.h"

namespace platform {

SceneObject* Prefab::Instantiate(Engine& engine, SceneObject* parent, std::optional<Vec3> position,
                                 std::optional<Quat> rotation) const {
    SceneObject* copy = Build(engine, parent, position, rotation);
    Log& log = engine.GetLog();
    if (copy != nullptr && log.Tracing()) log.Trace("spawn", copy->Path() + " " + Name());
    return copy;
}

SceneObject* BuiltPrefab::Build(Engine& engine, SceneObject* parent, std::optional<Vec3> position,
                                std::optional<Quat> rotation) const {
    // Opened before the build and held until return, so the copy is also parented and placed
    // before its hooks run.
    Engine::ConstructionScope scope(engine);
    SceneObject* root = build_ ? build_(engine) : nullptr;
    if (root == nullptr) return nullptr;
    // Parent first: with an unrotated, unscaled parent at x = 10, placing at x = 3 and then
    // parenting with local values kept would end at 13.
    if (parent != nullptr) root->SetParentKeepLocal(parent);
    if (position) root->GetTransform().SetPosition(*position);
    if (rotation) root->GetTransform().SetRotation(*rotation);
    return root;
}

}  // namespace platform
