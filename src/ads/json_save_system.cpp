/*
 * Stores the player's record as JSON text through the DataFolder of whichever engine is current at
 * the call. No state is kept between calls: folder and log are looked up each time, and both are
 * null without an engine. Saving then fails, loading gives a default record, and the messages are
 * dropped. FromJson and ToJson only convert text, while LoadData turns each failure along the way
 * into a warning and a default record.
 */
#include "ads/json_save_system.h"

#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "platform/engine.h"

namespace {

platform::DataFolder* Folder() {
    platform::Engine* engine = platform::Engine::Current();
    return engine != nullptr ? engine->Extension<platform::DataFolder>() : nullptr;
}

platform::Log* GameLog() {
    platform::Engine* engine = platform::Engine::Current();
    return engine != nullptr ? &engine->GetLog() : nullptr;
}

void Info(const std::string& text) {
    if (platform::Log* log = GameLog()) log->Info(text);
}
void Warning(const std::string& text) {
    if (platform::Log* log = GameLog()) log->Warning(text);
}
void Error(const std::string& text) {
    if (platform::Log* log = GameLog()) log->Error(text);
}

}  // namespace

// Serves the messages only; reading and writing pass kFileName to the folder. Without a folder the
// bare file name is shown.
std::string JsonSaveSystem::savePath() {
    platform::DataFolder* folder = Folder();
    return folder != nullptr ? folder->FilePath(kFileName).string() : std::string(kFileName);
}

std::optional<PlayerData> JsonSaveSystem::FromJson(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value instead of a throw. `{}` goes on
    // and yields false, `[]` is refused, and so is `{"AdsDisabled": 1}`, since a number is not a
    // boolean.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    PlayerData data;
    if (auto it = doc.find("AdsDisabled"); it != doc.end()) {
        if (!it->is_boolean()) return std::nullopt;
        data.AdsDisabled = it->get<bool>();
    }
    return data;
}

std::string JsonSaveSystem::ToJson(const PlayerData& data) {
    nlohmann::json doc = nlohmann::json::object();
    doc["AdsDisabled"] = data.AdsDisabled;
    return doc.dump(4);
}

void JsonSaveSystem::SaveData(const PlayerData& data) {
    platform::DataFolder* folder = Folder();
    // The null test comes first so that Write is not called without a folder; both failures share
    // one message.
    if (folder == nullptr || !folder->Write(kFileName, ToJson(data))) {
        Error("Не удалось сохранить данные по пути: " + savePath());
        return;
    }
    Info("Данные сохранены по пути: " + savePath());
}

PlayerData JsonSaveSystem::LoadData() {
    platform::DataFolder* folder = Folder();
    if (folder == nullptr || !folder->Exists(kFileName)) {
        Warning("Файл сохранения не найден. Возвращаю новый объект.");
        return PlayerData{};
    }
    std::optional<std::string> text = folder->Read(kFileName);
    // A failed read and text without a record both become an empty optional, so one branch below
    // handles both.
    std::optional<PlayerData> data = text ? FromJson(*text) : std::nullopt;
    if (!data) {
        Warning("Файл сохранения не читается, он оставлен как есть: " + savePath() +
                ". Возвращаю новый объект.");
        return PlayerData{};
    }
    return *data;
}

void JsonSaveSystem::DeleteSave() {
    platform::DataFolder* folder = Folder();
    if (folder == nullptr || !folder->Exists(kFileName)) {
        Warning("Удаление не выполнено — файл не найден.");
        return;
    }
    if (!folder->Delete(kFileName)) {
        Error("Не удалось удалить сохранение: " + savePath());
        return;
    }
    Info("Сохранение удалено.");
}
