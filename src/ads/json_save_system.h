#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ads/player_data.h"

/// The save file "save.json" in the app's data folder: the player's record as one
/// pretty-printed JSON object. The path is taken from the data folder of the running game at
/// every call, so a test or a second run with another folder never writes into the first.
class JsonSaveSystem {
  public:
    JsonSaveSystem() = delete;

    static constexpr const char* kFileName = "save.json";

    /// Replaces the file whole; logs where it went only once it is there.
    static void SaveData(const PlayerData& data);
    /// The record in the file; a new one when there is no file or it does not hold a record
    /// (then the file is left as it is).
    static PlayerData LoadData();
    static void DeleteSave();

    /// The record a save file's text holds, or nothing when it holds none: not JSON, not an
    /// object, or "AdsDisabled" that is not a boolean. Other members are ignored and a missing
    /// "AdsDisabled" reads as false.
    static std::optional<PlayerData> FromJson(std::string_view text);
    static std::string ToJson(const PlayerData& data);

  private:
    static std::string savePath();
};
