/*
 * Builds copies of a template from its stored document. BuildTree does the work and throws on bad
 * data, while Build wraps it for use in a running game, logging a LoadError and returning null.
 */
#include "platform/loading/loaded_prefab.h"

#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "platform/loading/object_builder.h"

namespace platform {

SceneObject* LoadedPrefab::BuildTree(Engine& engine, SceneObject* parent, const GameData& data,
                                     std::vector<std::string>& chain) const {
    ObjectBuilder builder(engine, data, file_, chain);
    try {
        SceneObject* root = builder.Build(doc_, parent);
        builder.Finish();
        return root;
    } catch (...) {
        builder.Rollback();
        throw;
    }
}

SceneObject* LoadedPrefab::Build(Engine& engine, SceneObject* parent, std::optional<Vec3> position,
                                 std::optional<Quat> rotation) const {
    // The locked pointer keeps the game's data alive until the copy is finished.
    std::shared_ptr<const GameData> data = data_.lock();
    if (!data) {
        engine.GetLog().Error("The template '" + name_ + "' can't be copied: its game is unloaded");
        return nullptr;
    }
    // Stays open until the return, so the parent, position and rotation are set within the same
    // construction scope.
    Engine::ConstructionScope scope(engine);
    std::vector<std::string> chain{name_};
    SceneObject* root = nullptr;
    try {
        root = BuildTree(engine, nullptr, *data, chain);
    } catch (const LoadError& e) {
        engine.GetLog().Error(std::string("The template '") + name_ +
                              "' can't be copied: " + e.what());
        return nullptr;
    }
    if (parent != nullptr) root->SetParentKeepLocal(parent);
    // Without a given position or rotation the template's stored one remains.
    if (position) root->GetTransform().SetPosition(*position);
    if (rotation) root->GetTransform().SetRotation(*rotation);
    return root;
}

}  // namespace platform
