/*
 * Lifts the mother straight up over a fixed time, then starts the seizure pose and a scream of set
 * length.
 */
#include "game/characters/states/MotherSeizureState.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"

void MotherSeizureState::Enter() {
    MotherState::Enter();
    ClearPrompt();
    _mother.StartSequence(RaiseUp());
}

engine::Sequence MotherSeizureState::RaiseUp() {
    engine::Transform* body = _mother.transform();
    const glm::vec3 start = body->position();
    const glm::vec3 target = start + glm::vec3(0, raiseHeight, 0);
    float elapsed = 0;
    while (elapsed < kRaiseDuration) {
        // Each position is worked out from the saved start, so frame steps add no drift; halfway
        // through the time she is at half the height.
        body->setPosition(start + (target - start) * engine::Clamp01(elapsed / kRaiseDuration));
        elapsed += engine::Rt().time.deltaTime;
        co_await engine::NextFrame();
    }
    // The loop ends before placing her at full height, so this sets it exactly.
    body->setPosition(target);
    if (_mother.motherAudioController) _mother.motherAudioController->StartScreaming();
    engine::Log::Info("Raising completed");
    if (auto* a = Animation()) a->AnimateSeizure();
    co_await engine::Wait(kScreamSeconds);
    if (_mother.motherAudioController) _mother.motherAudioController->StopScreaming();
}
