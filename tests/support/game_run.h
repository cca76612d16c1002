#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"

namespace testing_support {

/// What one run of the `game` command printed.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

/// Runs the game in-process as the `game` command would, with the bundled demo as the default.
inline RunResult RunGame(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    RunResult r;
    r.status = app::RunGame(args, {GAME_DEMO_DIR}, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

inline nlohmann::json StateOf(const std::string& line) {
    EXPECT_EQ(line.rfind("STATE ", 0), 0u) << line;
    return nlohmann::json::parse(line.substr(6));
}

/// The object with that path in a STATE dump, or null.
inline const nlohmann::json* Object(const nlohmann::json& state, const std::string& path) {
    for (const auto& o : state["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

/// The first component of that registered type on the object with that path in a STATE dump,
/// or null.
inline const nlohmann::json* ComponentOf(const nlohmann::json& state, const std::string& path,
                                         const std::string& type) {
    const nlohmann::json* o = Object(state, path);
    if (o == nullptr) return nullptr;
    for (const auto& c : (*o)["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

}  // namespace testing_support
