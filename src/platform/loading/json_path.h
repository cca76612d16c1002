#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// Where a reader stands inside a JSON document, spelled for error messages:
/// `objects[0].components[1].maxHealth`.
class JsonPath {
  public:
    void Push(std::string key) { parts_.emplace_back(std::move(key)); }
    void Push(std::size_t index) { parts_.emplace_back(index); }
    void Pop() {
        if (!parts_.empty()) parts_.pop_back();
    }
    bool Empty() const { return parts_.empty(); }
    std::string ToString() const;

    /// Pushes on construction and pops on destruction.
    class Scope {
      public:
        Scope(JsonPath& path, std::string key) : path_(path) { path_.Push(std::move(key)); }
        Scope(JsonPath& path, std::size_t index) : path_(path) { path_.Push(index); }
        ~Scope() { path_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        JsonPath& path_;
    };

  private:
    std::vector<std::variant<std::string, std::size_t>> parts_;
};

}  // namespace platform
