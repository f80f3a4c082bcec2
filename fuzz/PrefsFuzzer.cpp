// Any prefs file: the store never crashes, and what it keeps survives a save and a new start.
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzRuntime.h"

namespace {
// The order of calls is what a run can check, not a power cut: without real syncs the fuzzer
// runs a hundred times faster.
struct UnsyncedFiles : engine::StoreFiles {
    int Fsync(int) override { return 0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto files = std::make_shared<UnsyncedFiles>();
    const auto dir = fuzz::Scratch() / "prefs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::KeyValueStore first(file, files);
    const std::string level = first.GetString("LEVEL", "<none>");
    const float volume = first.GetFloat("VOLUME", -1);
    first.SetFloat("SENSITIVITY", 2.5f);
    if (!first.Flush()) std::abort();

    engine::LogCapture log;
    engine::KeyValueStore again(file, files);
    if (again.GetString("LEVEL", "<none>") != level || again.GetFloat("VOLUME", -1) != volume ||
        again.GetFloat("SENSITIVITY", -1) != 2.5f || log.Contains("damaged") || log.Contains("default is used"))
        std::abort();
    return 0;
}
