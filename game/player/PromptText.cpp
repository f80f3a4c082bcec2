/*
 * Shows and hides the prompt label. Text set with a key label turns on keyed_, and Update then
 * sets it again with the current KeyLabel while the label is enabled; plain text and Off end that.
 */
#include "game/player/PromptText.h"

#include "engine/scene/Registry.h"
#include "game/player/PlayerInteractor.h"

REGISTER_COMPONENT(PromptText);

void PromptText::Awake() { textMesh = GetComponent<engine::Label>(); }

void PromptText::Start() {
    if (textMesh) textMesh->setEnabled(false);  // the prompt starts hidden
}

void PromptText::On() {
    if (textMesh) textMesh->setEnabled(true);
}

void PromptText::Update() {
    if (keyed_ && textMesh && textMesh->enabled()) SetText(PlayerInteractor::KeyLabel(), text_);
}

void PromptText::Off() {
    keyed_ = false;
    if (!textMesh) return;
    textMesh->text = "";
    textMesh->setEnabled(false);
}

void PromptText::SetText(const std::string& keyCode, const std::string& text) {
    // Asked every frame the prompt shows: the label is only written again when it changes.
    if (!textMesh) return;
    keyed_ = true;
    if (shown_.empty() || keyCode != keyCode_ || text != text_) {
        keyCode_ = keyCode;
        text_ = text;
        shown_ = "<color=#00ff45>" + keyCode + "</color> " + text;
    }
    // Compared with the label itself, since Off or a plain text may have replaced its content
    // while the cached string stayed the same.
    if (textMesh->text != shown_) textMesh->text = shown_;
}

void PromptText::SetText(const std::string& text) {
    keyed_ = false;
    if (textMesh) textMesh->text = text;
}
