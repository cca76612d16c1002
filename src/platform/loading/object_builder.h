#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/loading/json_path.h"
#include "platform/loading/links.h"
#include "platform/ref.h"

namespace platform {

class Engine;
class GameData;
class SceneObject;

/// Builds the objects of one scene or template file into an engine: objects with their
/// transforms and components, template copies, and then every reference between them.
/// Use it inside a construction scope: hooks must wait until Finish has set the references.
/// On an error (a LoadError) call Rollback, which removes what was built before any hook ran.
class ObjectBuilder {
  public:
    /// How deep objects may nest, counting those of the templates copied into them: the
    /// building recurses, and a bound keeps it far from the end of the stack.
    static constexpr int kMaxNesting = 128;

    /// `chain` lists the templates being built around this one, to refuse one inside itself.
    ObjectBuilder(Engine& engine, const GameData& data, std::string file,
                  std::vector<std::string>& chain);

    /// Builds the entry found at the current path (see Path()) below `parent`.
    SceneObject* Build(const nlohmann::json& entry, SceneObject* parent);
    /// Resolves every reference of the file.
    void Finish() { links_.Resolve(); }
    void Rollback();

    JsonPath& Path() { return path_; }
    /// The objects built at the top (roots, or children of the given parents).
    std::vector<SceneObject*> Tops() const;

  private:
    SceneObject* BuildPlain(const nlohmann::json& entry, SceneObject* parent);
    SceneObject* BuildCopy(const nlohmann::json& entry, SceneObject* parent);
    void ReadCommon(const nlohmann::json& entry, SceneObject& o);
    void AddComponent(const nlohmann::json& entry, SceneObject& o);
    [[noreturn]] void Fail(const std::string& what) const;

    Engine& engine_;
    const GameData& data_;
    std::string file_;
    std::vector<std::string>& chain_;
    JsonPath path_;
    Links links_;
    std::vector<Ref<SceneObject>> tops_;
    int depth_ = 0;
};

}  // namespace platform
