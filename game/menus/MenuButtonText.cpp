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
}

void MenuButtonText::Update() {
    if (associatedButton && !associatedButton->interactable && text) text->color = disabledColor;
}

void MenuButtonText::OnPointerEnter() {
    if (!associatedButton || !associatedButton->interactable) return;
    if (text) text->color = highlightColor;
    if (buttonSoundController) PlaySound(buttonSoundController->hoverSound.get());
}

void MenuButtonText::OnPointerExit() {
    if (text) text->color = defaultColor;
}

void MenuButtonText::OnClick() {
    if (buttonSoundController) PlaySound(buttonSoundController->clickSound.get());
}

void MenuButtonText::ResetButton() {
    if (Rt().ui().currentSelected() == gameObject()) Rt().ui().SetSelectedGameObject(nullptr);
    if (text) text->color = defaultColor;
}

void MenuButtonText::PlaySound(engine::AudioSource* sound) {
    if (sound) sound->Play();
}
