#pragma once
#include "game/characters/states/MotherState.h"

// A meal: eating noise in bursts, the bowl gone after a while, back to her seat, then the story
// goes on in the scene's level script (the one difference between the two meals).
class EatingMotherState : public MotherState {
public:
    static constexpr float eatingLength = 8.25f;
    static constexpr float kPauseBetweenBursts = 0.4f;
    static constexpr float kHandBackDelay = 1.5f;

    using MotherState::MotherState;
    void Enter() override;
    void Exit() override;

    bool isLooping = true;

protected:
    virtual void HandBack() = 0;

private:
    engine::Sequence LoopEatingSfx(int meal);
    engine::Sequence ExitState();
    // A loop left over from an earlier meal must not go on into a new one.
    int meal_ = 0;
};
