/*
 * Runs the screen fades around a scene change by playing states on one animator. The animator's
 * state names run opposite to the methods: FadeOut plays "FadeIn", and FadeIn plays "FadeOut". The
 * first instance to awake stays for the run.
 */
#include "game/core/TransitionController.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(TransitionController);

using engine::Handle;
using engine::Sequence;
using engine::Wait;

namespace {
// Sequences hold a handle, not `this`: the controller may be gone before they end.
Sequence FadeOutSequence(Handle<TransitionController> self, float delay, float speed) {
    if (self && self->animator) self->animator->speed = speed;
    co_await Wait(delay);
    // Read before the wait, with one second as the fallback if the controller is already gone.
    float length = self ? self->animationTime : 1;
    if (self && self->animator) self->animator->Play("FadeIn");
    co_await Wait(length);
    // Back to normal, so this fade's speed does not carry into the next.
    if (self && self->animator) self->animator->speed = 1;
}

Sequence FadeInSequence(Handle<TransitionController> self, float delay, float postAnimationDelay) {
    co_await Wait(delay);
    float length = self ? self->animationTime : 1;
    if (self && self->animator) self->animator->Play("FadeOut");
    co_await Wait(length);
    co_await Wait(postAnimationDelay);
}
}  // namespace

void TransitionController::Fields(engine::FieldVisitor& v) {
    v.Field("animator", animator);
    v.Field("animationTime", animationTime);
}

void TransitionController::Awake() {
    // A later scene may bring its own copy; the first one stays and the newcomer goes with its
    // whole object.
    if (instance) {
        engine::Rt().Destroy(gameObject());
        return;
    }
    instance = this;
    engine::Rt().DontDestroyOnLoad(gameObject());
}

Sequence TransitionController::FadeOut(float delay, float speed) { return FadeOutSequence(this, delay, speed); }

Sequence TransitionController::FadeIn(float delay, float postAnimationDelay) {
    return FadeInSequence(this, delay, postAnimationDelay);
}

void TransitionController::Uncover() {
    if (!animator) return;
    animator->speed = 1;
    animator->Play("Clear");
}
