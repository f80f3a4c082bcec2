/*
 * Shows and hides one interaction prompt through a PromptText looked up at Awake.
 */
#pragma once
#include "engine/core/Component.h"
#include "game/core/InteractPrompt.h"
#include "game/player/PromptText.h"

// The on-screen prompt display of the player's canvas.
class CanvasController : public engine::Component {
public:
    engine::Handle<engine::GameObject> interactText;
    // Filled by Awake from interactText; it stays null if that object or its PromptText is
    // missing.
    engine::Handle<PromptText> interactPrompt;

    void ShowInteractPromptText(const std::string& keyCode, const InteractPrompt& prompt);
    void HideInteractPromptText();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};
