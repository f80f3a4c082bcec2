#include "game/world/Bus.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Bus);

void Bus::Fields(engine::FieldVisitor& v) {
    v.Field("sfxIdle", sfxIdle);
    v.Field("swaySpeed", swaySpeed);
    v.Field("isDriving", isDriving);
}

void Bus::Start() {
    if (sfxIdle) sfxIdle->Play();
}

void Bus::Update() {
    // Paused game time would freeze the sine at one sign and let the bus creep one way.
    if (isDriving && engine::Rt().time.deltaTime > 0) SimulateDrivingOnBus();
}

bool Bus::Interaction(engine::GameObject*) {
    OnPlayerEnteredBus.Raise();
    return true;
}

// A tiny diagonal jitter whose sign follows a sine of game time; it adds up frame after frame,
// so the bus drifts gently back and forth.
void Bus::SimulateDrivingOnBus() {
    engine::Runtime& rt = engine::Rt();
    float s = static_cast<float>(std::sin(rt.time.time * swaySpeed));
    float d = rt.random.Range(kMinSway, kMaxSway) * s;
    engine::Transform* t = transform();
    t->setPosition(t->position() + t->right() * d);
    t->setPosition(t->position() + t->up() * d);
}
