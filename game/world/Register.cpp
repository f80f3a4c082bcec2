/*
 * Shows the money, plays the drop sound and tells listeners that payment was made. Interaction
 * does none of this; the payment happens when PlaceMoney is called.
 */
#include "game/world/Register.h"

#include "engine/scene/Registry.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(Register);

void Register::Fields(engine::FieldVisitor& v) {
    v.Field("moneyOnCounter", moneyOnCounter);
    v.Field("sfxDrop", sfxDrop);
    v.Field("interactable", interactable);
}

void Register::PlaceMoney() {
    if (moneyOnCounter) moneyOnCounter->SetActive(true);
    PlayDetached(sfxDrop.get());
    OnPaymentMade.Raise();
}

InteractPrompt Register::GetInteractionPrompt() {
    return interactable ? InteractPrompt(prompt, true) : InteractPrompt::empty();
}
