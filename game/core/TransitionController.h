#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

// Covers the screen before a scene change and uncovers it after. One live instance for the
// whole run; its cover survives scene loads so the same cover spans the load.
class TransitionController : public engine::Component {
public:
    static inline engine::Handle<TransitionController> instance;

    engine::Handle<engine::Animator> animator;
    float animationTime = 1;

    // Both return a sequence that is not started yet: the caller runs it and waits for its end.
    engine::Sequence FadeOut(float delay, float speed);
    engine::Sequence FadeIn(float delay, float postAnimationDelay);
    // Takes the cover away at once, whatever fade it was in (a scene change called off).
    void Uncover();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};
