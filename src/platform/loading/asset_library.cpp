/*
 * Loads asset files in two passes. Create makes each asset from its type name, registers it under
 * its own name and queues an Entry; the second pass then reads the fields through the type's
 * reflection data. Links between assets that the reader reports are kept as assign functions, and
 * the destructor calls them with null to break ownership cycles.
 */
#include "platform/loading/asset_library.h"

#include "platform/loading/json_file.h"
#include "platform/loading/json_path.h"
#include "platform/loading/library.h"
#include "platform/loading/load_error.h"
#include "platform/loading/value_reader.h"
#include "platform/registration.h"

namespace platform {

// Carries one asset from the first pass to the second. The fields are a copy because the parsed
// document lives only while its file is handled.
struct AssetLibrary::Entry {
    std::string file;
    JsonPath path;  // of the entry inside its file
    nlohmann::json fields;
    std::shared_ptr<Asset> asset;
    const TypeInfo* info = nullptr;
};

AssetLibrary::~AssetLibrary() {
    // Two assets that hold each other would keep their counts above zero forever. The links are
    // cut while byName_ still owns the assets, so the objects written to are still alive.
    for (auto& unlink : links_)
        unlink(nullptr);
}

std::shared_ptr<Asset> AssetLibrary::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void AssetLibrary::Create(const std::string& file, const std::string& where,
                          const std::string& name, const nlohmann::json& entry,
                          std::vector<Entry>& out) {
    if (!entry.contains("type") || !entry["type"].is_string())
        throw LoadError(file, where.empty() ? "type" : where + ".type",
                        "an asset needs its type name (a string)");
    const std::string type = entry["type"].get<std::string>();
    const TypeInfo* info = Registry::Global().Find(type);
    // For a file with a single asset `where` is empty and the place is just "type"; in a list it
    // reads like "assets[2].type".
    const std::string at = where.empty() ? "type" : where + ".type";
    if (info == nullptr) throw LoadError(file, at, "there is no asset type '" + type + "'");
    if (!info->isAsset || !info->create)
        throw LoadError(file, at, "'" + type + "' is a component type, not an asset");
    // Names are shared by all files and by repeated Load calls: a file step.json holding one asset
    // collides with a list entry named "step".
    if (byName_.count(name) != 0)
        throw LoadError(file, where, "there is already an asset named '" + name + "'");
    std::shared_ptr<Asset> asset = info->create();
    asset->SetAssetName(name);
    byName_[name] = asset;
    Entry e;
    e.file = file;
    e.fields = entry;
    e.asset = std::move(asset);
    e.info = info;
    out.push_back(std::move(e));
}

void AssetLibrary::Load(const std::vector<std::filesystem::path>& files, const Library& names) {
    std::vector<Entry> entries;
    for (const auto& path : files) {
        const std::string file = path.string();
        nlohmann::json doc = ReadJsonFile(path);
        if (!doc.is_object())
            throw LoadError(file, "",
                            "an asset file holds a JSON object, not " + JsonKindName(doc));
        if (!doc.contains("assets")) {
            // The whole document is the entry here, and the file name without its extension
            // becomes the asset's name. The entry's path stays empty, which the second pass takes
            // as the sign of a file with one asset.
            Create(file, "", path.stem().string(), doc, entries);
            continue;
        }
        for (const auto& [key, value] : doc.items())
            if (key != "assets")
                throw LoadError(file, key,
                                "unknown key (a file of several assets has only \"assets\")");
        const auto& list = doc["assets"];
        if (!list.is_array())
            throw LoadError(file, "assets", "expected a list of assets, not " + JsonKindName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "assets[" + std::to_string(i) + "]";
            const auto& entry = list[i];
            if (!entry.is_object())
                throw LoadError(file, where,
                                "an asset is a JSON object, not " + JsonKindName(entry));
            if (!entry.contains("name") || !entry["name"].is_string() ||
                entry["name"].get<std::string>().empty())
                throw LoadError(file, where + ".name",
                                "an asset in a list needs a name (a string)");
            Create(file, where, entry["name"].get<std::string>(), entry, entries);
            // back() is the entry Create has just added. Its path is set so that errors in the
            // second pass can tell the place in the list.
            entries.back().path.Push(std::string("assets"));
            entries.back().path.Push(i);
        }
    }
    // Every asset exists now: fields may name any of them.
    for (Entry& e : entries) {
        ValueReader reader(e.file, e.path, names, nullptr);
        // The reader lasts for one entry, so the links go to the library, which needs them in its
        // destructor.
        reader.OnAssetLink([this](std::function<bool(std::shared_ptr<Asset>)> assign) {
            links_.push_back(std::move(assign));
        });
        // Casting to void* this way yields the address of the complete object. The Asset part may
        // lie at another address within it, and field->read gets no type to correct that.
        void* self = dynamic_cast<void*>(e.asset.get());
        const bool inList = !e.path.Empty();
        for (const auto& [key, value] : e.fields.items()) {
            // These keys were used up by the first pass. In a file with one asset "name" is not
            // special and has to be a field of the type.
            if (key == "type" || (inList && key == "name")) continue;
            // The key joins the path before the lookup, so that the error for an unknown field
            // names it.
            JsonPath::Scope at(e.path, key);
            const FieldInfo* field = e.info->FindField(key);
            if (field == nullptr)
                throw LoadError(e.file, e.path.ToString(),
                                e.info->name + " has no field '" + key + "'");
            if (!field->read(self, reader, value)) reader.ThrowError();
        }
    }
}

}  // namespace platform
