// Any input bindings file: refused with reasons or read into bindings that drive the actions;
// read as a player's changes, what is written back reads back the same.
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    std::string error;
    if (!engine::ParseJson(fuzz::Text(data, size), doc, error)) return 0;
    std::vector<std::string> errors;
    engine::InputBindings changed;
    if (engine::InputBindings::Override(doc, "bindings.json", changed, errors)) {
        engine::InputBindings again;
        if (!engine::InputBindings::Override(changed.ChangesFrom({}), "bindings.json", again, errors) ||
            again.actions != changed.actions || again.axes != changed.axes)
            std::abort();
    }
    engine::InputBindings bindings;
    if (!engine::InputBindings::FromJson(doc, "input.json", bindings, errors)) return 0;
    engine::Input input;
    engine::InputActions actions(&input);
    actions.SetBindings(bindings);
    input.FeedMousePosition({0, 0});
    input.FeedMousePosition({40, -30});
    input.FeedKey(engine::KeyCode::W, true);
    actions.SetTouchStick("Move", {0.5f, -1});
    for (auto& name : engine::InputBindings::DeclaredAxes()) (void)actions.GetAxis(name);
    for (auto& name : engine::InputBindings::DeclaredActions()) (void)actions.WasPressedThisFrame(name);
    return 0;
}
