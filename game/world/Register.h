/*
 * Use and payment are two steps here: Interaction reports whether the counter is switched on, and
 * PlaceMoney carries out the payment.
 */
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/Interaction.h"

// The mart's counter: takes the money once the level switches it on.
class Register : public engine::Component, public IInteractable {
public:
    engine::Handle<engine::GameObject> moneyOnCounter;  // inactive until paid
    engine::Handle<engine::AudioSource> sfxDrop;
    bool interactable = false;
    const std::string prompt = "把钱放在柜台上";
    engine::Event<> OnPaymentMade;

    // Does not look at interactable and raises OnPaymentMade on every call, so the caller decides
    // when payment is due.
    void PlaceMoney();

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    // Changes nothing: true tells the caller that the use was accepted.
    bool Interaction(engine::GameObject*) override { return interactable; }
    InteractPrompt GetInteractionPrompt() override;
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool value) override { interactable = value; }

    void Fields(engine::FieldVisitor& v) override;
};
