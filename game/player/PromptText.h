#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

// Wraps the prompt label: off means no text and disabled. A prompt with the key label keeps
// naming the control of the device in use, also while no one asks for the prompt again.
class PromptText : public engine::Component {
public:
    engine::Handle<engine::Label> textMesh;

    void On();
    void Off();
    void SetText(const std::string& keyCode, const std::string& text);
    void SetText(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::string keyCode_, text_, shown_;  // what the label was last given
    bool keyed_ = false;                  // shown with the key label, which follows the device
};
