// Any scene file: built or refused with reasons, never a crash, as --check-scenes does.
#include "engine/scene/SceneBuilder.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& rt = fuzz::TheRuntime();
    nlohmann::json doc;
    std::string error;
    if (!engine::ParseJson(fuzz::Text(data, size), doc, error)) return 0;
    engine::SceneBuilder builder(rt.assets(), "scenes/Fuzz.json");
    builder.BuildScene(doc);
    return 0;
}
