/*
 * Answers a smack with a sound and an event while switched on. At start-up it runs a short chain
 * of sequences: PreparePlayer waits one frame, then starts the healthy advert.
 */
#include "game/world/TV.h"

#include "engine/scene/Registry.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(TV);

void TV::Fields(engine::FieldVisitor& v) {
    v.Field("hitSfx", hitSfx);
    v.Field("interactable", interactable);
}

void TV::Start() { StartSequence(PreparePlayer()); }

// These run on this component, so they end with it.
engine::Sequence TV::PreparePlayer() {
    co_await engine::NextFrame();
    StartSequence(PlayHealthyCommerical());
}

engine::Sequence TV::PlayHealthyCommerical() { co_await engine::NextFrame(); }

engine::Sequence TV::PlayGlitchedCommerical() { co_await engine::NextFrame(); }

bool TV::Interaction(engine::GameObject*) {
    // A refused smack makes no sound and raises no event.
    if (!interactable) return false;
    PlayDetached(hitSfx.get());
    OnSmackOccurred.Raise();
    return true;
}

InteractPrompt TV::GetInteractionPrompt() {
    return interactable ? InteractPrompt("拍击电视", true) : InteractPrompt::empty();
}
