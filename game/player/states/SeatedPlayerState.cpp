#include "game/player/states/SeatedPlayerState.h"

#include "game/player/PlayerInput.h"

// Without a PlayerInput or its action set, this counts as not pressed.
bool SeatedPlayerState::InteractPressed() const {
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    return input && input->WasPressedThisFrame("GInteract");
}
