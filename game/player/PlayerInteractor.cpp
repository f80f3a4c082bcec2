/*
 * Finds what the player looks at and lets them use it. CheckInteractableObjects makes one pass: a
 * ray from the camera, then ProcessInteraction if the interact action was pressed this frame, then
 * the prompt shown or hidden. OnInteractionOccurred is raised only when the object's Interaction
 * returns true, so subscribers hear of successes and not of attempts.
 */
#include "game/player/PlayerInteractor.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "game/player/ControlNames.h"
#include "game/player/Player.h"
#include "game/player/PlayerInput.h"

REGISTER_COMPONENT(PlayerInteractor);

using engine::Rt;

IInteractable* InteractableOn(const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.gameObject();
    // Null covers both a hit without an object and an object without an interactable, so callers
    // need a single test.
    return go ? go->GetComponent<IInteractable>() : nullptr;
}

void PlayerInteractor::Fields(engine::FieldVisitor& v) {
    v.Field("canvasController", canvasController);
    v.Field("interactableLayer", interactableLayer);
    v.Field("interactKey", interactKey);
}

std::string PlayerInteractor::KeyLabel() { return ControlName("GInteract"); }

void PlayerInteractor::Start() { player = GetComponentInParent<Player>(); }

std::optional<engine::RaycastHit> PlayerInteractor::ScanInteractableRadius() const {
    // Without a player or camera this counts as no hit, and the caller hides the prompt.
    if (!player || !player->playerCamera) return std::nullopt;
    engine::Transform* eye = player->playerCamera->transform();
    return Rt().physics().Raycast(eye->position(), eye->forward(), kRayLength, static_cast<uint32_t>(interactableLayer));
}

void PlayerInteractor::CheckInteractableObjects() {
    if (auto hit = ScanInteractableRadius()) {
        engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
        if (input && input->WasPressedThisFrame("GInteract")) ProcessInteraction(*hit);
        // Asked after the interaction, so it already shows the object's new state.
        IInteractable* target = InteractableOn(*hit);
        if (target && !target->GetInteractionPrompt().Prompt().empty()) {
            if (canvasController) canvasController->ShowInteractPromptText(KeyLabel(), target->GetInteractionPrompt());
            return;
        }
    }
    // Reached with no hit, no interactable or an empty prompt, so the last object's text does not
    // linger once the player looks away.
    HideInteractPromptText();
}

void PlayerInteractor::ProcessInteraction(const engine::RaycastHit& hit) {
    IInteractable* target = InteractableOn(hit);
    if (!target) {
        engine::Log::Info("No IInteractable found for hit");
        return;
    }
    engine::Log::Info("Processing interaction for " + target->gameObject()->name());
    if (target->Interaction(gameObject())) OnInteractionOccurred.Raise(target);
}

void PlayerInteractor::ShowInteractionPrompt(const InteractPrompt& prompt) {
    if (!canvasController) return;
    if (canvasController->interactPrompt) canvasController->interactPrompt->Off();
    canvasController->ShowInteractPromptText(KeyLabel(), prompt);
}

void PlayerInteractor::HideInteractPromptText() {
    if (canvasController) canvasController->HideInteractPromptText();
}
