/*
 * Hands the arguments after the program name and the demo's folder to the runner, and turns an
 * escaping std::exception into a message and exit code 1.
 */
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/runner.h"

namespace {

/// The bundled demo: beside the executable when installed, else in the source tree.
std::filesystem::path DemoGame() {
    // The error_code overloads do not throw on a failed lookup; it just leads to the compiled-in
    // folder.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path() / "games" / "demo";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return GAME_DEMO_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return app::RunGame(args, {DemoGame()}, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "game: internal error: " << e.what() << '\n';
        return 1;
    }
}
