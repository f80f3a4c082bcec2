/*
 * Runs a meal as two sequences side by side: one repeats the eating noise, the other ends the meal
 * and hands the story back.
 */
#include "game/characters/states/EatingMotherState.h"

void EatingMotherState::Enter() {
    MotherState::Enter();
    ClearPrompt();
    if (auto* a = Animation()) a->AnimateEating();
    isLooping = true;
    ++meal_;
    _mother.StartSequence(LoopEatingSfx(meal_));
    _mother.StartSequence(ExitState());
}

void EatingMotherState::Exit() {
    MotherState::Exit();
    isLooping = false;
    if (_mother.motherAudioController) _mother.motherAudioController->StopEating();
}

engine::Sequence EatingMotherState::LoopEatingSfx(int meal) {
    // If meal 2 starts while the loop of meal 1 is waiting, isLooping is true again, but 1 no
    // longer equals meal_.
    while (isLooping && meal == meal_) {
        if (MotherAudioController* audio = _mother.motherAudioController.get())
            co_await audio->PlayEating();
        else
            co_await engine::Wait(MotherAudioController::kEatingBurstSeconds);
        co_await engine::Wait(kPauseBetweenBursts);
    }
}

engine::Sequence EatingMotherState::ExitState() {
    co_await engine::Wait(eatingLength);
    if (_mother.objectHolder) _mother.objectHolder->DestroyHeldObject();
    m_fsm.SetCurrentState(MotherFSMStateType::SITTING);
    // Started on the mother, the sequence outlasts this state; HandBack comes about 9.75 seconds
    // after Enter.
    co_await engine::Wait(kHandBackDelay);
    HandBack();
}
