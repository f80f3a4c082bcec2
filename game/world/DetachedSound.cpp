/*
 * Passes the sound to the AudioController, or logs a warning when there is none, naming the prop
 * if a source was given.
 */
#include "game/world/DetachedSound.h"

#include "engine/core/Log.h"
#include "game/core/AudioController.h"

void PlayDetached(engine::AudioSource* source) {
    if (AudioController* player = AudioController::instance.get()) {
        player->PlaySound(source);
        return;
    }
    engine::Log::Warning("No AudioController in the scene: " +
                         (source ? source->gameObject()->name() : std::string("a prop")) + " stays silent");
}
