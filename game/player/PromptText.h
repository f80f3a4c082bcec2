#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

// Wraps the prompt label: off means no text and disabled.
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

private:
    std::string keyCode_, text_, shown_;  // what the label was last given
};
