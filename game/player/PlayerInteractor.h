#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Interaction.h"
#include "game/player/CanvasController.h"

class Player;

// Casts a short ray from the player's eye, shows what the thing under it offers, and on the
// interact action asks it to act; success is announced to the player's handlers.
class PlayerInteractor : public engine::Component {
public:
    static constexpr float kRayLength = 1;
    // The key label before a prompt: the interact control of the device in use.
    static std::string KeyLabel();

    engine::Handle<CanvasController> canvasController;
    int interactableLayer = static_cast<int>(engine::Layers::kDefaultRaycastLayers);
    engine::KeyCode interactKey = engine::KeyCode::E;
    engine::Handle<Player> player;
    engine::Event<IInteractable*> OnInteractionOccurred;

    void CheckInteractableObjects();
    void ShowInteractionPrompt(const InteractPrompt& prompt);
    void HideInteractPromptText();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    std::optional<engine::RaycastHit> ScanInteractableRadius() const;
    void ProcessInteraction(const engine::RaycastHit& hit);
};

// The interactable on a hit collider's object, if any.
IInteractable* InteractableOn(const engine::RaycastHit& hit);
