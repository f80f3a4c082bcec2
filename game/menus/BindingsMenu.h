#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Rebinding.h"
#include "engine/ui/Widgets.h"

// The controls screen, over the settings: a row an action or a walking direction, one cell for
// the keyboard and mouse and one for the gamepad. Choosing a cell waits for the next key, mouse
// button or pad button; Escape, B or a tap call the wait off, and so are never bound (Escape
// always pauses besides whatever else is bound to it). A control taken from another row is shown,
// and that row gets this one's old control when it is left with none. Every change is applied
// and saved in the player's bindings file at once; "恢复默认" goes back to the shipped bindings.
class BindingsMenu : public engine::Component {
public:
    explicit BindingsMenu(int sortOrder = 70) : sortOrder_(sortOrder) {}

    void Open();
    void Close();
    bool isOpen() const;
    // While a cell waits, and in the frame its wait ends, the keys and buttons are this screen's.
    bool ownsInput() const;
    // The screen that waited last, for whoever must stand back meanwhile.
    static inline engine::Handle<BindingsMenu> lastToWait;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Row {
        std::string id, caption;
        engine::BindingSlot keys, pad;
        engine::Handle<engine::Label> keysText, padText;
    };
    void Build();
    void BuildWaitPanel(engine::GameObject* screen);
    void Refresh();
    void Listen(size_t row, engine::InputDevice device);
    void EndWait();
    // The control pressed this frame that the waiting cell could take, if any.
    std::optional<engine::ActionSource> Pressed() const;
    void Bind(const engine::ActionSource& control);
    void ResetToDefaults();
    void Apply(const engine::InputBindings& bindings);
    std::vector<engine::BindingSlot> Slots() const;
    const Row* RowOf(const engine::BindingSlot& slot) const;
    static std::string SlotLog(const engine::BindingSlot& slot);

    int sortOrder_;
    std::vector<Row> rows_;
    engine::InputBindings defaults_;
    engine::Handle<engine::GameObject> screen_, waitPanel_;
    engine::Handle<engine::Label> notice_, waitText_;
    std::optional<size_t> waitingRow_;
    engine::InputDevice waitingFor_ = engine::InputDevice::KeyboardMouse;
    int64_t listenFrom_ = 0, ownedUntil_ = -1;
};
