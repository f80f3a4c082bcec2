/*
 * Passes interaction prompts to the PromptText on the interactText object, with or without the
 * control's name. Awake finds that component once, and without it showing and hiding do nothing.
 */
#include "game/player/CanvasController.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(CanvasController);

namespace {
// A prompt text may hold the two characters backslash and n: the label breaks the line there.
std::string WithLineBreaks(std::string text) {
    // Each two-character mark becomes one newline, so the search goes on one place later: "a\\nb"
    // shrinks from four characters to three.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}
}  // namespace

void CanvasController::Fields(engine::FieldVisitor& v) { v.Field("interactText", interactText); }

void CanvasController::Awake() {
    if (interactText) interactPrompt = interactText->GetComponent<PromptText>();
}

void CanvasController::ShowInteractPromptText(const std::string& keyCode, const InteractPrompt& prompt) {
    PromptText* label = interactPrompt.get();
    if (!label) return;
    std::string text = WithLineBreaks(prompt.Prompt());
    if (prompt.WithKey()) label->SetText(keyCode, text);
    else label->SetText(text);
    label->On();
}

void CanvasController::HideInteractPromptText() {
    if (interactPrompt) interactPrompt->Off();
}
