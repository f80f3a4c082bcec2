#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/menus/BindingsMenu.h"

// The settings screen, over the main menu or the pause menu: one row a setting, "<" and ">"
// step it, and every change is saved and applied at once.
class SettingsMenu : public engine::Component {
public:
    engine::Handle<engine::Button> openButton;  // the menu's own "设置" button
    int sortOrder = 60;

    void Open();
    void Close();
    bool isOpen() const;
    // The controls screen this one opens, over it.
    BindingsMenu* bindings() const { return bindings_.get(); }

    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionList& a) override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Row {
        std::string id, caption;
        std::function<std::string()> value;
        std::function<void(int)> step;
        engine::Handle<engine::Label> valueLabel;
    };
    void Build();
    void Refresh();

    std::vector<Row> rows_;
    engine::Handle<engine::GameObject> screen_;
    engine::Handle<engine::Image> brightnessMark_;
    engine::Handle<BindingsMenu> bindings_;
};
