/*
 * Keeps a caption's colour and its button's plate in step with the button by polling. Start finds
 * the button, label, image and sound controller, then Update works out a look each frame and
 * repaints only when it differs from look_. Clicks come through the button's own event instead.
 */
#include "game/menus/MenuButtonText.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MenuButtonText);

using engine::Rt;

void MenuButtonText::Fields(engine::FieldVisitor& v) {
    v.Field("defaultColor", defaultColor);
    v.Field("highlightColor", highlightColor);
    v.Field("disabledColor", disabledColor);
}

void MenuButtonText::Start() {
    buttonSoundController = Rt().FindObjectOfType<ButtonSoundController>();
    associatedButton = GetComponentInParent<engine::Button>(true);
    text = GetComponent<engine::Label>();
    if (associatedButton) associatedButton->onClick.Subscribe(this, &MenuButtonText::OnClick);
    plate_ = associatedButton ? associatedButton->GetComponent<engine::Image>() : nullptr;
    // Read once, as the base that Show returns to; a plate colour set elsewhere later is lost at
    // the next Show.
    if (plate_) plateColor_ = plate_->color;
}

void MenuButtonText::Show(Look look) {
    look_ = look;
    if (text) text->color = look == Look::Lit ? highlightColor : look == Look::Disabled ? disabledColor : defaultColor;
    // The caption alone is a small change on a small button; the plate warms up with it.
    if (plate_) plate_->color = look == Look::Lit ? glm::min(plateColor_ + glm::vec4(0.2f, 0.05f, 0.03f, 0.1f), 1.0f) : plateColor_;
}

void MenuButtonText::Update() {
    engine::Button* button = associatedButton.get();
    if (!button || !text) return;
    // Disabled is tested first, so a highlighted button that can't be pressed neither lights up
    // nor plays the hover sound.
    Look look = !button->interactable                          ? Look::Disabled
                : Rt().ui().IsHighlighted(button->gameObject()) ? Look::Lit
                                                                : Look::Default;
    if (look == look_) return;
    Show(look);
    if (look == Look::Lit && buttonSoundController) PlaySound(buttonSoundController->hoverSound.get());
}

void MenuButtonText::OnClick() {
    if (buttonSoundController) PlaySound(buttonSoundController->clickSound.get());
}

void MenuButtonText::ResetButton() {
    if (associatedButton && Rt().ui().currentSelected() == associatedButton->gameObject())
        Rt().ui().SetSelectedGameObject(nullptr);
    // This also sets look_ back, so a button still highlighted at the next Update lights up and
    // sounds again.
    Show(Look::Default);
}

void MenuButtonText::PlaySound(engine::AudioSource* sound) {
    if (sound) sound->Play();
}
