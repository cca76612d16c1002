#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace platform {

/// The app's persistent data folder (the one the preferences store uses too), for the few
/// whole files the game keeps there. Names are file names inside the folder.
class DataFolder : public EngineExtension {
  public:
    explicit DataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Path() const { return folder_; }
    /// The folder's path followed by "/" and `name`.
    std::filesystem::path FilePath(const std::string& name) const { return folder_ / name; }

    bool Exists(const std::string& name) const;
    /// The whole file, or nothing when it cannot be read.
    std::optional<std::string> Read(const std::string& name) const;
    /// Replaces the file whole by way of a temporary file and a rename, so a failure never
    /// leaves half a file. Returns whether it was written.
    bool Write(const std::string& name, const std::string& text) const;
    /// Returns whether a file was removed.
    bool Delete(const std::string& name) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace platform
