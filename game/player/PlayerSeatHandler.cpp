/*
 * Seats the player and gets them up again, as sequences spread over several frames. TakeSeat
 * places and turns the body at once, then LerpCameraToCloseup moves the camera; ExitSeat eases the
 * camera back before switching to the movement state. SeatLeft ties them together: it raises
 * seating_, and a sequence that noted an older count stops at its next check.
 */
#include "game/player/PlayerSeatHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"
#include "game/core/LevelController.h"
#include "game/player/Player.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"

REGISTER_COMPONENT(PlayerSeatHandler);

void PlayerSeatHandler::Fields(engine::FieldVisitor& v) { v.Field("staticSeat", staticSeat); }

void PlayerSeatHandler::OnInteractionOccurred(IInteractable* interactable) {
    Seat* seat = interactable->gameObject()->GetComponent<Seat>();
    if (!seat || !player) return;
    auto* level = engine::Rt().FindObjectOfType<LevelController>();
    if (!level) return;
    // The state changes before the sequence starts. Should this leave an earlier seated state,
    // seating_ moves on, and an ease begun before that would stand down.
    player->fsm.SetCurrentState(level->GetNextPlayerSittingState());
    StartSequence(TakeSeat(seat, kChosenSeatEase));
}

void PlayerSeatHandler::TakeSeatFromSavedReference() {
    if (!staticSeat) {
        engine::Log::Error("PlayerSeatHandler: staticSeat is not set, the player stays where they are");
        return;
    }
    // A duration of 0 skips both the hold and the loop, so the camera is put straight into the
    // close-up.
    StartSequence(TakeSeat(staticSeat, 0));
}

void PlayerSeatHandler::ExitSeatInput() {
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    // exiting_ stays set while the camera eases back, so a second press does not start a second
    // exit; SeatLeft clears it.
    if (exiting_ || !input || !input->WasPressedThisFrame("GInteract")) return;
    exiting_ = true;
    StartSequence(ExitSeat());
}

void PlayerSeatHandler::SeatLeft() {
    ++seating_;
    exiting_ = false;
}

engine::Sequence PlayerSeatHandler::TakeSeat(engine::Handle<Seat> seat, float duration) {
    if (!seat || !player) co_return;
    engine::Transform* body = player->transform();
    // The rig's root may stand anywhere in the scene, so the seat's place is set in world terms.
    body->setPosition(seat->transform()->position());
    if (seat->lookAtObject) {
        // Only the body's heading turns: the camera carries the pitch, an upright body walks on level.
        glm::vec3 target = seat->lookAtObject->transform()->position();
        target.y = body->position().y;
        // A target straight above or below the body leaves no heading to turn to, so the body
        // keeps its own.
        if (glm::length(target - body->position()) > 1e-4f) body->LookAt(target);
    }
    if (!player->playerCamera || !seat->closeUpViewPosition) co_return;
    engine::Transform* camera = player->playerCamera->transform();
    // The close-up's local pose becomes the camera's local pose, so it takes effect relative to
    // the camera's parent.
    engine::Transform* closeUp = seat->closeUpViewPosition.get();
    co_await LerpCameraToCloseup(duration, camera->localPosition(), camera->localRotation(), closeUp->localPosition(),
                                 closeUp->localRotation());
}

engine::Sequence PlayerSeatHandler::LerpCameraToCloseup(float duration, glm::vec3 startPos, glm::quat startRot,
                                                        glm::vec3 endPos, glm::quat endRot) {
    engine::Handle<engine::Camera> camera = player ? player->playerCamera : nullptr;
    // Noted before the first wait, so leaving the seat during the hold also stops the ease.
    const int seating = seating_;
    if (duration > 0) co_await engine::Wait(kEaseHold);
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Rt().time.deltaTime;
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (!camera || seating != seating_) co_return;
        camera->transform()->setLocalPosition(glm::mix(startPos, endPos, t));
        camera->transform()->setLocalRotation(glm::slerp(startRot, endRot, t));
        co_await engine::NextFrame();
    }
    if (!camera || seating != seating_) co_return;
    camera->transform()->setLocalPosition(endPos);
    camera->transform()->setLocalRotation(endRot);
}

engine::Sequence PlayerSeatHandler::ExitSeat() {
    const int seating = seating_;
    if (!player) co_return;
    if (player->playerMovement) co_await player->playerMovement->ResetCameraPosition();
    // Tested again after the await: the player may be gone, or SeatLeft may have run and another
    // state taken over.
    if (player && seating == seating_) player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::MOVEMENT);
}
