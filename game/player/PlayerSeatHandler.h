#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Fields.h"
#include "game/player/PlayerInteractionHandler.h"
#include "game/world/Seat.h"

// Sitting down: a used seat puts the player in the seated state the level script names, on the
// seat, with the camera eased into the seat's close-up.
class PlayerSeatHandler : public PlayerInteractionHandler {
public:
    // The seat of the scripted opening, where the player sits without choosing.
    engine::Handle<Seat> staticSeat;
    engine::Event<> OnPlayerTookSeat;
    engine::Event<> OnPlayerExitedSeat;

    static constexpr float kChosenSeatEase = 1;
    static constexpr float kEaseHold = 0.3f;

    void OnInteractionOccurred(IInteractable* interactable) override;
    void TakeSeatFromSavedReference();
    // The TV state calls it every frame: the interact action gets the player up, once.
    void ExitSeatInput();
    // Every seated state calls it when left: the seat's camera ease stops there, and an exit
    // still under way no longer sends the player anywhere.
    void SeatLeft();

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Sequence TakeSeat(engine::Handle<Seat> seat, float duration);
    engine::Sequence ExitSeat();
    engine::Sequence LerpCameraToCloseup(float duration, glm::vec3 startPos, glm::quat startRot, glm::vec3 endPos,
                                         glm::quat endRot);

    int seating_ = 0;  // counts seated states left; a sequence of an earlier seating stands down
    bool exiting_ = false;
};
