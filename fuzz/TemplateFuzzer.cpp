// Any template file, instantiated by name as the game does: built or refused, never a crash.
#include <fstream>

#include "engine/scene/Assets.h"
#include "engine/scene/SceneBuilder.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& rt = fuzz::TheRuntime();
    const auto dir = fuzz::Scratch() / "assets";
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates/Fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A fresh folder view each time: the asset cache would keep the first template read.
    engine::Assets assets(dir, {rt.config().assetsDir});
    engine::SceneBuilder builder(assets, "templates/Fuzz.json");
    builder.BuildTemplate("Fuzz");
    return 0;
}
