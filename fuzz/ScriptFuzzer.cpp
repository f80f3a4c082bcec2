// Any play script: read or refused with its line, never a crash.
#include "app/GameCommands.h"
#include "app/InputCommands.h"
#include "app/ScriptRunner.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& rt = fuzz::TheRuntime();
    static const bool registered = [] {
        app::RegisterGameCommands();
        app::RegisterInputCommands();
        return true;
    }();
    (void)registered;
    app::ScriptRunner script(rt, 60);
    std::string error;
    script.LoadText(std::string(fuzz::Text(data, size)), error);
    return 0;
}
