/*
 * Repeats the cricket sound with a random pause between chirps until isPlayingCricketsSfx is
 * cleared.
 */
#include "game/levels/OutsideAudioController.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(OutsideAudioController);

void OutsideAudioController::Fields(engine::FieldVisitor& v) {
    v.Field("cricketsSfx", cricketsSfx);
    v.Field("isPlayingCricketsSfx", isPlayingCricketsSfx);
}

void OutsideAudioController::Start() { StartSequence(CricketsLoop()); }

engine::Sequence OutsideAudioController::CricketsLoop() {
    while (isPlayingCricketsSfx) {
        float pause = engine::Rt().random.Range(kMinPause, kMaxPause);
        double length = 0;
        if (cricketsSfx) {
            cricketsSfx->Play();
            if (cricketsSfx->clip) length = cricketsSfx->clip->length;
        }
        // The wait covers chirp and pause: 2 seconds of clip and a pause of 1.5 give 3.5. Without
        // a clip the pause alone spaces the rounds.
        co_await engine::Wait(length + pause);
    }
}
