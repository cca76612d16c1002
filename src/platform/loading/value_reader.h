#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/loading/json_path.h"
#include "platform/registration.h"

namespace platform {

class Library;
class Links;

/// Reads field values out of scene, template and asset files for the registry. Scalars are
/// read at once; references to objects, components and events are handed to `links` and
/// resolved when every object of the file exists. Without links (asset files) a reference to
/// a scene object is an error. The first error is kept; every later read still returns false.
class ValueReader final : public FieldReader {
  public:
    ValueReader(std::string file, JsonPath& path, const Library& library, Links* links)
        : file_(std::move(file)), path_(path), library_(library), links_(links) {}

    /// Called with each asset-to-asset link made, so the owner can cut loops at the end.
    void OnAssetLink(std::function<void(std::function<bool(std::shared_ptr<Asset>)>)> fn) {
        onAssetLink_ = std::move(fn);
    }

    /// Throws the first error as a LoadError (a generic one when none was recorded).
    [[noreturn]] void ThrowError() const;
    /// Records an error at the current path; returns false.
    bool Fail(const std::string& what) override;

    bool Read(const nlohmann::json& v, bool& out) override;
    bool Read(const nlohmann::json& v, int& out) override;
    bool Read(const nlohmann::json& v, float& out) override;
    bool Read(const nlohmann::json& v, std::string& out) override;
    bool Read(const nlohmann::json& v, Vec2& out) override;
    bool Read(const nlohmann::json& v, Vec3& out) override;
    bool Read(const nlohmann::json& v, Quat& out) override;
    bool Read(const nlohmann::json& v, Color& out) override;
    bool ReadEnum(const nlohmann::json& v, std::span<const std::string_view> names,
                  int& out) override;
    bool ReadObjectRef(const nlohmann::json& v, std::function<bool(SceneObject*)> assign) override;
    bool ReadComponentRef(const nlohmann::json& v, std::type_index type,
                          std::function<bool(Component*)> assign) override;
    bool ReadAssetRef(const nlohmann::json& v, std::type_index type,
                      std::function<bool(std::shared_ptr<Asset>)> assign) override;
    bool ReadPrefabRef(const nlohmann::json& v, std::function<void(PrefabRef)> assign) override;
    bool ReadEvent(const nlohmann::json& v, DesignerEvent& out) override;
    bool ReadList(const nlohmann::json& v, std::size_t& count) override;
    const nlohmann::json& At(const nlohmann::json& list, std::size_t index) override {
        return list[index];
    }
    bool ReadRecord(const nlohmann::json& v, void* record, const std::vector<FieldInfo>& fields,
                    std::type_index type) override;
    void PushIndex(std::size_t index) override { path_.Push(index); }
    void Pop() override { path_.Pop(); }

  private:
    bool ReadNumbers(const nlohmann::json& v, std::size_t minCount, std::size_t maxCount,
                     const char* shape, float* out);
    bool NeedLinks(const char* what);
    bool CheckReferenceShape(const nlohmann::json& v, const std::string& where);
    bool ReadListener(const nlohmann::json& v, DesignerEvent& out);

    std::string file_;
    JsonPath& path_;
    const Library& library_;
    Links* links_;
    std::optional<std::string> error_;
    std::string errorWhere_;
    std::function<void(std::function<bool(std::shared_ptr<Asset>)>)> onAssetLink_;
};

/// The registered name of a type, or its C++ name when it is not registered.
std::string TypeNameOf(std::type_index type);

}  // namespace platform
