/*
 * Turns the command line into options and either prints what was asked for or starts the game,
 * whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "bonkeroo: %s\n%s", error.c_str(), app::Usage().c_str());
        return 2;
    }
    // Tested before help, so version wins when both are given.
    if (options->version) {
        std::printf("%s", app::VersionLine().c_str());
        return 0;
    }
    if (options->help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    return app::RunGame(*options);
}
