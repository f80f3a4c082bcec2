#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/core/GameController.h"

// Being caught ends alike wherever it happens: a moment of silence, a horn, and once it has
// sounded out, the restart screen. Arguments by value: the sequence outlives the call.
inline engine::Sequence HornThenRestartScreen(engine::Handle<engine::AudioSource> horn, double hornDelay,
                                              double afterHorn, std::string level) {
    co_await engine::Wait(hornDelay);
    double hornLength = 0;
    if (horn) {
        horn->Play();
        if (horn->clip) hornLength = horn->clip->length;
    }
    co_await engine::Wait(hornLength + afterHorn);
    if (GameController* gc = GameController::instance.get()) gc->LoadRestartScene();
    else engine::Log::Error(level + ": no game controller to load the restart screen");
}
